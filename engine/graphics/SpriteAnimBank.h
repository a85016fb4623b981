#pragma once
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
class SpriteAnimDefinition;

// The animations of one ".anim" file (resource type 2), in file order. Owns its definitions.
class SpriteAnimBank : public Resource
{
public:
    SpriteAnimBank();
    ~SpriteAnimBank() override;

    // The first definition whose name is exactly `definition_name` (case matters), or null.
    SpriteAnimDefinition* find(const std::string& definition_name) const;

    std::vector<SpriteAnimDefinition*> definitions;
};

// Reads an animation bank file; null (logged) when it cannot be read or parsed. The bank is named after the file
// without folders and extension. The sprite sheets its animations use are loaded along with it.
SpriteAnimBank* load_anim_bank(const std::string& path);

// The same, in the shape of the resource manager's per-type loaders (name and size are unused: the manager names it).
Resource* load_anim_bank_resource(const std::string& path, const std::string& name, int size);

// Gives the resource manager, when there is one, its loader of animation bank files.
void register_anim_bank_loader();
} // namespace Orvane
