/*
 * Runs the banner as a timed cutscene with a single page. show_message enables the timer, gives
 * the page its text, lays it out and starts the hero's animation; update then counts the time
 * down, and finish undoes all this and sends the game screen back to playing. The page looks up
 * the hero each time it is shown, so the banner can be built before there is one.
 */
#include "game/screens/CutsceneEnteringFloor.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr float FRONT_STEP = 1e-5f;
constexpr float TEXT_SCALE = 2.0f;
constexpr const char* MUSIC_CATEGORY = "music";
} // namespace

CutsceneEnteringFloor::CutsceneEnteringFloor(const Orvane::Vector2<float>& screen_size, float depth_value)
    : Cutscene(screen_size, depth_value)
{
    name = "CutsceneEnteringFloor";
    pages.push_back(new Page1(screen_size, depth_value));
}

CutsceneEnteringFloor::Page1* CutsceneEnteringFloor::banner_page() const
{
    // The cast is unchecked: the constructor puts a Page1 at the front, and the list must keep it
    // there.
    return static_cast<Page1*>(pages.front());
}

void CutsceneEnteringFloor::show_message(const std::string& text, float duration_ms)
{
    set_enabled(true);
    time_left_ms = duration_ms;
    message = text;
    Page1* page = banner_page();
    if (page->message->get_text() != text)
        page->message->set_text(text);
    page->message->refresh_layout();
    page->resize(static_cast<int>(page->screen_size.x), static_cast<int>(page->screen_size.y));
    current_page = 0;
    // The window may have changed size since the page was last laid out, so it takes the current
    // back buffer size before it is shown.
    if (Orvane::Gfx::instance != nullptr)
        resize_pages(Orvane::Gfx::instance->get_back_buffer_width(), Orvane::Gfx::instance->get_back_buffer_height());
    page->show();
}

void CutsceneEnteringFloor::update(float& elapsed_ms)
{
    // With 10 ms left and 16 ms elapsed the rest is -6 and the banner ends; a rest of exactly 0
    // keeps it for one more frame.
    time_left_ms -= elapsed_ms;
    if (time_left_ms >= 0.0f)
        return;
    // Further pages would each take one frame: the time is not given back.
    if (static_cast<size_t>(current_page) + 1 < pages.size())
        ++current_page;
    else
        finish();
}

void CutsceneEnteringFloor::finish()
{
    banner_page()->hide();
    // The time left stays negative from here on, so a timer left enabled would call finish again
    // on the next frame.
    set_enabled(false);
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_state(GameScreen_Playing);
    // The music is only resumed in this class; showing the banner does not pause it.
    if (Orvane::SoundManager::instance != nullptr)
        Orvane::SoundManager::instance->resume_category(MUSIC_CATEGORY);
}

CutsceneEnteringFloor::Page1::Page1(const Orvane::Vector2<float>& size, float depth) : Page(size)
{
    backdrop = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        backdrop->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    backdrop->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    backdrop->color = Orvane::Color(0, 0, 0, 245);
    backdrop->depth = depth;

    message = new Orvane::Font(ui_font_name(), ui_font_size());
    message->set_alignment(1);
    if (!ConfigManager::compact_interface())
        message->set_scale(TEXT_SCALE);
    // Lower depth is nearer, so one small step less puts the text, and the hero with it, in front
    // of the veil.
    message->depth = depth - FRONT_STEP;

    hero_sprite = new Orvane::Sprite();
    hero_sprite->set_flip_x(true);
    hero_sprite->depth = message->depth;

    drawables = {backdrop, message, hero_sprite};
    // resize uses the text, the veil and the hero, so it can run only once all three exist.
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
}

void CutsceneEnteringFloor::Page1::resize(int width, int height)
{
    (void)width;
    (void)height;
    // Breaks left from an earlier wrap would otherwise stay in the text, and a wider screen could
    // not give longer lines.
    message->set_text(Orvane::string_replace_all(message->get_text(), "\n", " "));
    message->refresh_layout();
    // The smaller limit wins: a screen 500 wide wraps at 470, one 1920 wide at 600.
    message->wrap_to_width(std::min(screen_size.x * WRAP_SHARE, WRAP_MAX));
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    message->position = visible.get_center();
    message->position.y -= message->get_height() / 2.0f;
    backdrop->set_size(screen_size);
    // Read after the text is wrapped and placed, so the hero keeps its distance from the last line
    // however many there are.
    const Orvane::Rectangle<float> bounds = message->get_bounds();
    hero_sprite->position = Orvane::Vector2<float>(message->position.x, bounds.y + bounds.height + HERO_BELOW_TEXT);
}

void CutsceneEnteringFloor::Page1::show()
{
    const Hero* hero = Profile::instance != nullptr ? Profile::instance->hero : nullptr;
    const int hero_class = hero != nullptr ? static_cast<int>(hero->hero_class) : HeroClass_Warrior;
    hero_sprite->play_animation("heroes", hero_class_name(hero_class) + "_idle", true);
    if (hero_sprite->animation != nullptr)
        hero_sprite->animation->speed_factor = HERO_ANIMATION_SPEED;
    hero_sprite->set_scale(HERO_SCALE);
}

void CutsceneEnteringFloor::Page1::hide()
{
    hero_sprite->stop_animation();
}
} // namespace Murkhollow
