/*
 * Translates a button number and the running platform into the names of the sheet and image to
 * draw. Both output functions ask the operating-system layer for the platform on each call, and an
 * unknown platform falls back to the desktop art. The image names are the same on every platform
 * and only the sheet changes, so each button sheet has to offer the same set of names.
 */
#include "game/data/ControllerGlyphs.h"
#include "engine/core/OperativeSystem.h"

#include <iterator>

namespace Murkhollow
{
namespace
{
// Platform kinds that have their own controller art; every other number is a desktop.
constexpr int PLATFORM_3DS = 6;
constexpr int PLATFORM_WIIU = 7;
constexpr int PLATFORM_PS4 = 8;
constexpr int PLATFORM_PSVITA = 9;
constexpr int PLATFORM_SWITCH = 10;

constexpr const char* DESKTOP_SHEET = "xbox_controller_buttons";
constexpr const char* TUTORIAL_SHEET = "gamepad";

// The position is the button number passed to controller_button_image, so reordering the names
// changes which picture each button shows.
const char* const BUTTON_IMAGES[] = {"dpad_up",
                                     "dpad_down",
                                     "dpad_left",
                                     "dpad_right",
                                     "button_menu",
                                     "button_view",
                                     "left_thumbstick",
                                     "right_thumbstick",
                                     "button_LB",
                                     "button_RB",
                                     "button_a",
                                     "button_b",
                                     "button_x",
                                     "button_y",
                                     "button_left_trigger_mini",
                                     "button_right_trigger_mini"};
constexpr int BUTTON_IMAGE_COUNT = static_cast<int>(std::size(BUTTON_IMAGES));

// Without an operating-system layer the kind is 0, which matches none of the constants above and
// so selects the desktop art.
int current_platform_kind()
{
    return Orvane::OperativeSystem::instance ? static_cast<int>(Orvane::OperativeSystem::instance->get_type()) : 0;
}
} // namespace

std::string default_controller_sheet()
{
    return DESKTOP_SHEET;
}

std::string controller_sheet_for_platform(int platform_kind)
{
    switch (platform_kind)
    {
    case PLATFORM_3DS:
        return "3ds_controller_buttons";
    case PLATFORM_WIIU:
        return "wiiu_controller_buttons";
    case PLATFORM_SWITCH:
        return "switch_controller_buttons";
    case PLATFORM_PS4:
        return "ps4_controller_buttons";
    case PLATFORM_PSVITA:
        return "psvita_controller_buttons";
    default:
        return DESKTOP_SHEET;
    }
}

void controller_button_image(int button, std::string* sheet, std::string* image, std::string* pressed_image)
{
    // Button 10 gives "button_a" and "button_a_pressed"; -1 or 16 gives "dpad_up", so the array is
    // never read outside its bounds.
    const char* name = (button >= 0 && button < BUTTON_IMAGE_COUNT) ? BUTTON_IMAGES[button] : BUTTON_IMAGES[0];
    if (sheet)
        *sheet = controller_sheet_for_platform(current_platform_kind());
    if (image)
        *image = name;
    if (pressed_image)
        *pressed_image = std::string(name) + "_pressed";
}

void controller_tutorial_images(std::string* image, std::string* sheet, std::string* second_image)
{
    int kind = current_platform_kind();
    // Written before the check on image, so a caller may ask for the sheet alone. A null image
    // ends the call, and second_image is then left untouched too.
    if (sheet)
        *sheet = TUTORIAL_SHEET;
    if (!image)
        return;
    switch (kind)
    {
    case PLATFORM_3DS:
        *image = "3ds_controller_buttons_tutorial";
        // The other platforms do not write second_image: it keeps what the caller had in it, so it
        // should be empty beforehand if that is used to tell whether there is a second part.
        if (second_image)
            *second_image = "gamepad_2";
        break;
    case PLATFORM_WIIU:
        *image = "wiiu_controller_buttons_tutorial";
        break;
    case PLATFORM_SWITCH:
        *image = "switch_controller_buttons_tutorial";
        break;
    case PLATFORM_PS4:
        *image = "ps4_controller_buttons_tutorial";
        break;
    case PLATFORM_PSVITA:
        *image = "psvita_controller_buttons_tutorial";
        break;
    default:
        *image = "xbox_one_tutorial";
        break;
    }
}
} // namespace Murkhollow
