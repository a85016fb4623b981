/*
 * Pushes SDL finger events through the pump and checks the touches that reach a TouchListener. SDL
 * gives finger positions as fractions of the window, so the test creates a window of known size
 * and expects points in its pixels. FingerRecorder copies a point during each call and keeps no
 * Touch pointer afterwards.
 */
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/input/TouchManager.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Notes the first point of every began, moved and ended report.
class FingerRecorder : public Orvane::TouchListener
{
public:
    void on_touches_began(std::vector<Orvane::Touch*>& touches) override { began.push_back(first(touches)); }
    void on_touches_moved(std::vector<Orvane::Touch*>& touches) override { moved.push_back(first(touches)); }
    void on_touches_ended(std::vector<Orvane::Touch*>& touches) override { ended.push_back(first(touches)); }

    // An empty report gives (-1, -1), which matches no point the test expects, so it fails the
    // comparison instead of reading from an empty list.
    static Orvane::Vector2<float> first(const std::vector<Orvane::Touch*>& touches)
    {
        return touches.empty() ? Orvane::Vector2<float>(-1.0f, -1.0f) : touches.front()->get_position();
    }

    std::vector<Orvane::Vector2<float>> began;
    std::vector<Orvane::Vector2<float>> moved;
    std::vector<Orvane::Vector2<float>> ended;
};

class InputPumpFingerTest : public TestSupport::SdlInputHarness
{
protected:
    // The window must exist before this is called, because its id goes into the event. x and y are
    // fractions from 0 to 1.
    void push_finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event = {};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = SDL_GetWindowID(window);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    SDL_Window* window = nullptr;
};
} // namespace

TEST_F(InputPumpFingerTest, FingersAreTouchesAtTheirPointScaledByTheWindow)
{
    window = SDL_CreateWindow("fingers", 0, 0, 800, 400, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    FingerRecorder recorder;
    Orvane::TouchManager::instance->add_listener(&recorder);

    push_finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    pump_and_frame();
    push_finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    push_finger(SDL_FINGERMOTION, 9, 0.9f, 0.9f); // a finger never put down is ignored
    pump_and_frame();
    push_finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    pump_and_frame();
    push_finger(SDL_FINGERUP, 7, 0.5f, 0.75f); // lifted twice: the second is ignored
    pump_and_frame();

    // 0.25 * 800 and 0.5 * 400 give (200, 200); the move gives (400, 300). Comparing whole lists
    // also proves that finger 9 caused no second report.
    EXPECT_EQ(recorder.began, std::vector<Orvane::Vector2<float>>{Orvane::Vector2<float>(200.0f, 200.0f)});
    EXPECT_EQ(recorder.moved, std::vector<Orvane::Vector2<float>>{Orvane::Vector2<float>(400.0f, 300.0f)});
    EXPECT_EQ(recorder.ended.size(), 1u);
    // The recorder is a local variable, so it must leave the manager's list before the test
    // returns.
    Orvane::TouchManager::instance->remove_listener(&recorder);
    SDL_DestroyWindow(window);
}
