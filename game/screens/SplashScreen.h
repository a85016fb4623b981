#pragma once
#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"

#include <string>
#include <vector>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
// The first screen of every run: shows at most one picture of the sheet "splash_screens" (half the runs none),
// then goes to the press-start screen. Escape, Enter, a click or a pad release skips the picture. The picture's
// texture belongs to the resource manager's cached sheet; the screen only shows it.
class SplashScreen : public Orvane::Screen,
                     public Orvane::TouchListener,
                     public Orvane::KeyboardListener,
                     public Orvane::MouseListener,
                     public Orvane::GamePadListener
{
public:
    struct SplashEntry
    {
        std::string image; // an area of the sheet "splash_screens"
        Orvane::Color clear_colour;
    };

    static constexpr float SPLASH_DURATION_MS = 6000.0f;

    SplashScreen();

    bool enter() override;
    void shutdown() override;
    void on_resolution_changed(int width, int height) override;
    void update(float& elapsed_ms) override;
    void on_key_down() override;
    void on_mouse_pressed() override;
    void on_button_pressed(Orvane::GamePad* pad) override;

    void add_splash(const std::string& image, const Orvane::Color& clear_colour);
    // Shows the next picture, or leaves for the press-start screen when none is left.
    void next_splash();

    Orvane::Sprite* get_image() const { return image; }
    int get_splash_index() const { return splash_index; }
    const std::vector<SplashEntry>& get_splash_list() const { return splash_list; }

private:
    Orvane::Scene2d* scene = nullptr;
    Orvane::Sprite* image = nullptr;
    std::vector<SplashEntry> splash_list;
    int splash_index = -1;
    float splash_elapsed = 0.0f;
    float splash_duration = SPLASH_DURATION_MS;
    Orvane::Color saved_clear_colour = Orvane::Color(255, 255, 255, 255);
};
} // namespace Murkhollow
