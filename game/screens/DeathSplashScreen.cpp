/*
 * Builds the two pages drawn over the veil after a death and leads from them to the main menu. The
 * constructor plays the two sounds of a lost run and makes both pages, which read their sentence
 * and figures from the database and the profile at that moment. After that show_page moves
 * current_page and draw shows the page it names. A new window size goes through resize to the
 * pages, which place their content again without reading the figures anew. Both pages share the
 * helpers for the corner picture and the visible area, so the picture stands in the same place on
 * each.
 */
#include "game/screens/DeathSplashScreen.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"
#include "game/screens/PlayTimeText.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
const Orvane::Color DEATH_VEIL_COLOR(52, 52, 52, 255);
const Orvane::Color DEATH_TEXT_COLOR(255, 0, 0, 255);
constexpr float DEATH_PAGE_FRONT_STEP = 1e-5f;
constexpr float DEATH_MESSAGE_SCALE = 1.5f;
constexpr float DEATH_WRAP_SHARE = 0.9f;
constexpr float GAME_OVER_SCALE = 5.0f;
constexpr float GAME_OVER_SCALE_COMPACT = 3.0f;
constexpr float ROWS_LEFT_OF_CENTRE = 120.0f;
constexpr float ROWS_ABOVE_CENTRE = 115.0f;
constexpr float ROW_GAP = 10.0f;
constexpr float ROW_GAP_COMPACT = 5.0f;
constexpr float ROW_MARK_SPACE = 5.0f;
constexpr float GAME_OVER_MARGIN = 24.0f;

// The game-over picture of both pages, anchored at its bottom-right corner.
Orvane::Sprite* make_game_over_picture(float depth)
{
    auto* picture = new Orvane::Sprite("game_menus", "game_over");
    // With the origin at the far corner, a larger scale extends the picture up and to the left
    // instead of off the screen.
    picture->origin = picture->size;
    picture->set_scale(ConfigManager::compact_interface() ? GAME_OVER_SCALE_COMPACT : GAME_OVER_SCALE);
    picture->depth = depth - DEATH_PAGE_FRONT_STEP;
    return picture;
}

Orvane::Rectangle<float> death_visible_rectangle()
{
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    return visible;
}

// Where the game-over picture's bottom-right corner goes: a little inside the screen's corner, so that the
// gravestone and the ground it stands on are seen whole.
Orvane::Vector2<float> game_over_corner()
{
    // A visible area that ends at (1280, 720) puts the corner at (1256, 696).
    return death_visible_rectangle().bottom_right() - Orvane::Vector2<float>(GAME_OVER_MARGIN, GAME_OVER_MARGIN);
}
} // namespace

DeathSplashScreen* DeathSplashScreen::instance = nullptr;

StatisticLine::StatisticLine(const std::string& font_name, int font_size)
{
    text = new Orvane::Font(font_name, font_size);
    text->set_alignment(0);
}

StatisticLine::~StatisticLine()
{
    delete text;
}

void StatisticLine::draw()
{
    text->draw();
    Orvane::Sprite::draw();
}

StatisticsPage::StatisticsPage(float depth, const Orvane::Vector2<float>& size, bool lost) : Page(size)
{
    picture = make_game_over_picture(depth);
    // The picture is made for a won run too and only hidden, because layout_rows takes the rows'
    // depth from it.
    picture->set_visible(lost);
    drawables.push_back(picture);
    build_rows();
    picture->position = game_over_corner();
    layout_rows();
}

void StatisticsPage::resize(int width, int height)
{
    (void)width;
    (void)height;
    picture->position = game_over_corner();
    layout_rows();
}

// Makes the rows in the order in which layout_rows stacks them, each entered in rows and in one of
// the two draw lists. It must run once per page, since a second call would append the whole set
// again. Without a profile or statistics the figures are 0.
void StatisticsPage::build_rows()
{
    const Profile* profile = Profile::instance;
    const GameStatistics* statistics = profile != nullptr ? profile->statistics : nullptr;
    const bool pad_mode = profile != nullptr && profile->gamepad_mode;
    const auto add_row = [this](const std::string& value, bool late)
    {
        auto* row = new StatisticLine(ui_font_name(), ui_font_size());
        row->set_sprite("game_menus", "tiny_page");
        row->text->set_text(value);
        rows.push_back(row);
        (late ? late_drawables : drawables).push_back(row);
    };
    add_row(Orvane::format_string("%s: %i", translated("Adventure Points").c_str(),
                                  profile != nullptr ? profile->compute_adventure_points() : 0),
            false);
    // Whole minutes first, so an exact minute is never shown one short.
    add_row(Orvane::format_string("%s: %s", translated("Time played").c_str(),
                                  play_time_text(profile != nullptr ? profile->play_time : 0.0).c_str()),
            false);
    // Both ends are included and the order of the enumeration is the order of the rows. A counter
    // added between them gets a row by itself, in late_drawables if it comes at or after
    // GoldCollected.
    for (int i = GameCounter_Turns; i <= GameCounter_BossKilled; ++i)
    {
        if (i == GameCounter_MousePressed && pad_mode)
            continue;
        const float value = statistics != nullptr ? statistics->counters[i] : 0.0f;
        // Truncated, not rounded; held to the int range.
        const float held = std::isfinite(value) ? std::fmax(std::fmin(value, 2147483520.0f), -2147483520.0f) : 0.0f;
        // Converting a float outside the int range is undefined, so the cast takes the held value.
        // 12.9 shows as 12, 3e9 as 2147483520 (the largest float below 2^31), and a NaN or an
        // infinity as 0.
        add_row(Orvane::format_string("%s: %i%s", GameStatistics::counter_name(i).c_str(), static_cast<int>(held),
                                      GameStatistics::counter_unit(i).c_str()),
                i >= GameCounter_GoldCollected);
    }
    add_row(Orvane::format_string("%s: %i", translated("Monsters killed").c_str(),
                                  statistics != nullptr ? statistics->named_total() : 0),
            true);
}

void StatisticsPage::layout_rows()
{
    const Orvane::Vector2<float> centre = death_visible_rectangle().get_center();
    const float gap = ConfigManager::compact_interface() ? ROW_GAP_COMPACT : ROW_GAP;
    // One step in front of the picture, so the rows stay readable where they cross it.
    const float depth = picture->depth - DEATH_PAGE_FRONT_STEP;
    const float x = centre.x - ROWS_LEFT_OF_CENTRE;
    // In a 1280 x 720 area that starts at (0, 0) the centre is (640, 360): the texts begin at x
    // 520 and the first stands on y 245.
    float y = centre.y - ROWS_ABOVE_CENTRE;
    for (StatisticLine* row : rows)
    {
        row->text->position = Orvane::Vector2<float>(x, y);
        row->text->depth = depth;
        // A text stands on its y: the mark is centred on the line above y, beside its row's text.
        const float line_middle = y - row->text->get_line_height() / 2.0f;
        row->position = Orvane::Vector2<float>(x - (row->get_width() + ROW_MARK_SPACE),
                                               std::round(line_middle - row->get_height() / 2.0f));
        row->depth = depth;
        // The mark's height sets the distance between rows, not the text's: with a mark 16 high
        // and a gap of 10, y goes from 245 to 271. Rounding up keeps the following texts on whole
        // pixels.
        y = std::ceil(y + row->get_height() + gap);
    }
}

DeathSplashPage1::DeathSplashPage1(float depth, const Orvane::Vector2<float>& size) : Page(size)
{
    message = new Orvane::Font(ui_font_name(), ui_font_size());
    message->color = DEATH_TEXT_COLOR;
    // Drawn once, here: resize wraps the same sentence again and does not pick a new one. Without
    // a database the text is empty.
    message->set_text(Database::instance != nullptr ? Database::instance->random_sentence("DEATH_SCREEN_MESSAGE")
                                                    : std::string());
    message->set_alignment(1);
    message->depth = depth;
    message->set_scale(DEATH_MESSAGE_SCALE);
    picture = make_game_over_picture(depth);
    // Only a first position; the resize call below replaces it with the corner inside the margin.
    picture->position = size;
    drawables = {message, picture};
    resize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void DeathSplashPage1::resize(int width, int height)
{
    (void)height;
    const Orvane::Rectangle<float> visible = death_visible_rectangle();
    // Set afresh on each call, because a wrapped text is moved up from here and repeated resizing
    // would otherwise let it creep upward.
    message->position = visible.get_center();
    message->set_text(Orvane::string_replace_all(message->get_text(), "\n", " "));
    // The width compared below has to be that of the joined sentence, not of the lines of an
    // earlier wrap.
    message->refresh_layout();
    const float limit = static_cast<float>(width) * DEATH_WRAP_SHARE;
    if (message->get_width() > limit)
    {
        message->wrap_to_width(limit);
        // A wrapped block 90 high moves up by 30; a sentence that fits on one line stays where it
        // is.
        message->position.y -= message->get_height() / 3.0f;
    }
    picture->position = game_over_corner();
}

DeathSplashScreen::DeathSplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size)
{
    instance = this;
    if (GameSound::instance != nullptr)
    {
        GameSound::instance->play_effect("evil_laugh", false);
        GameSound::instance->play_effect("ingame_lost", false);
    }
    name = "DeathScreen";
    depth = depth_value;
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    set_size(screen_size);
    set_scale(1.0f, 1.0f);
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    color = DEATH_VEIL_COLOR;
    // DeathSplashPage1 puts its text at the very depth it is given, so it gets one already in
    // front of the veil. StatisticsPage can take the veil's own depth, since it steps forward
    // itself, once for the picture and twice for the rows.
    pages.push_back(new DeathSplashPage1(depth_value - 2.0f * DEATH_PAGE_FRONT_STEP, screen_size));
    pages.push_back(new StatisticsPage(depth_value, screen_size));
    show_page(0);
}

DeathSplashScreen::~DeathSplashScreen()
{
    // A newer overlay may have taken over instance by now, and its pointer must not be cleared.
    if (instance == this)
        instance = nullptr;
    // The constructor started both sounds, and they could otherwise play on after the overlay has
    // gone.
    if (Orvane::SoundManager::instance != nullptr)
    {
        Orvane::SoundManager::instance->stop_sound("evil_laugh");
        Orvane::SoundManager::instance->stop_sound("ingame_lost");
    }
    for (Page* page : pages)
        delete page;
}

void DeathSplashScreen::draw()
{
    Orvane::Sprite::draw();
    if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->draw();
}

void DeathSplashScreen::show_page(int i)
{
    if (i < 0)
        return;
    // With two pages, 0 and 1 are shown and 2 leaves for the main menu.
    if (static_cast<size_t>(i) >= pages.size())
    {
        // Leaving the screen releases this overlay with the interface scene, after the input handler returns.
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
        // current_page still names the last page, so a draw before the overlay is released has
        // something to show.
        return;
    }
    current_page = i;
}

void DeathSplashScreen::resize(int width, int height)
{
    const Orvane::Vector2<float> screen(static_cast<float>(width), static_cast<float>(height));
    set_size(screen);
    for (Page* page : pages)
    {
        page->screen_size = screen;
        page->resize(width, height);
    }
}
} // namespace Murkhollow
