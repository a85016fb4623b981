// The dungeon selection. Sections: the card, entry and layout, selection, input, drawing and shutdown.
#include "game/gui/BackBuffer.h"
#include "game/screens/DungeonSelectScreen.h"
#include "engine/core/Matrix.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/InputListening.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GameCursor.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/screens/CustomGameOptions.h"
#include "game/screens/GamepadMode.h"
#include "game/screens/IntroScreen.h"

#include <algorithm>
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

// The cards, top to bottom: the dungeon id (also the card's animation in the bank and its object name), the
// caption's text and what it shows when that text translates to nothing (the custom game's caption stays empty).
struct CardKind
{
    const char* id;
    const char* caption;
    const char* fallback;
};
// The order counts beyond the look: selected_card is an index into it, and enter does not check
// the first card for a lock. The id is also what confirm stores as the profile's dungeon name and
// what is_card_unlocked compares, so it has to change in all these places together.
const CardKind CARD_KINDS[] = {
    {"mansion", "Omphar Mansion", "Omphar"},
    {"rackan", "Rackan Mansion", "Rackan"},
    {"rothar", "Rothar Mansion", "Rothar"},
    {DungeonSelectScreen::CUSTOM_CARD, "Custom Game", ""},
};
constexpr const char* CARD_BANK = "intro";
constexpr const char* BUTTON_SHEET = "select_class";
constexpr const char* SELECT_BUTTON_IMAGE = "new_game_btn_inactive";
constexpr const char* SELECT_BUTTON_IMAGE_OVER = "new_game_btn_hover";
constexpr const char* SELECT_SOUND = "save_slot_toggle";
constexpr const char* INTRO_SCREEN = "IntroScreen";
constexpr const char* HERO_CREATION_SCREEN = "CreateNewGameScreen";
// The Rothar run's intro begins at its third page.
constexpr const char* THIRD_PAGE_DUNGEON = "rothar";
const Orvane::Color SELECT_WHITE(255, 255, 255, 255);

// Lower depth is nearer: the cursor over the custom window over the buttons over the cards (0.5).
constexpr float SELECT_CURSOR_DEPTH = 0.2f;
constexpr float WINDOW_DEPTH = 0.3f;
constexpr float SELECT_BUTTON_DEPTH = 0.4f;

constexpr float CARD_SCALE = 3.0f;
constexpr float COMPACT_CARD_SCALE = 1.5f;
constexpr float TINY_CARD_SCALE = 1.15f;
constexpr int TINY_WINDOW = 376;
constexpr float MAX_AREA_WIDTH = 1024.0f;
constexpr float MAX_AREA_HEIGHT = 800.0f;
// The column sits a little above the middle, leaving the bottom to the buttons.
constexpr float COLUMN_RAISE = 75.0f;
constexpr float CARD_SPACING = 40.0f;
constexpr float COMPACT_CARD_SPACING = 30.0f;
constexpr float BUTTON_ABOVE_BOTTOM = 50.0f;
constexpr float SELECT_BUTTON_MARGIN = 110.0f;
constexpr float COMPACT_BUTTON_BELOW_BOTTOM = 30.0f;
constexpr float SELECT_COMPACT_BUTTON_MARGIN = 70.0f;

float card_scale()
{
    if (!ConfigManager::compact_interface())
        return CARD_SCALE;
    // One short side is enough: a compact window of 375 x 800 gets 1.15, one of 376 x 800 gets
    // 1.5.
    return back_buffer_width() < TINY_WINDOW || back_buffer_height() < TINY_WINDOW ? TINY_CARD_SCALE
                                                                                   : COMPACT_CARD_SCALE;
}

Orvane::Vector2<float> centre_of_rectangle(const Orvane::Rectangle<float>& r)
{
    return Orvane::Vector2<float>(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
}

int caption_size()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese" ? 14 : 15;
}

// Asks two separate records, the achievement's counter and then the leaderboard statistic; either
// one alone is enough. With neither present the answer is false.
bool finished_in_rackan()
{
    const Achievements* achievements = Achievements::instance;
    if (achievements != nullptr)
    {
        const Achievements::Counter counter = achievements->get_counter(RACKAN_ACHIEVEMENT);
        // Without the test for a positive target, a counter with target 0 would count as reached
        // at 0.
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
    // Measured here at the scale the card is built with. enter scales the card afterwards, so
    // select_card sizes the frame again before showing it.
    card_frame->set_size(get_width() + FRAME_MARGIN, get_height() + FRAME_MARGIN);
}

DungeonSelectScreen::DungeonSelection::~DungeonSelection()
{
    // The label and the frame are never added to the scene: the card draws them and has to release
    // them itself.
    label->release();
    card_frame->release();
}

// Locks or opens the card. A locked card is still drawn and laid out, only dimmed together with
// its caption; it is the enabled flag, tested in select_card, that keeps it from being chosen.
void DungeonSelectScreen::DungeonSelection::set_enabled(bool value)
{
    enabled = value;
    color = value ? CARD_OPEN : CARD_LOCKED;
    label->color = color;
}

void DungeonSelectScreen::DungeonSelection::draw()
{
    // The frame follows the card on each draw, so moving the card is enough. The slightly greater
    // depth puts it behind the picture, where only its rim shows.
    card_frame->depth = depth + FRAME_BEHIND;
    card_frame->position = position;
    if (card_frame->visible)
        card_frame->draw();
    Sprite::draw();
    // The caption fits the card's width, shrunk when it is wider (the scale of 1 measures it whole), and stands
    // below the card's bottom edge: a text is drawn above its y, so its y is a line lower.
    label->set_scale(1.0f);
    const float caption_width = label->get_width();
    // A caption 200 wide on a card 150 wide is scaled to 0.75; one 100 wide keeps 1 and is not
    // enlarged.
    const float fit = caption_width > get_width() && caption_width > 0.0f ? get_width() / caption_width : 1.0f;
    label->set_scale(fit);
    label->position = Orvane::Vector2<float>(
        std::ceil(position.x),
        std::ceil(position.y + get_height() / 2.0f + CAPTION_BELOW + label->get_line_height() * fit));
    label->draw();
}

DungeonSelectScreen::DungeonSelectScreen() : Orvane::Screen("DungeonSelectScreen")
{
}

DungeonSelectScreen::~DungeonSelectScreen()
{
    // draw releases retired scenes as soon as it is over; this takes care of any still waiting
    // when the screen itself goes.
    release_retired_scenes();
}

// An id it does not know counts as locked, so a new card needs its own rule here. enter asks once
// for each card after the first, so a card does not open while the screen is showing.
bool DungeonSelectScreen::is_card_unlocked(const std::string& dungeon_id)
{
    if (dungeon_id == "mansion")
        return true;
    if (dungeon_id == "rackan")
        return Profile::has_beaten_game();
    if (dungeon_id == "rothar" || dungeon_id == CUSTOM_CARD)
        return finished_in_rackan();
    return false;
}

// Counts the new game and, if there is a hero, its class as well: a warrior adds to
// "ChooseWarrior". confirm calls it for the ordinary dungeons only, as it returns before this for
// the custom card.
void DungeonSelectScreen::count_new_game()
{
    LeaderboardsAPI::count_statistic(GameStatistics::key_of(0));
    const Profile* profile = Profile::instance;
    if (profile != nullptr && profile->hero != nullptr)
        LeaderboardsAPI::count_statistic("Choose" +
                                         Orvane::capitalize_first(hero_class_name(profile->hero->hero_class)));
}

// Entry and layout

bool DungeonSelectScreen::enter()
{
    release_retired_scenes();
    scene = new Orvane::Scene2d();
    Orvane::Camera2d* camera = scene->get_camera();
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    Orvane::Vector2<float> size(static_cast<float>(back_buffer_width()), static_cast<float>(back_buffer_height()));
    if (gfx != nullptr && gfx->use_virtual_resolution)
        size = Orvane::Vector2<float>(static_cast<float>(gfx->virtual_width), static_cast<float>(gfx->virtual_height));
    camera->set_size(size);
    camera->origin = camera->get_scaled_size() * 0.5f;
    add_scene(scene);

    // The cursor listens to the mouse before the screen does: a release that leaves the screen deletes the cursor,
    // whose own call has come by then.
    cursor = new GameCursor();
    cursor->depth = SELECT_CURSOR_DEPTH;
    cursor->position = mouse_world_position();
    scene->add_object(cursor);
    set_enabled(true);

    const float scale = card_scale();
    // The scene holds the cards, the buttons, the cursor and the window from add_object on. The
    // members only point at them, which is why shutdown can simply drop the pointers.
    cards.clear();
    for (const CardKind& kind : CARD_KINDS)
    {
        std::string caption = translated(kind.caption);
        if (caption.empty())
            caption = kind.fallback;
        auto* card = new DungeonSelection(caption, CARD_BANK, kind.id);
        card->set_scale(scale);
        card->name = kind.id;
        // The list is still empty for the first card, so that one is not checked. The selection of
        // card 0 at the end of enter relies on it being open.
        if (!cards.empty())
            card->set_enabled(is_card_unlocked(kind.id));
        cards.push_back(card);
        scene->add_object(card);
    }

    start_button = make_button("Start", Orvane::PadButton_A);
    back_button = make_button("Back", Orvane::PadButton_B);

    custom_options = new CustomGameOptions(centre_of_rectangle(camera->get_bounds()));
    custom_options->set_depth(WINDOW_DEPTH);
    custom_options->set_visible(false);
    scene->add_object(custom_options);

    // Places everything made above. It uses both buttons and the window without a null check, so
    // it cannot run before they exist.
    on_resolution_changed(back_buffer_width(), back_buffer_height());
    selected_card = 0;
    select_card(0);
    // The screen starts to listen only now, when all that its input handlers touch has been built
    // and placed.
    if (Orvane::Keyboard::instance != nullptr)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::GamePadManager::instance != nullptr)
        Orvane::GamePadManager::instance->add_listener(this);
    return Screen::enter();
}

// Chooses the kind of button at the moment it is made: the glyph of the pad button with its text
// at the left, or a picture button with centred text. enter makes both buttons, so a change of
// input mode shows only the next time the screen is entered.
ImageButton* DungeonSelectScreen::make_button(const std::string& text, int pad_button)
{
    ImageButton* button = nullptr;
    if (gamepad_mode_on())
    {
        auto* pad_glyph = new ImageButtonGamePadButton();
        pad_glyph->bind_button(pad_button, false);
        button = pad_glyph;
    }
    else
    {
        button = new ImageButton(BUTTON_SHEET, SELECT_BUTTON_IMAGE, SELECT_BUTTON_IMAGE_OVER);
    }
    button->set_label(translated(text), ui_font_name(), ui_font_size(), SELECT_WHITE, 1.0f,
                      gamepad_mode_on() ? Orvane::TextAlignment_Left : Orvane::TextAlignment_Center);
    button->set_scale(1.0f);
    scene->add_object(button);
    return button;
}

void DungeonSelectScreen::on_resolution_changed(int width, int height)
{
    // Outside enter and shutdown there is no scene, and then nothing to place.
    if (scene == nullptr)
        return;
    Orvane::Camera2d* camera = scene->get_camera();
    // The zoom is settled first, because the scaled size, and with it the origin, depends on it.
    if (!ConfigManager::compact_interface())
        camera->zoom = 1.0f;
    camera->set_size(static_cast<float>(width), static_cast<float>(height));
    camera->origin = camera->get_scaled_size() * 0.5f;

    Orvane::Rectangle<float> r;
    visible_screen_rectangle(&r, 1.0f);
    // The camera's origin is half its scaled size, so world coordinates count from the middle of
    // the view. In a window 1280 wide at zoom 1, a left edge of 0 becomes -640.
    r.x -= camera->origin.x;
    r.y -= camera->origin.y;
    // Taken before the area is cut down; the cuts below are the same on both sides, so the middle
    // stays valid.
    const Orvane::Vector2<float> c = centre_of_rectangle(r);
    if (!ConfigManager::compact_interface())
    {
        // The layout is made for 1024 x 800 at most: a larger window keeps it in the middle.
        if (r.width > MAX_AREA_WIDTH)
        {
            // At a width of 1920 the left edge moves in by 448 and 1024 remain.
            r.x += (r.width - MAX_AREA_WIDTH) / 2.0f;
            r.width = MAX_AREA_WIDTH;
        }
        if (r.height > MAX_AREA_HEIGHT)
        {
            r.y += (r.height - MAX_AREA_HEIGHT) / 2.0f;
            r.height = MAX_AREA_HEIGHT;
        }
    }

    if (!cards.empty())
    {
        const float n = static_cast<float>(cards.size());
        const float first_height = cards.front()->get_height();
        // Only a compact window wider than it is high moves the cards closer together; an upright
        // one keeps the full spacing.
        const float spacing =
            ConfigManager::compact_interface() && width > height ? COMPACT_CARD_SPACING : CARD_SPACING;
        // The y of the first card. With four cards 100 high, an origin.y of 50 and c.y at 0 it is
        // -75 - 217.5 + 200 = -92.5, drawn at -93. The next is 100 + 40 lower, at 47.5, drawn at
        // 47: only the position is rounded down, so the rounding does not add up along the column.
        float y = c.y - COLUMN_RAISE - (n * first_height + 39.0f - n) / 2.0f + n * cards.front()->origin.y;
        for (DungeonSelection* card : cards)
        {
            card->position = Orvane::Vector2<float>(std::floor(c.x), std::floor(y));
            y += card->get_height() + spacing;
        }
    }

    const float bottom = r.y + r.height;
    float button_y = bottom - BUTTON_ABOVE_BOTTOM;
    float margin = SELECT_BUTTON_MARGIN;
    if (ConfigManager::compact_interface())
    {
        // Begins below the edge and climbs from there: with a button 40 high the loop stops at 20
        // above the bottom.
        button_y = bottom + COMPACT_BUTTON_BELOW_BOTTOM;
        margin = SELECT_COMPACT_BUTTON_MARGIN;
        // Whole pixels up until the Start button's lower half is inside the area.
        while (button_y + start_button->get_height() / 2.0f > bottom)
            button_y -= 1.0f;
    }
    // Both buttons are measured from the area after its cut, so in a very wide window they stay
    // near the cards instead of moving out to the window's edges.
    start_button->set_button_position(Orvane::Vector2<float>(r.x + r.width - margin, button_y));
    start_button->set_button_depth(SELECT_BUTTON_DEPTH);
    back_button->set_button_position(Orvane::Vector2<float>(r.x + margin, button_y));
    back_button->set_button_depth(SELECT_BUTTON_DEPTH);
    custom_options->on_screen_resize(width, height);
}

// Selection

void DungeonSelectScreen::select_card(int index)
{
    if (cards.empty())
        return;
    // The selection stops at both ends and does not wrap. Up on card 0 asks for -1, which becomes
    // 0, so the same card is selected again and the sound plays.
    index = std::clamp(index, 0, static_cast<int>(cards.size()) - 1);
    // A locked card leaves the selection as it was and is not skipped: with card 1 locked, Down on
    // card 0 stays there.
    if (!cards[static_cast<size_t>(index)]->enabled)
        return;
    selected_card = index;
    // All cards are set in one pass, so exactly one is highlighted afterwards. confirm looks for
    // that flag, and the frame shows the same choice to the player.
    for (size_t i = 0; i < cards.size(); ++i)
    {
        DungeonSelection* card = cards[i];
        card->highlighted = static_cast<int>(i) == index;
        card->card_frame->visible = card->highlighted;
        card->card_frame->set_size(card->get_width() + FRAME_MARGIN, card->get_height() + FRAME_MARGIN);
    }
    GameSound::play(SELECT_SOUND);
}

void DungeonSelectScreen::confirm()
{
    const auto chosen =
        std::find_if(cards.begin(), cards.end(), [](const DungeonSelection* card) { return card->highlighted; });
    if (chosen == cards.end())
        return;
    // A copy, not a reference: the name is compared once more after go_to_screen, when the card
    // may be gone.
    const std::string dungeon = (*chosen)->name;
    if (dungeon == CUSTOM_CARD)
    {
        // The custom game starts from its window.
        custom_options->set_visible(true);
        // While the window is open follow_pointer no longer updates the buttons, so a highlight
        // left on would stay.
        start_button->set_highlighted(false);
        return;
    }
    if (Profile::instance != nullptr)
        Profile::instance->dungeon_name = dungeon;
    count_new_game();
    // The mansion, for example, is counted as "ChooseMansion".
    LeaderboardsAPI::count_statistic("Choose" + Orvane::capitalize_first(dungeon));

    Orvane::ScreenManager* screens = Orvane::ScreenManager::instance;
    if (screens == nullptr)
        return;
    // This screen is shut down from here on: nothing of it may be touched.
    screens->go_to_screen(INTRO_SCREEN);
    // Only locals are used here, as this screen has already been left. If the change did not lead
    // to the intro, the cast gives null and no page is turned; pages count from 0, so 2 is the
    // third.
    if (dungeon == THIRD_PAGE_DUNGEON)
    {
        // The Rothar run's story is told by its building alone.
        if (auto* intro = dynamic_cast<IntroScreen*>(screens->get_current()))
            intro->show_page(2);
    }
}

void DungeonSelectScreen::go_back()
{
    if (Orvane::ScreenManager::instance != nullptr)
        Orvane::ScreenManager::instance->go_to_screen(HERO_CREATION_SCREEN);
}

// Input

bool DungeonSelectScreen::custom_window_open() const
{
    // The key, pointer and pad handlers ask this before they touch cards or buttons, so an open
    // window gets the input alone. It is false as well before enter and after shutdown, when there
    // is no window.
    return custom_options != nullptr && custom_options->visible;
}

Orvane::Vector2<float> DungeonSelectScreen::mouse_world_position() const
{
    const Orvane::Vector2<float> pointer =
        Orvane::Mouse::instance ? Orvane::Mouse::instance->get_position() : Orvane::Vector2<float>(0.0f, 0.0f);
    if (scene == nullptr)
        return pointer;
    // The mouse reports screen pixels, while cards and buttons stand in world coordinates. The
    // inverse view matrix leads from one to the other; without it, hits would be off by the
    // camera's origin, half a screen.
    return Orvane::Vector2<float>::transform(pointer, scene->get_camera()->get_view_matrix().invert());
}

void DungeonSelectScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (keys == nullptr || scene == nullptr)
        return;
    if (custom_window_open())
    {
        // With the window open Escape closes just the window; the next one leaves the screen.
        if (keys->is_key_just_pressed(Orvane::KeyCode_Escape))
            custom_options->set_visible(false);
        else
            custom_options->on_key_input();
        return;
    }
    if (keys->is_key_just_pressed(Orvane::KeyCode_Escape))
        go_back();
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Enter))
        confirm();
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Up))
        select_card(selected_card - 1);
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Down))
        select_card(selected_card + 1);
}

void DungeonSelectScreen::follow_pointer()
{
    if (scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    cursor->position = at;
    if (custom_window_open())
    {
        // The window goes by the position; no movement is worked out here, so it is given as zero.
        custom_options->on_mouse_move(Orvane::Vector2<float>(0.0f, 0.0f), at);
        return;
    }
    // Only the buttons react to hovering. A card changes when it is clicked.
    start_button->set_highlighted(start_button->contains(at));
    back_button->set_highlighted(back_button->contains(at));
}

void DungeonSelectScreen::on_mouse_moved()
{
    follow_pointer();
}

void DungeonSelectScreen::on_mouse_pressed()
{
    // A press just refreshes the cursor and the highlights; the action comes with the release.
    follow_pointer();
}

void DungeonSelectScreen::on_mouse_released()
{
    if (scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    if (custom_window_open())
    {
        custom_options->on_mouse_up(at);
        return;
    }
    for (size_t i = 0; i < cards.size(); ++i)
    {
        if (cards[i]->contains(at))
        {
            select_card(static_cast<int>(i));
            break;
        }
    }
    if (cards[static_cast<size_t>(selected_card)]->name == CUSTOM_CARD)
    {
        custom_options->set_visible(true);
        start_button->set_highlighted(false);
    }
    // This comes last because either call can leave the screen, and shutdown empties the card list
    // and the pointers used above.
    if (start_button->contains(at))
        confirm();
    else if (back_button->contains(at))
        go_back();
}

void DungeonSelectScreen::on_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr || scene == nullptr)
        return;
    // Only the profile's own pad is heard; without a profile each pad is.
    if (Profile::instance != nullptr && pad->id != Profile::instance->gamepad_id)
        return;
    if (custom_window_open())
    {
        custom_options->on_pad_button_pressed(pad);
        return;
    }
    // The tests form one chain, so a call moves the selection by one card at most, even with D-pad
    // and stick used together.
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        select_card(selected_card - 1);
    else if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        select_card(selected_card + 1);
    else if (pad->is_button_just_released(Orvane::PadButton_A))
        confirm();
    else if (pad->is_button_just_released(Orvane::PadButton_B))
        go_back();
}

// Drawing and shutdown

void DungeonSelectScreen::draw()
{
    // The custom window counts its waiting message in draws and then changes the screen, so
    // shutdown can run inside Screen::draw. The flag tells it to set the scenes aside, and they
    // are released as soon as the drawing is over.
    drawing = true;
    Screen::draw();
    drawing = false;
    release_retired_scenes();
}

void DungeonSelectScreen::release_retired_scenes()
{
    std::vector<Orvane::Scene2d*> retired;
    // The list is swapped out first, so it is already empty if a release leads back here, and no
    // scene is released twice.
    retired.swap(retired_scenes);
    for (Orvane::Scene2d* old : retired)
        old->release();
}

void DungeonSelectScreen::shutdown()
{
    // The objects belong to the scene; dropping the pointers first leaves none behind to an object
    // that goes with it.
    cards.clear();
    cursor = nullptr;
    start_button = back_button = nullptr;
    custom_options = nullptr;
    set_enabled(false);
    // Undoes the add_listener calls of enter, so that the devices do not go on calling a screen
    // that has been left.
    Orvane::stop_listening_to_input(this);
    if (GameSound::instance != nullptr)
        GameSound::instance->stop_music();
    if (drawing)
    {
        // The scene is walking its objects right now; it goes once the draw is over.
        for (Orvane::Scene2d* owned : scenes)
        {
            // The screen and the scene are unlinked from each other by hand, and from then on
            // retired_scenes alone keeps track of the scene until it is released.
            Orvane::Reference::unlink(owned);
            owned->Orvane::Reference::unlink(this);
            retired_scenes.push_back(owned);
        }
        // Emptied before Screen::shutdown runs, so that it finds none of the scenes still being
        // drawn.
        scenes.clear();
    }
    // The input handlers and on_resolution_changed test this pointer, so a call that still arrives
    // after this does nothing.
    scene = nullptr;
    Screen::shutdown();
}
} // namespace Murkhollow
