/*
 * Checks which pictures stand for a controller's buttons: a button number gives a sheet, an image
 * and its pressed look, and a platform number gives the sheet. Unknown buttons fall back to
 * "dpad_up" and unknown platforms to the Xbox sheet.
 */
#include "game/data/ControllerGlyphs.h"
#include "engine/input/PadButton.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(ControllerGlyphsTest, ButtonImagesAndPressedLooks)
{
    Orvane::OperativeSystem_Linux os; // platform 3: a desktop
    struct ButtonCase
    {
        int button;
        const char* image;
    };
    const ButtonCase CASES[] = {
        {Orvane::PadButton_DPadUp, "dpad_up"},
        {Orvane::PadButton_A, "button_a"},
        {Orvane::PadButton_LeftShoulder, "button_LB"},
        {Orvane::PadButton_RightTrigger, "button_right_trigger_mini"},
        {16, "dpad_up"}, // any other number
        {-1, "dpad_up"},
    };
    for (const ButtonCase& c : CASES)
    {
        SCOPED_TRACE(c.button);
        std::string sheet, image, pressed;
        controller_button_image(c.button, &sheet, &image, &pressed);
        EXPECT_EQ(sheet, "xbox_controller_buttons");
        EXPECT_EQ(image, c.image);
        EXPECT_EQ(pressed, std::string(c.image) + "_pressed");
    }
    std::string image;
    controller_button_image(Orvane::PadButton_B, nullptr, &image); // outputs not asked for are skipped
    EXPECT_EQ(image, "button_b");

    // On this desktop there is one tutorial image, so the third output must keep the text it came
    // with instead of being emptied.
    std::string tutorial, sheet, second = "untouched";
    controller_tutorial_images(&tutorial, &sheet, &second);
    EXPECT_EQ(tutorial, "xbox_one_tutorial");
    EXPECT_EQ(sheet, "gamepad");
    EXPECT_EQ(second, "untouched");
}

TEST(ControllerGlyphsTest, SheetByPlatformKind)
{
    // 3 is the desktop and 99 is no known platform; both share the Xbox sheet.
    const std::pair<int, const char*> CASES[] = {
        {0, "xbox_controller_buttons"},  {3, "xbox_controller_buttons"},   {5, "xbox_controller_buttons"},
        {99, "xbox_controller_buttons"}, {6, "3ds_controller_buttons"},    {7, "wiiu_controller_buttons"},
        {8, "ps4_controller_buttons"},   {9, "psvita_controller_buttons"}, {10, "switch_controller_buttons"},
    };
    for (const auto& [kind, sheet] : CASES)
        EXPECT_EQ(controller_sheet_for_platform(kind), sheet) << kind;
    // No platform object is made in this test, and the default is still the Xbox sheet.
    EXPECT_EQ(default_controller_sheet(), "xbox_controller_buttons");
}
