/*
 * Drives the shared question box with simulated keys, pads and pointer moves and checks which
 * answer reaches the callback. SetUp fetches the singleton, ask() shows it with the fixture's
 * recorder as callback, and the tap and click helpers push SDL events and run the frames in which
 * the box reacts. Answers add up in one list for a whole test, so a test that asks twice compares
 * both entries in order. A test that releases the box must fetch it again or stop using the
 * fixture's pointer, which release_instance() does not clear. One test in between uses the same
 * input setup for the mouse cursor's pictures.
 */
#include "game/gui/GameDialogBox.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "game/gui/GameCursor.h"
#include "game/play/GameHooks.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Writes down every answer it is told.
struct Answers
{
    void told(DialogBoxButton button) { seen.push_back(button); }
    // The callback is built from this object's address, so the recorder has to live for as long as
    // the box may still answer it.
    GameDialogBox::AnswerCallback callback() { return GameDialogBox::AnswerCallback(this, &Answers::told); }
    std::vector<int> seen;
};

// The box centred at (320, 240): 360 x 160 frame, "Yes" at (190, 295), "No" at (465, 295), a 60 x 24 marker.
class GameDialogBoxTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up the input hub, sheets and font, so it has to run before the box
        // is first asked for.
        GuiInputFixture::SetUp();
        box = GameDialogBox::get_instance();
    }
    void ask(const std::string& question = "Leave the dungeon?")
    {
        // The centre never varies, so the label positions given above hold for each test that
        // keeps the default size.
        box->show(Vector2<float>(320, 240), 0.1f, question, answers.callback());
    }

    GameDialogBox* box = nullptr;
    Answers answers;
};

TEST_F(GameDialogBoxTest, ANewQuestionSelectsNoAndEnterAnswersOnce)
{
    ask();
    EXPECT_EQ(box->get_selected(), DialogBox_No);
    EXPECT_EQ(box->get_yes_label()->position, Vector2<float>(190, 295));
    EXPECT_EQ(box->get_no_label()->position, Vector2<float>(465, 295));
    EXPECT_EQ(box->get_marker()->position, box->get_no_label()->position);
    EXPECT_EQ(box->get_yes_label()->get_text(), "Yes");
    tap_key(SDLK_RETURN);
    // Comparing the whole list also fails on a repeated entry: the press frame and the release
    // frame of one tap must give one answer between them.
    EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No});
    EXPECT_FALSE(box->is_visible());
    // Closed boxes stop listening.
    tap_key(SDLK_RETURN);
    EXPECT_EQ(answers.seen.size(), 1u);
}

TEST_F(GameDialogBoxTest, ArrowsStopAtTheEndsAndCancelIsNotTheSelection)
{
    ask();
    tap_key(SDLK_RIGHT);
    // No is the right-hand end and the selection does not wrap round to Yes.
    EXPECT_EQ(box->get_selected(), DialogBox_No);
    tap_key(SDLK_LEFT);
    EXPECT_EQ(box->get_selected(), DialogBox_Yes);
    EXPECT_EQ(box->get_marker()->position, box->get_yes_label()->position);
    tap_key(SDLK_LEFT);
    EXPECT_EQ(box->get_selected(), DialogBox_Yes);
    // Yes is selected at this point, so a recorded Cancel shows that Escape reports its own value
    // and not the selection.
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_Cancel});
}

TEST_F(GameDialogBoxTest, ThePadOfTheProfileAnswersAndOthersAreIgnored)
{
    // plug_in_pad() runs a frame before it returns the id, so the pad is already known when the
    // profile takes it. The second pad is connected too but belongs to no profile.
    profile->gamepad_id = plug_in_pad();
    plug_in_pad();
    ask();
    // If this pad were heard, left would move the selection to Yes and A would record it; the two
    // checks below catch either one.
    tap_pad(*pads[1], SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    tap_pad(*pads[1], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(box->get_selected(), DialogBox_No);
    EXPECT_TRUE(answers.seen.empty());

    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(box->get_selected(), DialogBox_Yes);
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(box->get_selected(), DialogBox_No);
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No});

    // The A button closed the box, so it has to be shown again. The list keeps the first answer,
    // which is why No comes before Cancel below.
    ask();
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(answers.seen, (std::vector<int>{DialogBox_No, DialogBox_Cancel}));
}

TEST_F(GameDialogBoxTest, PointerSelectsAndAReleaseOverAnAnswerAnswers)
{
    ask();
    // The point is 5 right of and 5 below the position of Yes. Motion alone moves the selection,
    // with no button pressed.
    push_motion(195, 300);
    pump_and_frame();
    EXPECT_EQ(box->get_selected(), DialogBox_Yes);
    EXPECT_EQ(box->get_marker()->position, box->get_yes_label()->position);

    // A release over neither answer answers nothing and leaves the marker on the selection.
    click(320, 150);
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_TRUE(box->is_visible());
    EXPECT_EQ(box->get_marker()->position, box->get_yes_label()->position);

    // The right button answers like the left. click() queues the motion before the press, so the
    // selection leaves Yes for No before the release is judged.
    click(470, 290, SDL_BUTTON_RIGHT);
    EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No});
}

TEST_F(GameDialogBoxTest, ShowingAShownBoxReplacesQuestionAndCallback)
{
    Answers first;
    box->show(Vector2<float>(320, 240), 0.1f, "First?", first.callback());
    ask("Second?");
    EXPECT_EQ(box->get_message()->get_text(), "Second?");
    tap_key(SDLK_RETURN);
    // Replacing a question is silent: its callback is not told Cancel or anything else.
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(answers.seen.size(), 1u);
}

// Asks a second question from the answer to the first.
struct Chain
{
    void told(DialogBoxButton button)
    {
        seen.push_back(button);
        // Only the first answer asks again. Without this check each answer would open the box once
        // more and the chain would not end.
        if (seen.size() == 1)
            GameDialogBox::get_instance()->show(Vector2<float>(320, 240), 0.1f, "Really?",
                                                GameDialogBox::AnswerCallback(this, &Chain::told));
    }
    std::vector<int> seen;
};

TEST_F(GameDialogBoxTest, ACallbackMayAskTheNextQuestion)
{
    Chain chain;
    box->show(Vector2<float>(320, 240), 0.1f, "Sure?", GameDialogBox::AnswerCallback(&chain, &Chain::told));
    // Cancel arrives first and told() shows "Really?" from inside the answer. Closing after the
    // callback would hide that new question, and the release frame of this same tap must not
    // answer it. Enter then gives the default No, the second entry, and nothing more is shown.
    tap_key(SDLK_ESCAPE);
    EXPECT_TRUE(box->is_visible());
    EXPECT_EQ(box->get_message()->get_text(), "Really?");
    tap_key(SDLK_RETURN);
    EXPECT_EQ(chain.seen, (std::vector<int>{DialogBox_Cancel, DialogBox_No}));
}

TEST_F(GameDialogBoxTest, AnswersMoveCloserOnABoxWiderThanTheScreen)
{
    // 700 is wider than the 640 pixel back buffer. The answers move from 130 left and 145 right of
    // the centre to 80 and 90. The size stays with the singleton until TearDown releases it.
    box->set_size(700, 160);
    ask();
    EXPECT_EQ(box->get_yes_label()->position, Vector2<float>(240, 295));
    EXPECT_EQ(box->get_no_label()->position, Vector2<float>(410, 295));
}

TEST_F(GameDialogBoxTest, ALongQuestionWrapsAndEndsAboveTheAnswers)
{
    std::string question;
    for (int i = 0; i < 60; ++i) // about ten lines: taller than the room above the answers
        question += "word ";
    ask(question + "end");
    Orvane::Font* message = box->get_message();
    EXPECT_NE(message->get_text().find('\n'), std::string::npos);
    EXPECT_LE(message->get_width(), 360.0f - 40.0f);
    // The upper limit alone would also pass for text broken far too early. The lower one demands
    // that the lines use most of the 320 pixels.
    EXPECT_GT(message->get_width(), 260.0f);
    const float yes_top = box->get_yes_label()->get_bounds().y;
    // The bottom edge is the fixed one, 10 pixels above the answers, so further lines push the
    // text's top upwards.
    EXPECT_FLOAT_EQ(message->position.y + message->get_height(), yes_top - 10.0f);
}

TEST_F(GameDialogBoxTest, ABoxReleasedWhileShownIsNeverCalledAgain)
{
    ask();
    // The fixture's pointer is stale from here until it is fetched again, so the check reads the
    // static instance instead.
    GameDialogBox::release_instance();
    EXPECT_EQ(GameDialogBox::instance, nullptr);
    // A key and a click are both tried, because neither kind of input may still reach the released
    // box.
    tap_key(SDLK_RETURN);
    click(195, 300);
    EXPECT_TRUE(answers.seen.empty());
    // The next use builds a new box.
    box = GameDialogBox::get_instance();
    ASSERT_NE(box, nullptr);
    ask();
    tap_key(SDLK_RETURN);
    EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No});
}

// Releases the box from inside its own answer, as a switch of language would.
struct Releaser
{
    void told(DialogBoxButton button)
    {
        seen.push_back(button);
        // The box's own answering code is still on the stack here, so it must not rely on the box
        // once this callback returns.
        GameDialogBox::release_instance();
    }
    std::vector<int> seen;
};

TEST_F(GameDialogBoxTest, ABoxReleasedFromItsOwnCallbackGoesSafely)
{
    Releaser releaser;
    box->show(Vector2<float>(320, 240), 0.1f, "Switch language?", GameDialogBox::AnswerCallback(&releaser, &Releaser::told));
    click(195, 300);
    EXPECT_EQ(releaser.seen, std::vector<int>{DialogBox_Yes});
    EXPECT_EQ(GameDialogBox::instance, nullptr);
    // With no box left, the key has nobody to go to; the fetch after it must then build a new one.
    tap_key(SDLK_RETURN);
    EXPECT_NE(GameDialogBox::get_instance(), nullptr);
}

// Exposes the camera the box remembers from its last draw.
class CameraBox : public GameDialogBox
{
public:
    // Takes the place of a draw, so a test can choose the camera without rendering anything.
    void use_camera(Orvane::Camera2d* value) { camera = value; }
};

TEST_F(GameDialogBoxTest, PointerIsMappedThroughTheCameraUnlessItCannotBeInverted)
{
    CameraBox own;
    Orvane::Camera2d camera;
    own.show(Vector2<float>(320, 240), 0.1f, "Sure?", answers.callback());
    own.use_camera(&camera);
    camera.position = Vector2<float>(100, 0); // the world point at the screen's left edge
    push_motion(95, 300);                     // world x 195: the first answer
    pump_and_frame();
    EXPECT_EQ(own.get_selected(), DialogBox_Yes);

    // A zoom of zero flattens the world to a point, so no inverse exists and the screen position
    // is used unchanged: x 470 falls on No.
    camera.zoom = 0.0f;
    push_motion(470, 300); // taken as is: the second answer
    pump_and_frame();
    EXPECT_EQ(own.get_selected(), DialogBox_No);
    // The camera is declared after the box and is therefore destroyed first, so the box must let
    // go of the pointer before the scope ends.
    own.use_camera(nullptr);
    own.close();
}

using GameCursorTest = GuiInputFixture;

TEST_F(GameCursorTest, PressedAndAttackPictures)
{
    GameCursor cursor;
    EXPECT_EQ(cursor.get_area_name(), "cursor");
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    EXPECT_EQ(cursor.get_area_name(), "cursor_click");
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    EXPECT_EQ(cursor.get_area_name(), "cursor");

    cursor.set_mode(GameCursor::MODE_ATTACK);
    EXPECT_EQ(cursor.get_area_name(), "cursor_attack");
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    EXPECT_EQ(cursor.get_area_name(), "cursor_attack");
    // The button comes up before the mode changes back; while still held, it would select the
    // click picture in normal mode.
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    cursor.set_mode(GameCursor::MODE_NORMAL);
    EXPECT_EQ(cursor.get_area_name(), "cursor");

    // The flag is set before the cursor is built because no frame runs between construction and
    // the check.
    profile->gamepad_mode = true;
    GameCursor hidden;
    EXPECT_FALSE(hidden.is_visible());
}

// The shut-down hook releases the question box before the singletons its texts and pictures come from.
TEST_F(GameDialogBoxTest, TheShutDownHookReleasesTheBox)
{
    struct Probe : Orvane::Reference
    {
        // Counts the notice a listener gets when the box goes away, then lets the base class do
        // its usual unlinking. A null instance alone would not prove that the box was destroyed.
        void unlink(Orvane::Reference* other) override
        {
            ++told;
            Orvane::Reference::unlink(other);
        }
        int told = 0;
    } probe;
    box->add_listener(&probe);
    ask();
    // The unique_ptr has to give up the profile first, or TearDown's reset() would delete it a
    // second time.
    static_cast<void>(profile.release()); // the hook deletes the singletons it finds
    game_shutdown();
    EXPECT_EQ(probe.told, 1);
    EXPECT_EQ(GameDialogBox::instance, nullptr);
    box = nullptr;
}
} // namespace
