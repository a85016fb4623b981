#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Screen.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/InputListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"
#include "game/screens/CampfirePage.h"
#include "game/screens/Page.h"

#include <vector>

namespace Orvane
{
class Font;
class Scene2d;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// The story told before a new game's first floor, in three pages: the dungeon's final boss over its story, the
// heroes' campfire talk, and the dungeon's building. Past the last page it shows "Generating Dungeon..." and goes
// to the in-game screen, whose entry builds the floors while that frame stays up. Everything is made on entry and
// released on shut-down; the screen owns its pages. The pages are laid out around world (0, 0), the screen centre.
class IntroScreen : public Orvane::Screen,
                    public Orvane::TouchListener,
                    public Orvane::KeyboardListener,
                    public Orvane::MouseListener,
                    public Orvane::GamePadListener,
                    public Orvane::InputListener
{
public:
    class PageStory1;
    class PageStory2;
    class PageStory3;

    static constexpr float COMPACT_ZOOM = 0.7f;

    IntroScreen();
    ~IntroScreen() override;

    bool enter() override;
    void shutdown() override;
    void draw() override;
    void on_resolution_changed(int width, int height) override;
    // Moves on from a page whose work is done (the timed first page, the campfire's end).
    void update(float& elapsed_ms) override;
    void on_touches_began(std::vector<Orvane::Touch*>& touches) override;
    void on_touches_ended(std::vector<Orvane::Touch*>& touches) override;
    void on_key_down() override;
    void on_mouse_released() override;
    void on_button_released(Orvane::GamePad* pad) override;
    // Counts the frames of the generating label, then goes to the in-game screen once.
    void on_input() override;

    // Hides the current page and shows page `index`; past the last page the generating label.
    void show_page(int index);
    // The first page, or skips the current one and shows the next when it is done.
    void advance();

    Orvane::Scene2d* scene = nullptr;
    std::vector<Page*> pages;
    Orvane::Font* generating_label = nullptr;
    int current_page = -1;
    bool generating = false;
    int frames_until_game = 1;

private:
    void release_pages();
    bool entered = false;
};

// The dungeon's final boss grows in the middle of the screen over its story; done by itself after 13 seconds.
class IntroScreen::PageStory1 : public Page, public Orvane::AnimationController
{
public:
    static constexpr float SHOWN_MS = 13000.0f;
    static constexpr float GROW_MS = 1000.0f;
    static constexpr float PICTURE_SCALE = 7.0f;

    PageStory1(float depth, const Orvane::Vector2<float>& size);
    ~PageStory1() override;
    void update(float& elapsed_ms) override;
    void resize(int width, int height) override;

    Orvane::Font* story_text = nullptr;
    Orvane::Sprite* boss_picture = nullptr;
    float time_left = SHOWN_MS;
};

// The campfire scene of the intro: a title on black first, then the dialogue, drawn under the fire's light map.
class IntroScreen::PageStory2 : public CampfirePage
{
public:
    static constexpr float TITLE_MS = 2000.0f;
    static constexpr float TITLE_MS_JAPANESE_OMPHAR = 3000.0f;
    static constexpr int CLOSED_LINE = -3;

    explicit PageStory2(const Orvane::Vector2<float>& size);
    ~PageStory2() override;

    // The light map, the scene, the light map multiplied over it, then the balloons and the title.
    void draw() override;
    // Back to the intro's own music.
    void hide() override;
    // During the title the dialogue starts at once; afterwards the page is done.
    void skip() override;
    void next_line() override;
    void next_line_rackan();
    void next_line_omphar();
    static const Script& rackan_script();
    static const Script& omphar_script();

    Orvane::Font* title = nullptr;

private:
    // The title phase: everything else hidden, the title up until its colour tween ends.
    void show_title();
    // The title's tween ended: the scene comes back and the dialogue starts.
    void on_title_done(Orvane::Object2d* object);
    void run(const Script& script);
};

// The dungeon's building with the hero standing in front of it, its title and the closing words; waits for the
// player.
class IntroScreen::PageStory3 : public Page
{
public:
    static constexpr float TEXT_WIDTH = 590.0f;

    explicit PageStory3(const Orvane::Vector2<float>& size);
    void resize(int width, int height) override;

    Orvane::Sprite* mansion = nullptr;
    Orvane::Sprite* hero_sprite = nullptr;
    Orvane::Font* title_text = nullptr;
    Orvane::Font* closing_text = nullptr;
};
} // namespace Murkhollow
