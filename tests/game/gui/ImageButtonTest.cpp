/*
 * Checks how an image button picks its picture, places its label and decides what counts as a hit,
 * and how the game-pad version swaps its glyph while a pad button is held. The first tests call a
 * button directly and need no events. The GlyphButtonPadTest ones change a virtual pad's state and
 * run a frame; the buttons react during that frame without being called, and the area name tells
 * which picture they show.
 */
#include "game/gui/ImageButton.h"
#include "engine/graphics/Font.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/gui/guiMenuManager.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using ImageButtonTest = GuiInputFixture;

TEST_F(ImageButtonTest, HighlightSwitchesPicturesAndKeepsTheScale)
{
    ImageButton button("menu", "close", "close_over");
    button.set_scale(2.0f);
    button.set_highlighted(true);
    EXPECT_EQ(button.get_area_name(), "close_over");
    EXPECT_EQ(button.get_scale(), Vector2<float>(2, 2));
    // A second highlight does nothing: the picture set by hand stays.
    button.set_sprite("menu", "frame");
    button.set_highlighted(true);
    EXPECT_EQ(button.get_area_name(), "frame");
    // Switching the highlight off is a real change of state, so the normal picture comes back even
    // over one set by hand.
    button.set_highlighted(false);
    EXPECT_EQ(button.get_area_name(), "close");
    EXPECT_EQ(button.get_scale(), Vector2<float>(2, 2));

    // With an empty second picture name the highlight leaves the button with no texture and no
    // area; it doesn't fall back to the normal picture.
    ImageButton no_over("menu", "close", "");
    no_over.set_highlighted(true);
    EXPECT_EQ(no_over.get_texture(), nullptr);
    EXPECT_EQ(no_over.get_area_name(), "");
}

TEST_F(ImageButtonTest, TextButtonIsHitOnItsLabelOnly)
{
    ImageButton text("", "", "");
    EXPECT_FALSE(text.contains(Vector2<float>(0, 0)));
    text.set_button_position(Vector2<float>(100, 100));
    text.set_label("ab", "visitor1", 15, Orvane::Color(255, 255, 255, 255), 1.0f, Orvane::TextAlignment_Left);
    // Two glyphs 10 apart, 14 high above the pen line.
    EXPECT_TRUE(text.contains(Vector2<float>(105, 95)));
    // The left-aligned label runs from x 100 to about 120, so 150 is past its end.
    EXPECT_FALSE(text.contains(Vector2<float>(150, 95)));

    // A later label keeps the first font but takes the rest.
    Orvane::Font* first = text.get_label();
    text.set_label("abcd", "other_font", 30, Orvane::Color(1, 2, 3, 255), 2.0f, Orvane::TextAlignment_Right);
    EXPECT_EQ(text.get_label(), first);
    EXPECT_EQ(first->get_font_size(), 15);
    EXPECT_EQ(first->get_text(), "abcd");
    EXPECT_EQ(first->get_alignment(), Orvane::TextAlignment_Right);
    EXPECT_EQ(first->color, Orvane::Color(1, 2, 3, 255));
    EXPECT_EQ(first->get_scale(), Vector2<float>(2, 2));
}

TEST_F(ImageButtonTest, GlyphLabelStandsBesideTheGlyph)
{
    ImageButtonGamePadButton button;
    button.bind_button(Orvane::PadButton_A, false);
    EXPECT_EQ(button.get_area_name(), "button_a");
    button.set_label("Use", "visitor1", 15, Orvane::Color(255, 255, 255, 255), 1.0f, Orvane::TextAlignment_Right);
    button.set_button_position(Vector2<float>(200, 100));
    // The 20 x 20 glyph is centred on its position; a right-aligned label ends 5 px to its left.
    EXPECT_FLOAT_EQ(button.get_label()->position.x, 185.0f);
    EXPECT_FLOAT_EQ(button.get_label()->get_bounds().x + button.get_label()->get_bounds().width, 185.0f);
    // Text stands above its pen line, so the line is put a third of the 14-pixel height below the
    // glyph's centre: 100 + 4.67 = 104.67.
    EXPECT_NEAR(button.get_label()->position.y, 100.0f + 14.0f / 3.0f, 1e-4);

    // A new alignment moves the label at once, with no second set_button_position: 200 + 10 for
    // half the glyph + 5 for the gap = 215.
    button.set_label("Use", "visitor1", 15, Orvane::Color(255, 255, 255, 255), 1.0f, Orvane::TextAlignment_Left);
    EXPECT_FLOAT_EQ(button.get_label()->position.x, 215.0f);
}

TEST_F(ImageButtonTest, WrappedLabelFitsTheWidthAndStaysCentredOnItsLine)
{
    ImageButton button("menu", "close", "close_over");
    button.wrap_label(50.0f); // no label yet: nothing happens
    EXPECT_EQ(button.get_label(), nullptr);

    button.set_label("ab cd ef gh", "visitor1", 15, Orvane::Color(255, 255, 255, 255), 1.0f,
                     Orvane::TextAlignment_Left);
    button.set_button_position(Vector2<float>(100, 100));
    const float one_line = button.get_label()->get_height();
    button.wrap_label(50.0f);
    Orvane::Font* label = button.get_label();
    EXPECT_NE(label->get_text().find('\n'), std::string::npos);
    EXPECT_LE(label->get_width(), 50.0f);
    const float gained = label->get_height() - one_line;
    EXPECT_GT(gained, 0.0f);
    // Extra lines grow downwards, so the label is raised by half of what it gained. A gain of 20
    // would give an offset of -10 and put the label at y 90.
    EXPECT_FLOAT_EQ(button.label_offset.y, -gained / 2.0f);
    EXPECT_FLOAT_EQ(label->position.y, 100.0f - gained / 2.0f);

    // A width the label already fits changes nothing.
    button.set_label("ab", "visitor1", 15, Orvane::Color(255, 255, 255, 255), 1.0f, Orvane::TextAlignment_Left);
    // The offset left by the earlier wrap must be gone by now, or this single line would stand too
    // high. The pointer in label is still good because a later set_label keeps the same Font
    // object.
    button.wrap_label(50.0f);
    EXPECT_EQ(label->get_text(), "ab");
    EXPECT_FLOAT_EQ(button.label_offset.y, 0.0f);
}

// Two glyph buttons bound to A, one of a menu behind the question box, one that ignores the box.
class GlyphButtonPadTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        manager = std::make_unique<guiMenuManager>();
        behind = std::make_unique<ImageButtonGamePadButton>();
        over = std::make_unique<ImageButtonGamePadButton>();
        behind->bind_button(Orvane::PadButton_A, false);
        over->bind_button(Orvane::PadButton_A, true);
        // The question box opens at depth 0.1, in front of both buttons at 0.2, so only the flag
        // given to bind_button makes them behave differently.
        behind->set_button_depth(0.2f);
        over->set_button_depth(0.2f);
        // Ties the profile to this one pad; buttons pressed on another pad must leave the glyphs
        // alone.
        profile->gamepad_id = plug_in_pad();
    }
    // Takes things down in the reverse order of SetUp, the buttons before the manager. Resetting a
    // pointer that a test has already emptied does nothing.
    void TearDown() override
    {
        behind.reset();
        over.reset();
        manager.reset();
        GuiInputFixture::TearDown();
    }
    void hold_a(VirtualPad& pad, bool down)
    {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, down);
        pump_and_frame();
    }

    std::unique_ptr<guiMenuManager> manager;
    std::unique_ptr<ImageButtonGamePadButton> behind;
    std::unique_ptr<ImageButtonGamePadButton> over;
};

TEST_F(GlyphButtonPadTest, HeldButtonShowsThePressedGlyphUntilReleasedOrHidden)
{
    hold_a(*pads[0], true);
    EXPECT_EQ(behind->get_area_name(), "button_a_pressed");
    hold_a(*pads[0], false);
    EXPECT_EQ(behind->get_area_name(), "button_a");

    hold_a(*pads[0], true);
    // Hiding has to restore the plain glyph and drop the highlight at once, while A is still down
    // and no release has arrived.
    behind->set_visible(false);
    EXPECT_EQ(behind->get_area_name(), "button_a");
    EXPECT_FALSE(behind->is_highlighted());
    hold_a(*pads[0], false);
}

TEST_F(GlyphButtonPadTest, TheAlternateButtonPressesTheGlyphTooAndEitherHeldKeepsItPressed)
{
    // A shoulder glyph that the trigger beside it works as well: the trigger is an axis, not a button.
    behind->set_alternate_button(Orvane::PadButton_LeftTrigger);
    VirtualPad& pad = *pads[0];
    // The axis runs from -32768 at rest to 32767 fully pulled, so these two values act as release
    // and press.
    pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pump_and_frame();
    EXPECT_EQ(behind->get_area_name(), "button_a_pressed");
    hold_a(pad, true);
    pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pump_and_frame();
    EXPECT_EQ(behind->get_area_name(), "button_a_pressed") << "A is still held";
    hold_a(pad, false);
    EXPECT_EQ(behind->get_area_name(), "button_a");

    // Without an alternate the trigger does nothing.
    behind->set_alternate_button(-1);
    pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pump_and_frame();
    EXPECT_EQ(behind->get_area_name(), "button_a");
    pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pump_and_frame();
}

TEST_F(GlyphButtonPadTest, TheQuestionBoxInFrontLeavesOnlyTheIgnoringButtonReacting)
{
    GameDialogBox::get_instance()->show(Vector2<float>(320, 240), 0.1f, "Sure?", GameDialogBox::AnswerCallback());
    hold_a(*pads[0], true);
    EXPECT_EQ(behind->get_area_name(), "button_a");
    EXPECT_EQ(over->get_area_name(), "button_a_pressed");
}

TEST_F(GlyphButtonPadTest, ASecondPadChangesNoGlyph)
{
    plug_in_pad();
    hold_a(*pads[1], true);
    EXPECT_EQ(behind->get_area_name(), "button_a");
    EXPECT_EQ(over->get_area_name(), "button_a");
}

// Has no expectations of its own: it passes if buttons can be destroyed after the Input they were
// listening to is gone.
TEST_F(GlyphButtonPadTest, OutlivesThePadManager)
{
    auto orphan = std::make_unique<ImageButtonGamePadButton>();
    input.reset(); // the devices go first at shut-down
    orphan.reset();
    behind.reset();
    over.reset();
    // Puts an Input back for the fixture's TearDown, which runs next.
    input = std::make_unique<Orvane::Input>();
}
} // namespace
