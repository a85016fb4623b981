/*
 * Checks mouse position, buttons, double clicks, wheel and listener calls by sending SDL events
 * through the input hub. A test pushes events into SDL's queue, then pump_and_frame drains them
 * into the devices and runs one input update. After that the test reads the mouse's state and the
 * letters MouseRecorder collected. Events pushed before the same pump count as one frame, so a
 * change that must be noticed by itself needs its own pump_and_frame. Double-click timing runs on
 * the frame times passed in, not on a real clock.
 */
#include "engine/input/Mouse.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/input/MouseListener.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Orvane;

namespace
{
// A graphics device without a driver: the viewport arithmetic is the real one, nothing reaches OpenGL.
class HeadlessGfx : public Gfx
{
public:
    void clear(int) override {}
    void draw_vertex_arrays(PrimitiveVertexList**, int) override {}
    void begin_2d() override {}
    void end_2d() override {}
    void begin_3d(const Vector3<float>&, const Quaternion&) override {}
    void end_3d() override {}
    // Null is enough because these tests use only the viewport and resolution settings; a test
    // that needs a mesh, texture or shader has to supply one.
    Mesh* create_mesh() override { return nullptr; }
    Texture2D* create_texture() override { return nullptr; }
    Shader* create_shader() override { return nullptr; }
    PixelShader* create_pixel_shader() override { return nullptr; }
    VertexShader* create_vertex_shader() override { return nullptr; }
    RenderTarget* create_render_target() override { return nullptr; }
    bool create_window() override { return true; }

protected:
    void apply_viewport(int, int, int, int) override {}
    void apply_clear_color(const Color&) override {}
    void apply_cap(int, bool) override {}
    void apply_blend_func(int, int) override {}
};

// One letter per call: m moved, p pressed, r released, c double-clicked.
struct MouseRecorder : MouseListener
{
    void on_mouse_moved() override { record('m'); }
    void on_mouse_pressed() override { record('p'); }
    void on_mouse_released() override { record('r'); }
    void on_mouse_double_clicked() override { record('c'); }
    void record(char c)
    {
        calls += c;
        if (action)
        {
            // Taken out and cleared before it runs, so the action fires once, on the first call
            // after it was set, and later calls only add their letter.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    // Empties the record as it returns it, so each expectation covers only the calls since the
    // previous take().
    std::string take()
    {
        std::string result = calls;
        calls.clear();
        return result;
    }

    std::string calls;
    std::function<void()> action;
};

class MouseTest : public TestSupport::SdlInputHarness
{
protected:
    Mouse& mouse() { return *Mouse::instance; }

    // Puts a single button change in its own frame, since a press and release sharing one pump
    // would not be seen.
    void click_frame(int sdl_button, bool down, float previous_frame_ms)
    {
        push_button(sdl_button, down);
        pump_and_frame(previous_frame_ms);
    }
};
} // namespace

// The expected value is (window - viewport origin) * virtual size / viewport size. For the
// letter-box centre, y is (600 - 60) * 720 / 1080 = 360. Positions on the bars are not clamped:
// the top bar gives (0 - 60) * 720 / 1080 = -40.
TEST_F(MouseTest, PositionInTheVirtualResolution)
{
    struct ViewCase
    {
        const char* what;
        int back_width, back_height;
        bool keep_aspect, use_virtual;
        int window_x, window_y;
        float expected_x, expected_y;
    };
    const ViewCase CASES[] = {
        // 1920x1200 is taller than 16:9: bars above and below, viewport (0, 60, 1920, 1080).
        {"letter-box centre", 1920, 1200, true, true, 960, 600, 640.0f, 360.0f},
        {"letter-box corner", 1920, 1200, true, true, 1920, 1140, 1280.0f, 720.0f},
        {"letter-box top bar", 1920, 1200, true, true, 0, 0, 0.0f, -40.0f},
        // 2560x1080 is wider: bars left and right, viewport (320, 0, 1920, 1080).
        {"pillar-box origin", 2560, 1080, true, true, 320, 0, 0.0f, 0.0f},
        {"pillar-box corner", 2560, 1080, true, true, 2240, 1080, 1280.0f, 720.0f},
        {"pillar-box left bar", 2560, 1080, true, true, 0, 540, -320.0f * 1280.0f / 1920.0f, 360.0f},
        // Without keep_aspect the whole width is stretched.
        {"stretched", 2560, 1080, false, true, 1280, 540, 640.0f, 360.0f},
        {"no virtual resolution", 2560, 1080, true, false, 100, 50, 100.0f, 50.0f},
    };
    // The device is never handed to the mouse; it only has to exist while the frames run.
    HeadlessGfx gfx;
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    for (const ViewCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        gfx.get_presentation()->back_buffer_width = c.back_width;
        gfx.get_presentation()->back_buffer_height = c.back_height;
        gfx.keep_aspect = c.keep_aspect;
        gfx.use_virtual_resolution = c.use_virtual;
        // Comes after the sizes and flags and before the frame, so the motion is converted with
        // this case's viewport and not the previous one's.
        gfx.set_aspect_viewport();
        push_motion(c.window_x, c.window_y);
        pump_and_frame();
        EXPECT_FLOAT_EQ(mouse().get_position().x, c.expected_x);
        EXPECT_FLOAT_EQ(mouse().get_position().y, c.expected_y);
    }
}

TEST_F(MouseTest, WindowPixelsWithoutAViewport)
{
    push_motion(30, 40);
    pump_and_frame();
    EXPECT_EQ(mouse().get_position(), Vector2<float>(30.0f, 40.0f)); // no graphics device at all

    HeadlessGfx gfx; // a device whose viewport was never set
    // Differs from the first position, so a value left over from the earlier frame cannot pass.
    push_motion(31, 41);
    pump_and_frame();
    EXPECT_EQ(mouse().get_position(), Vector2<float>(31.0f, 41.0f));
}

// The time that counts is the release frame, the idle frames and the second press frame added up,
// and it must stay below 200 ms. 100 + 99 = 199 is a double click and 100 + 100 is not. In "idle
// frames use it up" the sum is 16 + 150 + 40 = 206; leaving out either end would bring it under
// the limit.
TEST_F(MouseTest, DoubleClickWithin200Milliseconds)
{
    struct ClickCase
    {
        const char* what;
        int second_button;              // SDL button of the second press
        float release_frame_ms;         // the previous-frame time seen in the release frame
        std::vector<float> idle_frames; // frames between the release and the second press
        float press_frame_ms;
        bool expect_double;
    };
    const ClickCase CASES[] = {
        {"quick", SDL_BUTTON_LEFT, 16.0f, {}, 16.0f, true},
        {"just inside", SDL_BUTTON_LEFT, 100.0f, {}, 99.0f, true},
        {"exactly 200 ms", SDL_BUTTON_LEFT, 100.0f, {}, 100.0f, false},
        {"idle frames use it up", SDL_BUTTON_LEFT, 16.0f, {150.0f}, 40.0f, false},
        {"idle frames within", SDL_BUTTON_LEFT, 16.0f, {50.0f, 50.0f}, 50.0f, true},
        {"other button", SDL_BUTTON_RIGHT, 16.0f, {}, 16.0f, false},
    };
    MouseRecorder recorder;
    mouse().add_listener(&recorder);
    for (const ClickCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        input->reset_all();
        frame(1000.0f); // any timer left from the previous case runs out
        click_frame(SDL_BUTTON_LEFT, true, 16.0f);
        click_frame(SDL_BUTTON_LEFT, false, c.release_frame_ms);
        EXPECT_TRUE(mouse().released_now[Mouse::BUTTON_LEFT]);
        for (float idle : c.idle_frames)
            frame(idle);
        // Drops the letters of the first click, so the check below sees the second press alone.
        recorder.take();
        click_frame(c.second_button, true, c.press_frame_ms);
        // The mouse's arrays are indexed by its own button numbers, so the SDL number is converted
        // first.
        int index = Mouse::button_index(c.second_button);
        EXPECT_TRUE(mouse().pressed_now[index]);
        EXPECT_EQ(mouse().double_clicked[index], c.expect_double);
        // A double click is reported in addition to the press and after it, hence "pc" and not
        // "c".
        EXPECT_EQ(recorder.take(), c.expect_double ? "pc" : "p");
        // Lets go of the second press, so the next case does not start with that button held.
        click_frame(c.second_button, false, 16.0f);
    }
}

TEST_F(MouseTest, ButtonsBetweenFrames)
{
    MouseRecorder recorder;
    mouse().add_listener(&recorder);

    // A press and release within one pump is lost.
    push_button(SDL_BUTTON_LEFT, true);
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    EXPECT_FALSE(mouse().pressed_now[Mouse::BUTTON_LEFT]);
    EXPECT_EQ(recorder.take(), "");

    // The side buttons press and release the left button; two buttons in one frame give one call.
    push_button(SDL_BUTTON_X1, true);
    push_button(SDL_BUTTON_MIDDLE, true);
    pump_and_frame();
    EXPECT_TRUE(mouse().is_button_down(Mouse::BUTTON_LEFT));
    EXPECT_TRUE(mouse().pressed_now[Mouse::BUTTON_MIDDLE]);
    EXPECT_FALSE(mouse().is_button_down(Mouse::BUTTON_RIGHT));
    EXPECT_EQ(recorder.take(), "p");
    // X2 was never pressed, yet its release lets go of the left button that X1 pressed: the side
    // buttons share one state and holders are not counted. The middle button stays down, so the
    // "r" comes from the left button alone.
    push_button(SDL_BUTTON_X2, false);
    pump_and_frame();
    EXPECT_TRUE(mouse().released_now[Mouse::BUTTON_LEFT]);
    EXPECT_EQ(recorder.take(), "r");
}

TEST_F(MouseTest, WheelStepsKeepARunningTotal)
{
    MouseRecorder recorder;
    mouse().add_listener(&recorder);
    struct WheelStep
    {
        // Each entry is pushed as its own wheel event. The total carries over from row to row, so
        // the rows depend on their order: {1, 1} adds two steps of 0.4 to 0.8 and gives 1.6.
        std::vector<int> notches;
        float expected_total;
        const char* expected_calls;
    };
    const WheelStep STEPS[] = {
        {{1}, 0.4f, "m"},    {{3}, 0.8f, "m"},                  // one step per event, whatever its size
        {{1, 1}, 1.6f, "m"}, {{-1}, 1.2f, "m"}, {{}, 1.2f, ""}, // no change, no call
        {{1, -1}, 1.2f, ""},                                    // up and down within a frame cancel out
    };
    for (const WheelStep& step : STEPS)
    {
        SCOPED_TRACE(step.expected_total);
        for (int notch : step.notches)
            push_wheel(notch);
        pump_and_frame();
        // Repeated float steps of 0.4 pick up rounding errors, so the total is compared with a
        // tolerance.
        EXPECT_NEAR(mouse().current.wheel, step.expected_total, 1e-5f);
        EXPECT_EQ(recorder.take(), step.expected_calls);
    }
    input->reset_all();
    EXPECT_EQ(mouse().current.wheel, 0.0f);
}

TEST_F(MouseTest, ResetLetsGoOfTheButtonsAndKeepsThePointerWhereItIs)
{
    MouseRecorder recorder;
    mouse().add_listener(&recorder);
    push_motion(300, 200);
    push_button(SDL_BUTTON_RIGHT, true);
    pump_and_frame();
    // Within one frame the move is reported before the press.
    EXPECT_EQ(recorder.take(), "mp");

    input->reset_all();
    EXPECT_FALSE(mouse().is_button_down(Mouse::BUTTON_RIGHT));
    pump_and_frame();
    EXPECT_EQ(mouse().get_position(), Vector2<float>(300.0f, 200.0f));
    EXPECT_EQ(recorder.take(), ""); // neither a move nor a release

    // A click without a move after the reset lands where the pointer is.
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    EXPECT_TRUE(mouse().released_now[Mouse::BUTTON_LEFT]);
    EXPECT_EQ(mouse().get_position(), Vector2<float>(300.0f, 200.0f));
}

TEST_F(MouseTest, ListenerChangesDuringDispatchWaitForTheEndOfTheWalk)
{
    MouseRecorder remover;
    MouseRecorder removed;
    MouseRecorder added;
    mouse().add_listener(&remover);
    mouse().add_listener(&removed);
    // Runs inside the first listener's move call, while the walk has yet to reach `removed`. That
    // one is therefore still told of this move, and `added` hears only of the next.
    remover.action = [&]
    {
        mouse().remove_listener(&removed);
        mouse().add_listener(&added);
    };
    push_motion(5, 5);
    pump_and_frame();
    EXPECT_EQ(removed.take(), "m");
    EXPECT_EQ(added.take(), "");
    push_motion(6, 6);
    pump_and_frame();
    // Two letters because this recorder was not emptied after the first move.
    EXPECT_EQ(remover.take(), "mm");
    EXPECT_EQ(removed.take(), "");
    EXPECT_EQ(added.take(), "m");

    MouseRecorder paused;
    // A paused listener stays registered but is passed over when calls go out.
    paused.input_paused = true;
    mouse().add_listener(&paused);
    push_motion(7, 7);
    pump_and_frame();
    EXPECT_EQ(paused.take(), "");
}
