/*
 * Runs the closing pages of a won game as one overlay sprite that owns a list of pages and draws
 * the current one over its own veil. The constructor fills the list and shows page 0. From then on
 * show_page hides the old page and shows the new one, and an index past the end becomes a change
 * of screen. The lantern page creates its sprites and text once, places them in resize and leaves
 * their growth to the animation manager. A resize goes to the whole list, so pages not yet shown
 * are laid out too.
 */
#include "game/screens/VictorySplashScreen.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Texture.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"
#include "game/screens/DeathSplashScreen.h"
#include "game/screens/StoryEndPage2.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color VICTORY_VEIL_COLOR(52, 52, 52, 255);
// Both steps are subtracted from the page's depth, which gives veil, glow and lantern three
// distinct depths in that order: 0.5, 0.499999 and 0.499998 for a page at 0.5.
constexpr float LANTERN_FRONT_STEP = 2e-6f;
constexpr float GLOW_FRONT_STEP = 1e-6f;
constexpr float CONGRATS_SCALE = 1.5f;

// Dungeons whose story has no campfire ending.
bool ends_at_the_campfire()
{
    const Profile* profile = Profile::instance;
    // Without a profile the answer is no, and the campfire page is left out.
    return profile != nullptr && profile->dungeon_name != "custom" && profile->dungeon_name != "rothar";
}
} // namespace

VictorySplashScreen* VictorySplashScreen::instance = nullptr;
const Orvane::Color VictorySplashScreen::StoryEndPage::GLOW_COLOR(253, 255, 226, 255);

VictorySplashScreen::StoryEndPage::StoryEndPage(float depth, const Orvane::Vector2<float>& size) : Page(size)
{
    // Positions taken from this centre are provisional: the resize call further down replaces them
    // with ones based on the visible screen.
    const Orvane::Vector2<float> centre = size / 2.0f;
    lantern = new Orvane::Sprite("common_items", "lantern_of_all_light");
    // Grown from pixel art: sampled nearest, it stays sharp and takes nothing of its neighbours in the atlas.
    if (Orvane::Texture* picture = lantern->get_texture())
        picture->set_filters(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
    lantern->set_scale(LANTERN_SCALE);
    lantern->depth = depth - LANTERN_FRONT_STEP;
    lantern->position = centre;
    drawables.push_back(lantern);

    congrats_text = new Orvane::Font(ui_font_name(), ui_font_size());
    congrats_text->set_text(translated("GAME_FINISHED_CONGRATS_TXT"));
    congrats_text->set_alignment(1);
    congrats_text->position = lantern->position + Orvane::Vector2<float>(0.0f, lantern->get_height());
    congrats_text->depth = lantern->depth;
    if (!ConfigManager::compact_interface())
        congrats_text->set_scale(CONGRATS_SCALE);

    glow = new Orvane::Sprite("glow");
    glow->color = GLOW_COLOR;
    glow->set_scale(GLOW_SCALE);
    glow->depth = depth - GLOW_FRONT_STEP;
    glow->position = centre;
    Orvane::AnimationManager* animations = Orvane::AnimationManager::instance;
    // The glow swells from scale 6 to 8 over 25 seconds. Without an animation manager it simply
    // stays at 6.
    if (animations != nullptr)
        animations->start_scale_to(glow, Orvane::Vector2<float>(GLOW_SWELL_SCALE, GLOW_SWELL_SCALE), GLOW_SWELL_MS,
                                   true, false, nullptr);
    drawables.push_back(glow);

    // Writes to the lantern, the glow and the text, so the three must exist by now. It also has to
    // run while the lantern is at full scale, because the text is placed by the lantern's current
    // height.
    resize(static_cast<int>(size.x), static_cast<int>(size.y));

    // Laid out for the grown lantern; it then grows into its place.
    lantern->set_scale(1.0f);
    if (animations != nullptr)
        animations->start_scale_to(lantern, Orvane::Vector2<float>(LANTERN_SCALE, LANTERN_SCALE), LANTERN_GROW_MS,
                                   false, false, nullptr);
}

VictorySplashScreen::StoryEndPage::~StoryEndPage()
{
    // The text was never put into drawables, so the page has to release it itself.
    if (congrats_text != nullptr)
        congrats_text->release();
    congrats_text = nullptr;
}

void VictorySplashScreen::StoryEndPage::draw()
{
    Page::draw();
    congrats_text->draw();
}

void VictorySplashScreen::StoryEndPage::resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    const Orvane::Vector2<float> centre = visible.get_center();
    // Y grows downwards, so subtracting moves the lantern up.
    lantern->position = Orvane::Vector2<float>(centre.x, centre.y - LANTERN_ABOVE_CENTRE);
    glow->position = lantern->position;
    const float gap = ConfigManager::compact_interface() ? TEXT_GAP_COMPACT : TEXT_GAP;
    // With the visible centre at y 400 the lantern stands at 370; if it is 112 high, the normal
    // gap of 20 puts the text at 370 + 112 + 20 = 502.
    congrats_text->position = lantern->position + Orvane::Vector2<float>(0.0f, lantern->get_height() + gap);
    // Line breaks already in the text become spaces first, so that it is wrapped afresh for the
    // present width and keeps no breaks chosen for another one.
    congrats_text->set_text(Orvane::string_replace_all(congrats_text->get_text(), "\n", " "));
    congrats_text->refresh_layout();
    congrats_text->wrap_to_width(visible.width * TEXT_WRAP_SHARE);
}

VictorySplashScreen::VictorySplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size)
{
    instance = this;
    name = "Victory Screen";
    depth = depth_value;
    // A plain white texture shows the sprite's tint unchanged, which makes the veil exactly the
    // colour set below.
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    set_size(screen_size);
    set_scale(1.0f, 1.0f);
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    color = VICTORY_VEIL_COLOR;

    // The order of these pushes is the order of the pages. With the campfire the statistics are
    // page 2 and index 3 leaves the screen; without it they are page 1 and index 2 leaves.
    pages.push_back(new StoryEndPage(depth_value, screen_size));
    if (ends_at_the_campfire())
        pages.push_back(new StoryEndPage2(screen_size));
    pages.push_back(new StatisticsPage(depth_value, screen_size, false));
    // Set before the call so that show_page sees no change of page and does not hide a page that
    // was never shown.
    current_page = 0;
    show_page(0);
}

VictorySplashScreen::~VictorySplashScreen()
{
    if (instance == this)
        instance = nullptr;
    // A game left on the campfire page gets its clear colour back, as leaving the page would.
    if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->hide();
    for (Page* page : pages)
        delete page;
}

void VictorySplashScreen::draw()
{
    Orvane::Sprite::draw();
    if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->draw();
}

void VictorySplashScreen::show_page(int i)
{
    if (i < 0)
        return;
    // current_page keeps its value here, so the destructor still finds the last page and hides it.
    if (static_cast<size_t>(i) >= pages.size())
    {
        // Leaving the screen releases this overlay with the interface scene, after the input handler returns.
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
        return;
    }
    // Showing the current page again skips the hide but still calls show.
    if (i != current_page && current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->hide();
    current_page = i;
    pages[static_cast<size_t>(i)]->show();
}

void VictorySplashScreen::resize(int width, int height)
{
    const Orvane::Vector2<float> screen(static_cast<float>(width), static_cast<float>(height));
    set_size(screen);
    for (Page* page : pages)
    {
        // Set before the page's own resize, so that a page reading screen_size there gets the new
        // size.
        page->screen_size = screen;
        page->resize(width, height);
    }
}
} // namespace Murkhollow
