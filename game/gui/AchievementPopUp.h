#pragma once
#include "engine/core/ApplicationDrawableComponent.h"

#include <deque>
#include <string>

namespace Orvane
{
class Font;
class Object2d;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// One banner request: the text and the picture (sheet and area) beside it.
struct StringTriple
{
    std::string text;
    std::string sheet;
    std::string image;
};

// The banner that slides down from the top edge when an achievement is unlocked, stays, and slides back up; one
// achievement after the other, in the order they came. Drawn by the application over every screen, in back-buffer
// pixels. Whoever creates it appends it to Application::components, which then owns it. Requests made before
// initialize (before the graphics device exists) or while a banner is on its way wait in a queue.
class AchievementPopUp : public Orvane::ApplicationDrawableComponent
{
public:
    static AchievementPopUp* instance;
    static constexpr float SLIDE_MS = 550.0f;
    // How long the banner stays once fully in.
    static constexpr float SHOWN_MS = 3000.0f;
    static constexpr float FRAME_WIDTH = 350.0f;
    static constexpr float FRAME_HEIGHT = 90.0f;

    AchievementPopUp();
    // Also leaves the application's list, for a pop-up deleted before the application lets its components go.
    ~AchievementPopUp() override;
    AchievementPopUp(const AchievementPopUp&) = delete;
    AchievementPopUp& operator=(const AchievementPopUp&) = delete;

    // Makes the frame, the picture and the text (in the current language's interface font), then shows the
    // first waiting request.
    void initialize() override;
    // Shows the banner at once when none is on its way and initialize has run; otherwise queues the request.
    void show(const std::string& sheet, const std::string& image, const std::string& text);
    // Counts the banner's time down; when it is over the banner slides out, and the next request follows.
    void update(float& elapsed_ms) override;
    void draw() override;
    // Hides the current banner, which was placed for the old size; its time still runs out and the queue then
    // moves on.
    void on_resolution_changed() override;
    // Picture 10 pixels inside the frame's left edge, centred on the frame's height; text to its right.
    void layout();

    // Releases the instance, if any, and makes a new one for the current language, appended and initialised.
    // Waiting requests are dropped with the old one.
    static void rebuild();

    bool is_showing() const { return showing; }
    // True from a banner's slide-in to the end of its slide-out, even when a resolution change hid it.
    bool is_busy() const { return busy; }
    float get_time_left() const { return time_left; }
    const std::deque<StringTriple>& get_pending() const { return pending; }
    Orvane::Sprite* get_frame() const { return frame; }
    Orvane::Sprite* get_icon() const { return icon; }
    Orvane::Font* get_text() const { return text; }

private:
    void start(const StringTriple& request);
    void slide_in();
    void slide_out();
    void on_slid_out(Orvane::Object2d* target);

    std::deque<StringTriple> pending;
    Orvane::Sprite* frame = nullptr; // owned
    Orvane::Sprite* icon = nullptr;  // owned
    Orvane::Font* text = nullptr;    // owned
    bool showing = false;
    bool busy = false;
    float time_left = 0.0f; // ms
};
} // namespace Murkhollow
