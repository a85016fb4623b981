/*
 * Stages a dialogue of four heroes around a campfire. The constructor seats the heroes and orders
 * them as speakers by the player's class; run_script() then plays one step per call, showing its
 * text in the balloon over the speaker. The balloon's expiry calls on_line_expired(), which asks
 * next_line() for the following step, so the dialogue drives itself while the page is shown. The
 * fire's light is rendered separately into a light map with its own texture and target.
 */
#include "game/screens/CampfirePage.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/gui/DialogStory.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/world/DungeonLight.h"
#include "game/world/LightMapDrawing.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr float HERO_SCALE = 3.0f;
constexpr float FIRE_SCALE = 1.6f;
constexpr float SHADOW_SCALE = 5.0f;
constexpr float SHADOW_DEPTH = 0.9f;
constexpr float FIRE_LIGHT_RADIUS = 330.0f;
constexpr float FIRE_LIGHT_EXTENT = 10.0f;
constexpr float FIRE_PULSE_MS = 5100.0f;
constexpr float FIRE_PULSE_MIN = 300.0f;
constexpr float FIRE_PULSE_MAX = 450.0f;
constexpr float WALK_MARGIN = 50.0f;
constexpr int FULL_ENDING_ACHIEVEMENT = 17;
constexpr int WATCHED_FULL_ENDING_STAT = 45;

// The values index SEATS and the constructor's seats array, so the three must keep the same order.
enum Seat
{
    Seat_Warrior = 0,
    Seat_Wizard,
    Seat_Assassin,
    Seat_Shaman,
};

struct SeatInfo
{
    const char* area;
    float x;
    float y;
    bool mirrored;
};

// The heroes at y 80 form the front row, those at -50 the back row. The two on the left are
// mirrored, and walk_off() relies on this to send each hero out on his own side.
constexpr SeatInfo SEATS[] = {
    {"warrior_idle_01", -100.0f, 80.0f, true},
    {"wizard_idle_01", 100.0f, 80.0f, false},
    {"assassin_idle_01", 80.0f, -50.0f, false},
    {"shaman_idle_01", -80.0f, -50.0f, true},
};

// Speaking order by the player's class (index 2 is always the player's hero); no hero sits as the assassin.
struct Seating
{
    Seat order[4];
    // Runs parallel to order: true exactly where the speaker at that index has a back-row seat. A
    // change to one array needs the same change in the other.
    bool back_row[4];
};

Seating seating_for(int hero_class)
{
    switch (hero_class)
    {
    case HeroClass_Warrior:
    case HeroClass_Tombstepper:
        return {{Seat_Assassin, Seat_Wizard, Seat_Warrior, Seat_Shaman}, {true, false, false, true}};
    case HeroClass_Wizard:
        return {{Seat_Warrior, Seat_Assassin, Seat_Wizard, Seat_Shaman}, {false, true, false, true}};
    case HeroClass_Shaman:
        return {{Seat_Warrior, Seat_Wizard, Seat_Shaman, Seat_Assassin}, {false, false, true, true}};
    // Also taken for the -1 that profile_hero_class() gives when there is no hero; the assassin is
    // then the player's speaker.
    default:
        return {{Seat_Warrior, Seat_Wizard, Seat_Assassin, Seat_Shaman}, {false, false, true, true}};
    }
}
} // namespace

const Orvane::Color CampfirePage::LINE_COLOR = Orvane::Color(207, 207, 207, 255);

CampfirePage::CampfirePage(const Orvane::Vector2<float>& size, int start_line)
    : Page(size), line(start_line), line_expired(this, &CampfirePage::on_line_expired)
{
    // Indexed by Seat, whereas speakers below is indexed by speaking order; both point to the same
    // sprites, which are also in drawables.
    Orvane::Sprite* seats[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        auto* hero = new Orvane::Sprite("heroes", SEATS[i].area);
        hero->set_scale(HERO_SCALE);
        hero->position = Orvane::Vector2<float>(SEATS[i].x, SEATS[i].y);
        hero->set_flip_x(SEATS[i].mirrored);
        seats[i] = hero;
        drawables.push_back(hero);
    }
    const int hero_class = profile_hero_class();
    const Seating seating = seating_for(hero_class);
    for (int i = 0; i < 4; ++i)
    {
        // For a wizard, order is warrior, assassin, wizard, shaman, so speaker 2 is the wizard's
        // sprite and speakers 1 and 3 are in the back row.
        speakers.push_back(seats[seating.order[i]]);
        speaker_in_back_row.push_back(seating.back_row[i]);
    }
    // The tombstepper's guest hero sits in the warrior's place.
    if (hero_class == HeroClass_Tombstepper)
        seats[Seat_Warrior]->set_sprite("heroes", "wrenna_idle_01");

    auto* fire = new Orvane::Sprite();
    fire->play_animation("campfire", "campfire", true);
    fire->position = Orvane::Vector2<float>(0.0f, 20.0f);
    fire->set_scale(FIRE_SCALE);
    drawables.push_back(fire);

    auto* shadow = new Orvane::Sprite("shadow", "shadow");
    shadow->position = Orvane::Vector2<float>(0.0f, 10.0f);
    shadow->depth = SHADOW_DEPTH;
    shadow->set_scale(SHADOW_SCALE);
    drawables.push_back(shadow);

    balloon = new DialogStory();
    spare_balloon = new DialogStory();
    spare_balloon->set_visible(false);

    light_target = make_light_map_texture("Campfire Light tex");
    // The target is built on the texture, so the destructor deletes the target first.
    light_render_target = make_light_map_target(light_target);
    Orvane::ResourceManager* resources = Orvane::ResourceManager::instance;
    light_mesh = make_textured_mesh(resources != nullptr ? resources->get_shader("base_sprite") : nullptr);
    fire_light = new DungeonLight(nullptr, Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Color(255, 255, 255, 255),
                                  FIRE_LIGHT_RADIUS, FIRE_LIGHT_EXTENT,
                                  resources != nullptr ? resources->get_texture("light2.png") : nullptr);
    fire_light->set_pulse(FIRE_PULSE_MS, FIRE_PULSE_MIN, FIRE_PULSE_MAX);
    fire_light->set_enabled(true);
}

CampfirePage::~CampfirePage()
{
    // line_expired is a member of this page; clearing the pointer keeps the balloon from calling
    // into a destroyed page.
    if (balloon != nullptr)
        balloon->on_expired = nullptr;
    if (light_mesh != nullptr)
        light_mesh->release();
    delete light_render_target;
    delete light_target;
    if (fire_light != nullptr)
    {
        fire_light->set_enabled(false);
        fire_light->release();
    }
}

// Gives -1 without a profile or hero, which matches no class and leads callers to their default
// branch.
int CampfirePage::profile_hero_class()
{
    const Hero* hero = Profile::instance != nullptr ? Profile::instance->hero : nullptr;
    return hero != nullptr ? static_cast<int>(hero->hero_class) : -1;
}

bool CampfirePage::rackan_dungeon()
{
    return Profile::instance != nullptr && Profile::instance->dungeon_name == "rackan";
}

// The word that fills the gap in weapon_format lines. Its cases group the classes as seating_for()
// does, so the tombstepper has the warrior's sword and the default is the bow.
std::string CampfirePage::weapon_word()
{
    switch (profile_hero_class())
    {
    case HeroClass_Warrior:
    case HeroClass_Tombstepper:
        return translated("A SWORD");
    case HeroClass_Wizard:
        return translated("MAGIC");
    case HeroClass_Shaman:
        return translated("A STAFF");
    default:
        return translated("A BOW");
    }
}

void CampfirePage::show()
{
    // Must be set before next_line(), since run_script() plays nothing while the page is not
    // shown.
    shown = true;
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
    if (Orvane::Gfx* gfx = Orvane::Gfx::instance)
    {
        // hide() puts this colour back. Two calls of show() without a hide() between them would
        // save the black set here instead.
        saved_clear_colour = gfx->clear_color;
        gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    }
    next_line();
}

void CampfirePage::hide()
{
    // Leaves the balloon alone; the next run_script() call sees the flag and unhooks the expiry.
    shown = false;
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->set_clear_color(saved_clear_colour);
}

// Does nothing in this class, though show() and on_line_expired() both come here for the next
// step; with this body the script does not advance.
void CampfirePage::next_line()
{
}

void CampfirePage::on_line_expired()
{
    balloon->set_enabled(false);
    next_line();
}

void CampfirePage::bind_next_line()
{
    balloon->on_expired = &line_expired;
}

void CampfirePage::walk_off(Orvane::Sprite* speaker)
{
    // Turning round picks the way out: a sprite that ends up flipped leaves to the right, an
    // unflipped one to the left. The warrior at x -100 starts mirrored, is turned back and, with a
    // width of 1280, walks to x -1330.
    speaker->set_flip_x(!speaker->is_flipped_x());
    const float width = Orvane::Gfx::instance != nullptr
                            ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width())
                            : screen_size.x;
    const float x = speaker->is_flipped_x() ? width + WALK_MARGIN : -(width + WALK_MARGIN);
    const Orvane::Vector2<float> target(x, speaker->position.y);
    // Duration grows with distance, so all walkers move at the same speed: the warrior's 1230
    // pixels take 1230 times WALK_MS_PER_PIXEL.
    const float distance = std::hypot(target.x - speaker->position.x, target.y - speaker->position.y);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_move_to(speaker, target, distance * WALK_MS_PER_PIXEL, false,
                                                          nullptr);
}

void CampfirePage::run_script(const Script& script)
{
    // Advances before playing, so line names the step last played and a start line of -1 begins
    // with step 0.
    ++line;
    if (!shown)
    {
        // A page hidden mid-dialogue stops it; showing it again runs the step after this one.
        balloon->on_expired = nullptr;
        return;
    }
    const size_t count = script.steps.size();
    if (line < 0 || static_cast<size_t>(line) > count)
        return;
    if (static_cast<size_t>(line) == count)
    {
        balloon->set_visible(false);
        balloon->set_enabled(false);
        balloon->on_expired = nullptr;
        finished = true;
        if (script.counts_full_ending)
        {
            if (Achievements::instance != nullptr)
                Achievements::instance->increment(FULL_ENDING_ACHIEVEMENT);
            if (LeaderboardsAPI::instance != nullptr)
            {
                const int32_t one = 1;
                LeaderboardsAPI::instance->add_stat_int(GameStatistics::key_of(WATCHED_FULL_ENDING_STAT), &one);
            }
        }
        return;
    }
    const ScriptStep& step = script.steps[static_cast<size_t>(line)];
    switch (step.action)
    {
    case Step_CampfireMusic:
    case Step_ScratchAndCampfireMusic:
        if (GameSound::instance != nullptr)
        {
            // The old music stops before the scratch, and the campfire music starts last.
            GameSound::instance->stop_music();
            if (step.action == Step_ScratchAndCampfireMusic)
                GameSound::instance->play_effect("intro_scratch", false);
            GameSound::instance->play_music("intro_campfire");
        }
        break;
    case Step_PlayerWalksOff:
        walk_off(speakers[PLAYER_SPEAKER]);
        break;
    case Step_AllWalkOff:
        for (Orvane::Sprite* speaker : speakers)
            walk_off(speaker);
        break;
    case Step_Line:
        break;
    }

    const char* key = step.text;
    if (step.tombstepper_text != nullptr && profile_hero_class() == HeroClass_Tombstepper)
        key = step.tombstepper_text;
    // Stays empty for a step without text. The balloon is shown even then, because its expiry is
    // what starts the next step.
    std::string text;
    if (step.weapon_format)
    {
        const TranslatedText* format = find_translated_text(key);
        // If the format is not found, the plain translation of the key is shown, without the
        // weapon word.
        text = format != nullptr ? fill_text(*format, {TextValue(weapon_word())}) : translated(key);
    }
    else if (*key != '\0')
        text = translated(key);
    const size_t speaker = static_cast<size_t>(step.speaker);
    float duration = step.duration_ms;
    float scale = LINE_SCALE;
    balloon->show_story(text, speakers[speaker], duration, scale, LINE_COLOR);
    // When the player walks off, the balloon keeps the placement of the line before.
    if (step.action != Step_PlayerWalksOff)
        balloon->text_over_picture = speaker_in_back_row[speaker];
    // Hooked up again for each step, since a finished or hidden script clears the callback.
    bind_next_line();
}

void CampfirePage::render_light_map()
{
    // The light must be drawn between begin and end, which both get the same texture and target.
    begin_light_map(AMBIENT_LIGHT, light_target, light_render_target);
    draw_light(light_mesh, fire_light);
    end_light_map(light_target, light_render_target, Orvane::Color(0, 0, 0, 255));
}
} // namespace Murkhollow
