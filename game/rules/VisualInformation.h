#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Murkhollow
{
// What the player sees of an ability, skill or status effect: the Reference name is the entry's key in the
// content files, the label its display name in texts, and sheet and image name its icon.
class VisualInformation : public Orvane::Reference
{
public:
    VisualInformation() = default;
    ~VisualInformation() override = default;

    std::string get_label() const { return label; }
    std::string get_description() const { return description; }
    std::string get_sheet() const { return sheet; }
    std::string get_image() const { return image; }

    std::string label;       // translated while the content is read
    std::string description; // shown in the properties pop-up
    std::string sheet;       // sprite sheet of the icon
    std::string image;       // image of the icon within the sheet
};
} // namespace Murkhollow
