#pragma once
#include "game/world/GameObject.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
// Keys a quest stone adds to its record after the GameObject part.
namespace QuestArtifactPropKeys
{
constexpr const char* MODE = "mode";
} // namespace QuestArtifactPropKeys

// A quest stone: bumping into it once hands out a random quest, after which it shows its spent image and does
// nothing more.
class QuestArtifact : public GameObject
{
public:
    static constexpr std::int32_t MODE_OFFERS = 0;
    static constexpr std::int32_t MODE_USED = 1;

    // Plays the animation `image` of the bank named `sheet`; `used_image` is the sheet's area shown once spent.
    QuestArtifact(const std::string& sheet, const std::string& image, const std::string& used_image);
    ~QuestArtifact() override = default;
    QuestArtifact(const QuestArtifact&) = delete;
    QuestArtifact& operator=(const QuestArtifact&) = delete;

    // Only a stone that still offers a quest reacts: it turns used, asks the journal for a random quest and
    // shows its spent image.
    void activate();
    // The look of the mode: the spent image when used, otherwise the animation.
    void update_image();

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    std::string used_image;
    std::string image;
    std::int32_t mode = MODE_OFFERS;
    // The sheet (and animation bank) given at construction; both looks come from it.
    std::string sheet;
};
} // namespace Murkhollow
