#include "game/screens/DungeonSelectScreen.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
const Orvane::Color CARD_OPEN(255, 255, 255, 255);
const Orvane::Color CARD_LOCKED(40, 40, 40, 100);
const Orvane::Color FRAME_COLOUR(147, 157, 71, 255);
constexpr float FRAME_MARGIN = 5.0f;
constexpr float FRAME_BEHIND = 0.01f;
constexpr float CAPTION_BELOW = 10.0f;
// Reached by finishing the Rackan run; it opens the last dungeon and the custom game.
constexpr int32_t RACKAN_ACHIEVEMENT = 19;

int caption_size()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese" ? 14 : 15;
}

bool finished_in_rackan()
{
    const Achievements* achievements = Achievements::instance;
    if (achievements != nullptr)
    {
        const Achievements::Counter counter = achievements->get_counter(RACKAN_ACHIEVEMENT);
        if (counter.target > 0 && counter.current >= counter.target)
            return true;
    }
    int32_t finished = 0;
    return LeaderboardsAPI::instance != nullptr &&
           LeaderboardsAPI::instance->get_stat_int("FinishInRackan", &finished) && finished > 0;
}
} // namespace

DungeonSelectScreen::DungeonSelection::DungeonSelection(const std::string& caption, const std::string& bank,
                                                        const std::string& animation_name)
{
    play_animation(bank, animation_name, true);
    label = new Orvane::Font(ui_font_name(), caption_size());
    label->set_alignment(Orvane::TextAlignment_Center);
    label->set_text(caption);
    label->refresh_layout();
    card_frame = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        card_frame->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    card_frame->color = FRAME_COLOUR;
    card_frame->visible = false;
    card_frame->set_size(get_width() + FRAME_MARGIN, get_height() + FRAME_MARGIN);
}

DungeonSelectScreen::DungeonSelection::~DungeonSelection()
{
    label->release();
    card_frame->release();
}

void DungeonSelectScreen::DungeonSelection::set_enabled(bool value)
{
    enabled = value;
    color = value ? CARD_OPEN : CARD_LOCKED;
    label->color = color;
}

void DungeonSelectScreen::DungeonSelection::draw()
{
    card_frame->depth = depth + FRAME_BEHIND;
    card_frame->position = position;
    if (card_frame->visible)
        card_frame->draw();
    Sprite::draw();
    label->position =
        Orvane::Vector2<float>(std::ceil(position.x), std::ceil(position.y + get_height() / 2.0f + CAPTION_BELOW));
    label->draw();
}

DungeonSelectScreen::DungeonSelectScreen() : Orvane::Screen("DungeonSelectScreen")
{
}

bool DungeonSelectScreen::is_card_unlocked(const std::string& dungeon_id)
{
    if (dungeon_id == "mansion")
        return true;
    if (dungeon_id == "rackan")
        return Profile::has_beaten_game();
    if (dungeon_id == "rothar" || dungeon_id == "custom_game")
        return finished_in_rackan();
    return false;
}
} // namespace Murkhollow
