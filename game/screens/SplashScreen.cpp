/*
 * Runs a short list of timed pictures and then hands over to the next screen. enter() fills the
 * list, sets up the scene and starts listening to input, but shows nothing; the first update()
 * does that through next_splash(). Time running out, keys, clicks and pad buttons all lead to the
 * same next_splash(), which either shows an entry or leaves. The screen changes the global clear
 * colour while it runs and puts the old one back in shutdown().
 */
#include "game/screens/SplashScreen.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchManager.h"
#include "engine/input/InputListening.h"
#include "game/data/ConfigManager.h"

namespace Murkhollow
{
namespace
{
constexpr const char* SPLASH_SHEET = "splash_screens";
constexpr const char* SPLASH_NEXT_SCREEN = "PressStartScreenName";
constexpr float SPLASH_CHANCE = 0.5f;
constexpr float PICTURE_DEPTH = 0.8f;
// The first picture has had this long already when the screen starts, so it stays 5000 ms.
constexpr float FIRST_PICTURE_HEAD_START_MS = 1000.0f;
// The handheld console's platform number, which has a picture of its own.
constexpr int HANDHELD_PLATFORM = 6;
const Orvane::Color SPLASH_BACKGROUND(0, 0, 0, 255);
} // namespace

SplashScreen::SplashScreen() : Orvane::Screen("SplashScreen")
{
}

void SplashScreen::add_splash(const std::string& image_name, const Orvane::Color& clear_colour)
{
    splash_list.push_back(SplashEntry{image_name, clear_colour});
}

bool SplashScreen::enter()
{
    // Must be read before next_splash() sets a picture's own colour, because shutdown() restores
    // this one.
    if (Orvane::Gfx::instance)
        saved_clear_colour = Orvane::Gfx::instance->clear_color;
    splash_duration = SPLASH_DURATION_MS;
    // Entering again starts from an empty list, so pictures do not pile up. It also means that an
    // add_splash() made before enter() has no effect.
    splash_list.clear();
    if (Orvane::random_chance(SPLASH_CHANCE))
    {
        // The compact interface is tested first and so wins over the handheld's picture.
        std::string picture = "splash_thanks";
        if (ConfigManager::compact_interface())
            picture = "splash_thanks_compact";
        else if (Orvane::OperativeSystem::instance &&
                 static_cast<int>(Orvane::OperativeSystem::instance->get_type()) == HANDHELD_PLATFORM)
            picture = "splash_thanks_3ds";
        add_splash(picture, SPLASH_BACKGROUND);
    }

    scene = new Orvane::Scene2d();
    scene->blend_mode = 1;
    add_scene(scene);
    image = new Orvane::Sprite();
    image->depth = PICTURE_DEPTH;
    scene->add_object(image);

    // -1 means that no picture has been shown yet; update() looks for it to make the first
    // next_splash() call.
    splash_index = -1;
    splash_elapsed = FIRST_PICTURE_HEAD_START_MS;
    set_enabled(true);

    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
    return Screen::enter();
}

void SplashScreen::update(float& elapsed_ms)
{
    if (splash_index == -1)
    {
        next_splash();
        // Leaving for the next screen shut this one down.
        if (scene == nullptr)
            return;
    }
    splash_elapsed += elapsed_ms;
    // The first picture starts at 1000 of 6000 ms and so gets 5000. The count restarts at 0 here,
    // which would give a following picture the full 6000.
    if (splash_elapsed >= splash_duration)
    {
        splash_elapsed = 0.0f;
        next_splash();
    }
}

void SplashScreen::next_splash()
{
    // With an empty list the index goes from -1 to 0, which is not below 0, so the screen leaves
    // at once. With one picture, index 0 shows it and the next call, with 1, leaves.
    ++splash_index;
    if (splash_index < static_cast<int>(splash_list.size()))
    {
        // The texture is the cached sheet's: the sprite lets go of it, the resource manager keeps it.
        if (image != nullptr)
        {
            image->clear_texture();
            image->set_sprite(SPLASH_SHEET, splash_list[splash_index].image);
        }
        if (Orvane::Gfx::instance)
        {
            Orvane::Gfx::instance->set_clear_color(splash_list[splash_index].clear_colour);
            // Centres the new picture right away instead of waiting for a resolution change; at
            // 1280 by 720 it goes to 640, 360.
            on_resolution_changed(Orvane::Gfx::instance->get_back_buffer_width(),
                                  Orvane::Gfx::instance->get_back_buffer_height());
        }
        return;
    }
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen(SPLASH_NEXT_SCREEN);
}

void SplashScreen::on_resolution_changed(int width, int height)
{
    // There is no picture before enter() or after shutdown(), so a resolution change then has
    // nothing to place.
    if (image != nullptr)
        image->position = Orvane::Vector2<float>(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
}

void SplashScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (keys != nullptr &&
        (keys->is_key_just_pressed(Orvane::KeyCode_Escape) || keys->is_key_just_pressed(Orvane::KeyCode_Enter)))
        next_splash();
}

void SplashScreen::on_mouse_pressed()
{
    next_splash();
}

void SplashScreen::on_button_pressed(Orvane::GamePad*)
{
    next_splash();
}

void SplashScreen::shutdown()
{
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_clear_color(saved_clear_colour);
    if (image != nullptr)
    {
        // The sprite drops the texture before it is released, because the texture belongs to the
        // cached sheet.
        image->clear_texture();
        image->release();
    }
    image = nullptr;
    splash_list.clear();
    set_enabled(false);
    // A null scene is also the sign by which update() sees that next_splash() has shut the screen
    // down.
    scene = nullptr;
    Orvane::stop_listening_to_input(this);
    Screen::shutdown();
}
} // namespace Murkhollow
