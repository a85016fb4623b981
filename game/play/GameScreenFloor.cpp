/*
 * Brings the hero and the pets onto a floor, and puts up the texts and alerts of a run.
 * enter_floor loads the floor, settles where the hero stands, adds the hero and then the pets,
 * rebuilds the turns, and finishes with banner, music and camera. Its order matters: the pets are
 * copied out before the old floor is unloaded, and the turns are rebuilt once the characters are
 * in place. The smaller methods pass their messages on to the alerts and the floating indications.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene2d.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/SoundManager.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/data/Localization.h"
#include "game/gui/Gui_Alerts.h"
#include "game/menus/MiniMap.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"

#include <vector>

// Floor entry with the pets and the banner, and the floating texts and notices of a run.

namespace Murkhollow
{
namespace
{
constexpr const char* MUSIC_CATEGORY = "music";
constexpr const char* NEW_FLOOR_SENTENCES = "NEW_FLOOR_DISCOVERED";
constexpr const char* INVENTORY_FULL_SENTENCES = "INVENTORY_FULL";
constexpr float FLOOR_DEPTH = 0.98f;
constexpr float HERO_REMARK_CHANCE = 0.3f;
} // namespace

// A tile that is passed in is used unchecked. With a null tile the hero's own position counts,
// where (-1, -1) asks for the floor's start tile. Floors are numbered from 0.
void GameScreen::enter_floor(int n, const Orvane::Vector2<int>* tile)
{
    // The pending object and the target belong to the floor being left, so both are dropped before
    // the load unloads it.
    pending_object = nullptr;
    set_target(nullptr);
    target_offset = Orvane::Vector2<int>(0, 0);
    reset_alerts();

    if (Floor::instance == nullptr)
    {
        own_floor = new Floor();
        own_floor->depth = FLOOR_DEPTH;
    }
    Floor* floor = Floor::instance;
    Dungeon* dungeon = Dungeon::instance;
    const int count = dungeon != nullptr ? static_cast<int>(dungeon->floors.size()) : 0;
    // With no dungeon the count is 0, so even floor 0 is reported here and stays 0.
    if (n < 0 || n >= count)
    {
        // A damaged save or profile can name a floor the dungeon does not have.
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Floor %i is not in the dungeon: entering floor 0", n));
        n = 0;
    }

    // The pets come along: every link to them on the old floor is cut before it is unloaded.
    std::vector<LiveObject*> followers = floor->pets;
    // followers is a copy of the floor's list, so the pets can still be walked after the load has
    // changed that list.
    for (LiveObject* pet : followers)
        pet->notify_listeners();

    floor->load(n);
    // Written after the range check, so the profile gets the floor really entered: asked for floor
    // 12 of 5, it stores 0.
    if (Profile::instance != nullptr)
        Profile::instance->current_floor = n;

    if (hero == nullptr)
        return;
    Orvane::Vector2<int> at = tile != nullptr ? *tile : hero->get_tile_position();
    bool to_start = tile == nullptr && at == Orvane::Vector2<int>(-1, -1);
    // A saved position outside the floor, or in a wall, would leave the hero unplaced and the screen black, and
    // every later save would write it back: such a run could never be played again.
    if (tile == nullptr && !to_start && !floor->is_walkable(at.x, at.y, hero->get_params()))
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("The hero cannot stand on tile (%i, %i) of floor %i: placed on the "
                                                  "floor's start tile",
                                                  at.x, at.y, n));
        to_start = true;
    }
    // The start tile comes back through at, which then places the hero, the pets and the revealed
    // area alike.
    if (to_start && dungeon != nullptr)
        dungeon->find_start_tile(at, n);
    hero->tile = at;
    // A new hero has shown nothing yet: it stands in its idle picture, as the creatures a floor loads do.
    if (hero->get_sheet_name().empty())
        hero->play_action(Action_Idle);
    floor->add_character(hero, at.x, at.y);

    Orvane::AnimationManager* animations = Orvane::AnimationManager::instance;
    // Each pet's place is searched outward from the hero's tile, and the hero is already on the
    // floor by then.
    for (LiveObject* pet : followers)
    {
        const Orvane::Vector2<int> place = floor->nearest_walkable(at, at.x, at.y, pet->get_params());
        floor->add_character(pet, place.x, place.y);
        // The pet's colour is saved before its alpha goes to 0, because it is the goal of the
        // fade. A pet that was half transparent fades in to half transparent again.
        const Orvane::Color own = pet->color;
        pet->color.a = 0;
        if (animations != nullptr)
            animations->start_color_lerp(pet, own, PET_FADE_MS, false, nullptr, false);
    }

    reveal_around(at);
    state = GameScreen_Playing;
    // The turns are built from the characters on the floor, so this has to follow the hero's and
    // the pets' placing.
    if (turn_handler != nullptr)
        turn_handler->rebuild_from_floor();
    MiniMap::mark_stale();
    music_checked = false;

    // The index is tested again because n can be 0 in a dungeon without floors.
    FloorDescriptor* stored = dungeon != nullptr && n < count ? dungeon->floors[static_cast<size_t>(n)] : nullptr;
    // The banner belongs to the first visit of a floor other than 0. The flag is read here and set
    // further down, so a second visit goes straight to play.
    if (stored != nullptr && !stored->discovered && n != 0 && floor_banner != nullptr)
    {
        if (Orvane::SoundManager::instance != nullptr)
            Orvane::SoundManager::instance->pause_category(MUSIC_CATEGORY);
        set_state(GameScreen_Cutscene);
        // While the screen is in its cutscene state, the key and button handlers turn the pages of
        // this overlay.
        overlay = floor_banner;
        const std::string sentence =
            Database::instance != nullptr ? Database::instance->random_sentence(NEW_FLOOR_SENTENCES) : std::string();
        // Players count floors from 1, so n = 2 is announced as 3. Without a database the sentence
        // is empty.
        floor_banner->show_message(Orvane::string_replace_all(sentence, "%floor%", std::to_string(n + 1)), BANNER_MS);
        if (gui_scene != nullptr)
            gui_scene->add_object(floor_banner);
    }
    if (stored != nullptr)
        stored->discovered = true;

    if (!music.normal_tracks.empty())
    {
        // The last index is one less than the size: three tracks are drawn from 0 to 2.
        const int last = static_cast<int>(music.normal_tracks.size()) - 1;
        music.play(music.normal_tracks[static_cast<size_t>(Orvane::random_int(0, last))]);
        music.mode = MusicPlaylist::MODE_AMBIENT;
    }

    if (camera != nullptr)
    {
        // A camera move still running would pull the view away from the hero again, so it is
        // stopped before the position is set.
        camera->stop_move();
        camera->position = hero->position;
    }
}

void GameScreen::reset_alerts()
{
    if (Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->clear();
}

// Anchors the text at the object's top. Screen y grows downward, so the height is subtracted: an
// object shown at y 300 and 48 high gets its text at 252.
void GameScreen::show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms)
{
    if (indications == nullptr || object == nullptr)
        return;
    Orvane::Vector2<float> anchor = object->get_display_position();
    anchor.y -= object->get_height();
    indications->add(kind, object, text, anchor, duration_ms);
}

void GameScreen::show_notice(int notice)
{
    Gui_Alerts* alerts = Gui_Alerts::instance;
    switch (notice)
    {
    case NOTICE_INVENTORY_FULL:
        // In about three of ten cases the hero also remarks on it; the alert below does not depend
        // on that roll.
        if (Orvane::random_chance(HERO_REMARK_CHANCE) && hero != nullptr && Database::instance != nullptr)
            hero->say(Database::instance->random_sentence(INVENTORY_FULL_SENTENCES));
        if (alerts != nullptr)
            alerts->show_alert(translated("Inventory is full!"), Alert_Bad);
        break;
    case NOTICE_TRAP_TRIGGERED:
        if (alerts != nullptr)
            alerts->show_alert(translated("Trap triggered!"), Alert_Notice);
        break;
    case NOTICE_NO_ROOM_TO_DROP:
        if (alerts != nullptr)
            alerts->show_alert(translated("No room here to drop it."), Alert_Bad);
        break;
    default:
        break;
    }
}
} // namespace Murkhollow
