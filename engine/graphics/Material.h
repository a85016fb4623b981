#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
class Shader;
class Texture;

// What a mesh is drawn with: up to eight textures (not owned) and a shader (owned only when said so; a borrowed
// shader that is released or deleted is dropped, and the mesh then draws without it).
class Material : public Reference
{
public:
    static constexpr int TEXTURE_SLOTS = 8;

    Material();
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Deletes a shader it owned before taking the new one; listens to a borrowed one.
    void set_shader(Shader* shader, bool owns);
    // Forgets a borrowed shader that is going away.
    void unlink(Reference* other) override;
    Shader* get_shader() const { return shader; }
    // Slots outside 0..7 are ignored (none for get_texture).
    void set_texture(int slot, Texture* texture);
    Texture* get_texture(int slot) const;

private:
    Texture* textures[TEXTURE_SLOTS] = {};
    Shader* shader = nullptr;
    bool owns_shader = false;
};
} // namespace Orvane
