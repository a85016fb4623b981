/*
 * Runs the intro as a small state machine: current_page walks through the three pages, then
 * `generating` takes over and a label replaces the page until the in-game screen is asked for.
 * enter() builds the camera, pages, label and listeners, and shutdown() takes them down again.
 * Clicks, Escape, Enter and the pad's A or Start end in advance(), as does update() when a page
 * reports it is finished. advance() lets the page decide through skip() whether it is done, and
 * show_page() makes the switch. Once `generating` is set, page changes are ignored and on_input()
 * counts down to the screen change.
 */
#include "game/screens/IntroScreen.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "engine/input/TouchManager.h"
#include "engine/input/InputListening.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"

#include <SDL.h>

namespace Murkhollow
{
namespace
{
constexpr float PAGE_DEPTH = 0.5f;
constexpr float COMPACT_LABEL_SCALE = 1.4f;
constexpr const char* INTRO_MUSIC = "intro_music";
constexpr const char* GAME_SCREEN = "GameScreen";
} // namespace

IntroScreen::IntroScreen() : Orvane::Screen("IntroScreen")
{
}

IntroScreen::~IntroScreen()
{
    release_pages();
    if (generating_label != nullptr)
        generating_label->release();
}

// Clearing the list after the deletes lets enter(), shutdown() and the destructor each call this
// without deleting a page twice.
void IntroScreen::release_pages()
{
    for (Page* page : pages)
        delete page;
    pages.clear();
}

bool IntroScreen::enter()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    scene = new Orvane::Scene2d();
    Orvane::Camera2d* camera = scene->get_camera();
    if (gfx != nullptr)
        camera->set_size(static_cast<float>(gfx->get_back_buffer_width()),
                         static_cast<float>(gfx->get_back_buffer_height()));
    camera->origin = camera->get_scaled_size() / 2.0f;
    camera->zoom = ConfigManager::compact_interface() ? COMPACT_ZOOM : 1.0f;
    add_scene(scene);

    set_enabled(true);
    // Reset before show_page(0) below, which would otherwise take an old index and hide one of the
    // new pages before it was ever shown.
    current_page = -1;
    release_pages();
    const Orvane::Vector2<float> size = camera->get_scaled_size();
    pages.push_back(new PageStory1(PAGE_DEPTH, size));
    pages.push_back(new PageStory2(size));
    pages.push_back(new PageStory3(size));

    if (generating_label != nullptr)
        generating_label->release();
    generating_label = new Orvane::Font(ui_font_name(), ui_font_size());
    generating_label->set_text(translated("Generating Dungeon") + "...");
    generating_label->set_alignment(1);
    if (ConfigManager::compact_interface())
        generating_label->set_scale(COMPACT_LABEL_SCALE);

    // show_page() does nothing while `generating` is set, so a second visit has to clear it before
    // asking for the first page.
    generating = false;
    frames_until_game = 1;
    show_page(0);

    if (Orvane::Keyboard::instance != nullptr)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::TouchManager::instance != nullptr)
        Orvane::TouchManager::instance->add_listener(this);
    if (Orvane::GamePadManager::instance != nullptr)
        Orvane::GamePadManager::instance->add_listener(this);
    if (Orvane::Input::instance != nullptr)
        Orvane::Input::instance->add_listener(this);
    if (gfx != nullptr)
        gfx->use_virtual_resolution = false;
    if (GameSound::instance != nullptr)
    {
        GameSound::instance->stop_music();
        GameSound::instance->play_music(INTRO_MUSIC);
    }
    entered = true;
    return Orvane::Screen::enter();
}

// While `generating` is set, current_page still names the last page, but the label has already
// taken its place, so no hide() is made for it.
void IntroScreen::shutdown()
{
    // The campfire page gives back the clear colour it took.
    if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size() && !generating)
        pages[static_cast<size_t>(current_page)]->hide();
    // Has to follow hide() above, because the campfire page's hide() starts the intro music again.
    if (GameSound::instance != nullptr)
        GameSound::instance->stop_music();
    release_pages();
    if (generating_label != nullptr)
        generating_label->release();
    // Set to null because enter() and the destructor release any label they still find.
    generating_label = nullptr;
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->use_virtual_resolution = false;
    // A null scene turns draw() and on_resolution_changed() into no-ops until the next enter().
    scene = nullptr;
    current_page = -1;
    set_enabled(false);
    Orvane::stop_listening_to_input(this);
    entered = false;
    Orvane::Screen::shutdown();
}

void IntroScreen::draw()
{
    if (scene == nullptr)
        return;
    begin_draw();
    Orvane::Camera2d* camera = scene->get_camera();
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->current_camera = camera;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    if (batch != nullptr)
        batch->begin_sorted(scene->blend_mode, scene->sort_mode, camera->get_view_matrix());
    // Tested before the page index: the last page stays current while generating and would be
    // drawn instead of the label.
    if (generating)
    {
        if (generating_label != nullptr)
            generating_label->draw();
    }
    else if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->draw();
    if (batch != nullptr)
        batch->end(0.0f);
    end_draw();
}

void IntroScreen::on_resolution_changed(int width, int height)
{
    if (generating || scene == nullptr)
        return;
    Orvane::Camera2d* camera = scene->get_camera();
    camera->set_size(static_cast<float>(width), static_cast<float>(height));
    camera->origin = camera->get_scaled_size() / 2.0f;
    for (Page* page : pages)
    {
        // screen_size is set first because PageStory1::resize() ignores its arguments and reads
        // this field. Hidden pages are resized too, so a page shown later already fits.
        page->screen_size = camera->get_scaled_size();
        page->resize(width, height);
    }
}

void IntroScreen::update(float& elapsed_ms)
{
    (void)elapsed_ms;
    if (generating || current_page < 0 || static_cast<size_t>(current_page) >= pages.size())
        return;
    // A page that finishes by itself also goes through advance(), so its skip() still runs before
    // the next page is shown.
    if (pages[static_cast<size_t>(current_page)]->finished)
        advance();
}

void IntroScreen::on_touches_began(std::vector<Orvane::Touch*>& touches)
{
    (void)touches;
    // A touch is passed on as the left mouse button; the touch handlers do not advance the pages
    // themselves.
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->set_button(SDL_BUTTON_LEFT, true);
}

void IntroScreen::on_touches_ended(std::vector<Orvane::Touch*>& touches)
{
    (void)touches;
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->set_button(SDL_BUTTON_LEFT, false);
}

void IntroScreen::on_key_down()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (generating || keyboard == nullptr)
        return;
    if (keyboard->is_key_just_pressed(Orvane::KeyCode_Escape) || keyboard->is_key_just_pressed(Orvane::KeyCode_Enter))
        on_mouse_released();
}

void IntroScreen::on_mouse_released()
{
    if (!generating)
        advance();
}

void IntroScreen::on_button_released(Orvane::GamePad* pad)
{
    if (generating || pad == nullptr)
        return;
    // Only the pad bound to the profile counts; without a profile no pad button moves the intro
    // on.
    if (Profile::instance == nullptr || pad->id != Profile::instance->gamepad_id)
        return;
    if (pad->is_button_just_pressed(Orvane::PadButton_A) || pad->is_button_just_pressed(Orvane::PadButton_Start))
        advance();
}

void IntroScreen::on_input()
{
    if (!generating)
        return;
    // Counts down from 1: the first call leaves 0, the second reaches -1 and asks for the game
    // screen, and -2 keeps later calls from asking again. The extra call leaves room for the label
    // to be drawn before the floors are built.
    if (frames_until_game >= 0)
        --frames_until_game;
    if (frames_until_game == -1)
    {
        frames_until_game = -2;
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen(GAME_SCREEN);
    }
}

void IntroScreen::show_page(int index)
{
    if (generating || index < 0)
        return;
    if (static_cast<size_t>(index) < pages.size())
    {
        // The old page is hidden before the new one is shown, so what it puts back, such as the
        // intro music after the campfire, is in place when the next page starts.
        if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
            pages[static_cast<size_t>(current_page)]->hide();
        current_page = index;
        pages[static_cast<size_t>(index)]->show();
        return;
    }
    // Past the last page current_page is left as it is and its page is not hidden; from here
    // on_input() takes over.
    generating = true;
    frames_until_game = 1;
}

void IntroScreen::advance()
{
    if (current_page == -1)
    {
        show_page(0);
        return;
    }
    if (static_cast<size_t>(current_page) >= pages.size())
        return;
    Page* page = pages[static_cast<size_t>(current_page)];
    // skip() need not finish a page: during the campfire's title it only starts the dialogue, so
    // leaving that page then takes a second press.
    page->skip();
    if (page->finished)
        show_page(current_page + 1);
}
} // namespace Murkhollow
