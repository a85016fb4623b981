/*
 * Checks a column of status effect icons: how an icon's dark overlay follows the turns left, how
 * icons are added, freed and reused, and where they stand in the row's layouts. The first, small
 * fixture makes one icon by hand and calls the row's methods on it directly. The second, built on
 * the HUD fixture, adds icons by name from a content database and then drives browsing, hovering,
 * resizing and pad scrolling. There a test sets its configuration first, then calls make_row and
 * adds icons, because browsing refuses to start on an empty row.
 */
#include "game/gui/ActiveEffectsPool.h"

#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/SpriteBatchItem.h"
#include "game/data/Database.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/Properties_Label.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "support/PlatformFixture.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Murkhollow;

namespace
{
// Starts with one icon put straight into row.buttons, without add_effect, so the duration tests
// need no database. The stack and the icon meet through the same definition, poison: the stack
// carries the counters and the icon shows them.
class ActiveEffectsPoolTest : public TestSupport::PlatformFixture
{
protected:
    ActiveEffectsPoolTest() : hero(HeroClass_Warrior)
    {
        GameScreen::instance = &screen;
        screen.hero = &hero;
        stack.definition = &poison;
        hero.status_effects.push_back(&stack);
        button = new ActiveEffectsPool::ButtonEffect();
        button->effect = &poison;
        button->free = false;
        row.buttons.push_back(button);
    }

    ~ActiveEffectsPoolTest() override
    {
        // The hero's list points at stack, a member of this fixture and not a heap object, so the
        // pointer is taken out before the members are destroyed.
        hero.status_effects.clear();
        GameScreen::instance = nullptr;
    }

    StatusEffect poison;
    StatusEffectsStack stack;
    Hero hero;
    GameScreen screen;
    ActiveEffectsPool row{Orvane::Vector2<float>(900.0f, 40.0f)};
    ActiveEffectsPool::ButtonEffect* button = nullptr; // the row's
};

TEST_F(ActiveEffectsPoolTest, IconsCountTheTurnsLeftAndDarkenWhatHasRunOut)
{
    struct Round
    {
        std::vector<int> counters; // the hero's stack; empty: the effect is gone
        float max;
        float value; // the darkened part; the count shows max - value
    };
    // The rounds run in order on one icon, because max is the largest total seen so far: {2, 6}
    // adds up to 8 and raises it, and {4} leaves it there with 8 - 4 = 4 dark.
    const std::vector<Round> rounds = {
        {{5}, 5.0f, 0.0f},                      // freshly added: nothing run out yet
        {{3}, 5.0f, 2.0f},                      // two turns later the top 2/5 are dark
        {{2, 6}, 8.0f, 0.0f},                   // refreshed beyond the first count: the range grows
        {{4}, 8.0f, 4.0f},    {{}, 8.0f, 8.0f}, // the effect is gone: all dark, count 0 until the icon is removed
    };
    for (const Round& round : rounds)
    {
        SCOPED_TRACE(round.counters.empty() ? -1 : round.counters[0]);
        stack.counters = round.counters;
        if (round.counters.empty())
            hero.status_effects.clear();
        row.update_durations();
        EXPECT_FLOAT_EQ(button->max, round.max);
        EXPECT_FLOAT_EQ(button->value, round.value);
        EXPECT_EQ(button->largest_turns, static_cast<int>(round.max));
    }
}

TEST_F(ActiveEffectsPoolTest, APermanentEffectShowsNoOverlay)
{
    // Four turns and then one leave 4 - 1 = 3 dark, so the overlay is known to be showing before
    // the effect turns permanent. Otherwise the last check could pass on an icon that was never
    // darkened.
    stack.counters = {4};
    row.update_durations();
    stack.counters = {1};
    row.update_durations();
    ASSERT_GT(button->value, 0.0f);
    stack.permanent = true;
    row.update_durations();
    EXPECT_FLOAT_EQ(button->value, button->min);
}

TEST_F(ActiveEffectsPoolTest, EffectsAreShownOnceEachInAColumnOfAtMostNineteen)
{
    Database database{Database::EMPTY};
    std::vector<StatusEffect*> effects;
    for (int i = 0; i < 21; ++i)
    {
        auto* effect = new StatusEffect();
        effect->name = "effect_" + std::to_string(i);
        database.status_effects[effect->name] = effect;
        effects.push_back(effect);
    }
    auto* quiet = new StatusEffect();
    quiet->name = "quiet";
    quiet->show_icon = false;
    database.status_effects["quiet"] = quiet;

    row.add_effect("no_such_effect");
    row.add_effect("quiet");
    EXPECT_EQ(row.buttons.size(), 1u) << "unknown and hidden effects add nothing";

    for (const StatusEffect* effect : effects)
        row.add_effect(effect->name);
    row.add_effect("effect_3"); // already shown: refreshed in place
    // The icon made by hand and the 21 added ones make 22, so the second effect_3 made no icon.
    // The count shown stops at its limit while buttons keeps the rest.
    ASSERT_EQ(row.buttons.size(), 22u);
    EXPECT_EQ(row.shown, ActiveEffectsPool::MAX_SHOWN);
    EXPECT_EQ(row.buttons[1]->effect, effects[0]);
    EXPECT_EQ(row.buttons[1]->name, "effect_0");
    EXPECT_FLOAT_EQ(row.buttons[1]->get_width(), ActiveEffectsPool::ICON_SIZE);
    EXPECT_EQ(row.buttons[0]->position, row.position);
    EXPECT_FLOAT_EQ(row.buttons[2]->position.y - row.buttons[1]->position.y,
                    ActiveEffectsPool::ICON_SIZE + ActiveEffectsPool::SPACING);

    // The freed icon moves behind the active ones and is the one reused next.
    ActiveEffectsPool::ButtonEffect* first = row.buttons[1];
    row.remove_effect(effects[0]);
    EXPECT_TRUE(first->free);
    EXPECT_EQ(row.buttons.back(), first);
    // With effect_0 out, effect_1 takes index 1 and moves up below the icon made by hand. That
    // icon's own height is read for the expected place, since it did not come from add_effect.
    EXPECT_EQ(row.buttons[1]->effect, effects[1]);
    EXPECT_EQ(row.buttons[1]->position,
              row.position + Orvane::Vector2<float>(0.0f, row.buttons[0]->get_height() + row.spacing));
    row.add_effect("effect_0");
    EXPECT_EQ(row.buttons.size(), 22u);
    EXPECT_FALSE(first->free);
}
} // namespace

// ---- Browsing, the pop-up, the pad glyph and placement, with the HUD's devices over SDL

namespace
{
const Orvane::Color ALERT_YELLOW(250, 213, 84, 255);
constexpr float PANEL_HEIGHT = ActiveEffectsPool::ButtonEffect::PANEL_HEIGHT;
const Orvane::Vector2<float> ROW_AT(100.0f, 300.0f);

// Three effects the hero has ("a", "b", "c", 5 turns each) in a content database; a properties pop-up as the
// run's instance; the row is made by the test, after it has chosen the layout.
class ActiveEffectsRowTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        GuiTestResources::add_sheet(resources, "status", {{"icon", 8, 32, 32}});
        database = std::make_unique<Database>(Database::EMPTY);
        for (const char* effect_name : {"a", "b", "c"})
        {
            auto* effect = new StatusEffect();
            effect->name = effect_name;
            effect->label = effect_name;
            effect->sheet = "status";
            effect->image = "icon";
            database->status_effects[effect_name] = effect;
            stacks.push_back(std::make_unique<StatusEffectsStack>());
            stacks.back()->name = effect_name;
            stacks.back()->definition = effect;
            stacks.back()->counters = {5};
            hero->status_effects.push_back(stacks.back().get());
        }
        popup = std::make_unique<Properties_Label>(true, 0.13f);
    }
    // Runs against the order of SetUp: the row goes first, because its icons point at effects in
    // the database, and the base fixture goes last, because the hero is still needed here to drop
    // its pointers to the stacks.
    void TearDown() override
    {
        row.reset();
        popup.reset();
        hero->status_effects.clear();
        database.reset();
        HudFixture::TearDown();
    }

    // The mode is set before the row is built, so that the row starts in the layout the test asked
    // for. A second call replaces the row, and pointers to the old row's icons or glyph must not
    // be used after it.
    void make_row(bool gamepad, const Orvane::Vector2<float>& at = ROW_AT,
                  ActiveEffectsPool::Layout layout = ActiveEffectsPool::Layout_Hanging)
    {
        profile->gamepad_mode = gamepad;
        row = std::make_unique<ActiveEffectsPool>(at, layout);
        row->depth = 0.2f;
    }
    void add(std::initializer_list<const char*> names)
    {
        for (const char* effect_name : names)
            row->add_effect(effect_name);
    }
    // i is a place in the column, not a fixed icon: remove_effect moves the freed icon to the
    // back, so the same i can give another effect afterwards.
    ActiveEffectsPool::ButtonEffect* icon(int i) const { return row->buttons[static_cast<size_t>(i)]; }
    StatusEffect* effect(const char* effect_name) const { return database->find_status_effect(effect_name); }
    // Holds the pad inputs for `frames` frames of 16 ms, handing each frame to the row as the screen does.
    void hold(VirtualPad& pad, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame is pumped first, so that the pad's state is fresh when the row reads it.
            // While browsing with a direction held, one such frame scrolls 16 * 100 / 150, about
            // 10.67 pixels.
            pump_and_frame(16.0f);
            row->on_pad_update(pad.pad());
        }
    }
    // Where the queued items of one draw of the row stand.
    std::vector<Orvane::Vector2<float>> drawn_positions()
    {
        // The row's draw takes no batch, yet its items land in the one begun here. They are read
        // while still queued, and the batch is then reset instead of ended.
        Orvane::SpriteBatch batch;
        batch.begin();
        row->draw();
        std::vector<Orvane::Vector2<float>> out;
        const Orvane::SpriteBatchGroup* group = batch.get_current_group();
        for (int i = 0; i < group->item_count; ++i)
            out.push_back(Orvane::Vector2<float>(group->items[static_cast<size_t>(i)]->destination.x,
                                                 group->items[static_cast<size_t>(i)]->destination.y));
        batch.reset_groups();
        return out;
    }

    std::unique_ptr<Database> database;
    std::vector<std::unique_ptr<StatusEffectsStack>> stacks;
    std::unique_ptr<Properties_Label> popup;
    std::unique_ptr<ActiveEffectsPool> row;
};

// The hero carries a, b and c from SetUp, but no icon has been added to the row, and the row's
// icons are what counts: begin_browse leaves browsing off and raises an alert instead.
TEST_F(ActiveEffectsRowTest, BrowsingWithoutAnEffectSaysSoInYellow)
{
    make_row(true);
    row->begin_browse();
    EXPECT_FALSE(row->browsing);
    EXPECT_EQ(alert_text(), "NO STATUS EFFECTS ACTIVE");
    EXPECT_EQ(alerts->get_text()->color, ALERT_YELLOW);
}

TEST_F(ActiveEffectsRowTest, WhileBrowsingEachIconIsItsDescriptionPanelRaisedOverItsPlace)
{
    make_row(true);
    add({"a", "b", "c"});
    row->begin_browse();
    ASSERT_TRUE(row->browsing);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const ActiveEffectsPool::ButtonEffect* button = icon(i);
        ASSERT_TRUE(button->shows_description());
        // The column moves 20 left; each panel rises by its height less 40 from where its slot begins.
        const float slot = ROW_AT.y + static_cast<float>(i) * (PANEL_HEIGHT + ActiveEffectsPool::SPACING);
        EXPECT_EQ(button->position, Orvane::Vector2<float>(ROW_AT.x - 20.0f, slot - (PANEL_HEIGHT - 40.0f)));
        EXPECT_FLOAT_EQ(button->get_height(), PANEL_HEIGHT);
        const Properties_Label* panel = button->get_description();
        EXPECT_EQ(panel->title_font->get_text(), button->effect->get_label());
        EXPECT_EQ(panel->position, button->position) << "filled again where it ended up, and left there";
        EXPECT_TRUE(panel->is_visible());
        EXPECT_FLOAT_EQ(panel->depth, row->depth + Properties_Label::BACKGROUND_BEHIND) << "given the row's depth";
    }
    // Each panel counts with a gap of 13, and one more gap closes the column. The scrolling limit
    // is worked out from this length.
    EXPECT_FLOAT_EQ(row->total_length, 3.0f * (PANEL_HEIGHT + 13.0f) + 13.0f);

    row->end_browse();
    EXPECT_FALSE(row->browsing);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(icon(i)->shows_description());
        EXPECT_EQ(icon(i)->position, ROW_AT + Orvane::Vector2<float>(0.0f, static_cast<float>(i) * (64.0f + 13.0f)));
        EXPECT_EQ(icon(i)->overlay_size, Orvane::Vector2<float>(64.0f, 64.0f)) << "the icon's, not the panel's";
    }
}

TEST_F(ActiveEffectsRowTest, AddingOrRemovingAnEffectEndsBrowsing)
{
    make_row(true);
    add({"a", "b"});
    // Counts over the whole of buttons, freed icons included, so an icon taken out while it showed
    // its panel would still be noticed.
    const auto describing = [this]()
    {
        return std::count_if(row->buttons.begin(), row->buttons.end(),
                             [](const ActiveEffectsPool::ButtonEffect* b) { return b->shows_description(); });
    };
    row->begin_browse();
    ASSERT_EQ(describing(), 2);
    row->add_effect("c");
    EXPECT_FALSE(row->browsing);
    EXPECT_EQ(describing(), 0) << "the icons are back";

    row->begin_browse();
    row->remove_effect(effect("a"));
    EXPECT_FALSE(row->browsing);
    EXPECT_EQ(describing(), 0);
    EXPECT_EQ(icon(0)->position, ROW_AT);
}

TEST_F(ActiveEffectsRowTest, HoveringAnIconDescribesItBesideItEvenWhileTheRowIsHidden)
{
    make_row(false);
    add({"a", "b"});
    const Orvane::Vector2<float> second = icon(1)->position; // the icon's centre
    manager = std::make_unique<guiMenuManager>();
    manager->add_menu(row.get());
    row->set_visible(false);
    EXPECT_TRUE(manager->route_mouse_move(Orvane::Vector2<float>(0.0f, 0.0f), second)) << "hit though hidden";
    // Hovering fills the shared pop-up, not a panel of the icon's own. The icon's centre is (100,
    // 377), so the pop-up is asked for at (174, 323) and settles at (164, 313).
    EXPECT_EQ(popup->title_font->get_text(), effect("b")->get_label());
    // Asked for beside the icon; a panel that fits on the screen settles 10 pixels left of and above that point.
    EXPECT_EQ(popup->position, second + Orvane::Vector2<float>(64.0f + 10.0f - 10.0f, 10.0f - 64.0f - 10.0f));
    EXPECT_TRUE(popup->is_visible());

    // An icon of 64 pixels reaches 32 from its centre, so 33 to the right is just outside.
    EXPECT_FALSE(row->contains(second + Orvane::Vector2<float>(33.0f, 0.0f))) << "beside the icons";
    // The point tested next lies inside the place b had, 30 below its centre, and well clear of a,
    // which ends at y 332. Only a freed icon that still counted could be hit there.
    row->remove_effect(effect("b"));
    EXPECT_FALSE(row->contains(Orvane::Vector2<float>(second.x, second.y + 30.0f))) << "a freed icon is not hit";
}

TEST_F(ActiveEffectsRowTest, AResizeKeepsTheRowOnTheScreenAndEndsBrowsing)
{
    struct Case
    {
        bool gamepad;
        Orvane::Vector2<float> from;
        Orvane::Vector2<float> to; // on the 640 x 480 screen
    };
    // Without the pad, x is held to at most 640 - 40 = 600 and y between 0 and 480 - 40 = 440, so
    // (300, 100) stays put. With the pad, the row goes to its corner even from a place that fits.
    const Case cases[] = {
        {true, {300.0f, 100.0f}, {40.0f, 430.0f}}, // the game-pad layout's corner
        {false, {300.0f, 100.0f}, {300.0f, 100.0f}}, {false, {900.0f, 40.0f}, {600.0f, 40.0f}},
        {false, {100.0f, -20.0f}, {100.0f, 0.0f}},   {false, {100.0f, 470.0f}, {100.0f, 440.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.gamepad << " from " << c.from.x << ", " << c.from.y);
        make_row(c.gamepad, c.from);
        add({"a"});
        row->begin_browse();
        row->on_screen_resize(640, 480);
        EXPECT_EQ(row->position, c.to);
        EXPECT_FALSE(row->browsing);
        EXPECT_FLOAT_EQ(row->scroll_offset, 0.0f);
        EXPECT_EQ(icon(0)->position, c.to);
    }
}

TEST_F(ActiveEffectsRowTest, BrowseScrollingStopsAtBothEndsAndLeavesAColumnThatFits)
{
    make_row(true);
    add({"a", "b", "c"});
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    EXPECT_FALSE(row->on_pad_update(pad.pad())) << "not browsing: the pad's frame is not taken";
    row->begin_browse();
    const float first_y = icon(0)->position.y;
    // The offset runs from 0 down to this negative value, whose size is the part of the column
    // that a screen 480 pixels high cannot show.
    const float limit = -(row->total_length - 480.0f);

    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    hold(pad, 3);
    // Three frames give 3 * 16 * 100 / 150 = 32 pixels, counted negative to the right. The 100
    // frames after them would add about 1067 more, so it is the limit that stops the column.
    EXPECT_FLOAT_EQ(row->scroll_offset, -3.0f * 16.0f * 100.0f / 150.0f);
    EXPECT_FLOAT_EQ(icon(0)->position.y, first_y + row->scroll_offset) << "the column moves along its length";
    hold(pad, 100);
    EXPECT_FLOAT_EQ(row->scroll_offset, limit) << "the last panel has come onto the screen";
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);

    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    hold(pad, 3);
    EXPECT_FLOAT_EQ(row->scroll_offset, limit + 3.0f * 16.0f * 100.0f / 150.0f) << "the stick to the left";
    hold(pad, 100);
    EXPECT_FLOAT_EQ(row->scroll_offset, 0.0f);
    // With the stick centred the frame is still taken: being in browsing decides the return value,
    // not whether the column moved.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump_and_frame();
    EXPECT_TRUE(row->on_pad_update(pad.pad())) << "browsing takes the pad's frame";

    row->remove_effect(effect("b"));
    row->remove_effect(effect("c"));
    // The removals ended browsing, so it starts again with a single panel, PANEL_HEIGHT + 2 * 13
    // long. The assertion makes sure that this fits the screen, or the check at the end would
    // prove nothing.
    row->begin_browse();
    ASSERT_LT(row->total_length, 480.0f);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    hold(pad, 20);
    EXPECT_FLOAT_EQ(row->scroll_offset, 0.0f) << "a column that fits stays";
}

TEST_F(ActiveEffectsRowTest, ThePadGlyphStandsAboveTheFirstIconOnlyWithAnIconAndOutsideBrowsing)
{
    // The glyph pictures of the fixture are A's and B's.
    config->rebind_gamepad_action(GamepadAction_ShowStatusEffects, Orvane::PadButton_A);
    make_row(true);
    const ImageButtonGamePadButton* glyph = row->get_pad_glyph();
    ASSERT_NE(glyph, nullptr);
    // The glyph exists before there is an icon, so a null check cannot tell whether it shows. Its
    // position is looked for among the queued items instead.
    const auto glyph_drawn = [this, glyph]()
    {
        const std::vector<Orvane::Vector2<float>> drawn = drawn_positions();
        return std::find(drawn.begin(), drawn.end(), glyph->position) != drawn.end();
    };
    EXPECT_FALSE(glyph_drawn()) << "no icon";
    add({"a", "b"});
    EXPECT_EQ(glyph->position, icon(0)->position - Orvane::Vector2<float>(0.0f, 64.0f - glyph->origin.y));
    EXPECT_TRUE(glyph_drawn());
    row->begin_browse();
    EXPECT_FALSE(glyph_drawn());
    row->end_browse();
    EXPECT_TRUE(glyph_drawn());

    // This destroys the first row together with its glyph, so neither glyph nor glyph_drawn may be
    // used below.
    make_row(false);
    add({"a"});
    EXPECT_EQ(row->get_pad_glyph(), nullptr) << "the mouse layout has none";
}

TEST_F(ActiveEffectsRowTest, TheBrowsingLayoutStandsUpFromTheBottomLeftCornerAndStaysOnTheScreen)
{
    config->rebind_gamepad_action(GamepadAction_ShowStatusEffects, Orvane::PadButton_A);
    const Orvane::Vector2<float> corner(40.0f, 430.0f); // the game pad's place on the 640 x 480 screen
    // In this layout the row's position is the place of the lowest icon and the column grows
    // upwards, to y 430, 353 and 276.
    make_row(true, corner, ActiveEffectsPool::Layout_Browsing);
    add({"a", "b", "c"});
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(icon(i)->position, corner - Orvane::Vector2<float>(0.0f, static_cast<float>(i) * (64.0f + 13.0f)))
            << "the first icon lowest";
        EXPECT_LE(icon(i)->get_bounds().y + icon(i)->get_bounds().height, 480.0f);
    }
    const ImageButtonGamePadButton* glyph = row->get_pad_glyph();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->position, icon(2)->position - Orvane::Vector2<float>(0.0f, 64.0f - glyph->origin.y))
        << "above the top icon, clear of the column";

    row->begin_browse();
    // Slots are counted up from the corner, so they are subtracted here where the hanging row adds
    // them, while the rise of PANEL_HEIGHT - 40 is the same in both. The first panel therefore
    // ends at 430 + 40 = 470 whatever its height.
    const float slot = PANEL_HEIGHT + ActiveEffectsPool::SPACING;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(icon(i)->shows_description());
        EXPECT_EQ(icon(i)->position, Orvane::Vector2<float>(corner.x - 20.0f, corner.y - static_cast<float>(i) * slot -
                                                                                  (PANEL_HEIGHT - 40.0f)));
    }
    EXPECT_FLOAT_EQ(icon(0)->position.y + PANEL_HEIGHT, 470.0f) << "the first panel ends above the bottom edge";
    EXPECT_LT(icon(2)->position.y, 0.0f) << "the top panel starts above the screen";

    // Scrolling brings the column down until its top panel has come onto the screen, and back up to 0.
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    const float first_y = icon(0)->position.y;
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    hold(pad, 3);
    EXPECT_FLOAT_EQ(row->scroll_offset, -3.0f * 16.0f * 100.0f / 150.0f);
    // The offset keeps the sign it has in the hanging row, but here it is subtracted from the
    // place, so -32 moves the panels 32 pixels down.
    EXPECT_FLOAT_EQ(icon(0)->position.y, first_y - row->scroll_offset) << "the column moves down";
    hold(pad, 100);
    EXPECT_FLOAT_EQ(row->scroll_offset, -(row->total_length - 480.0f));
    EXPECT_GE(icon(2)->position.y, 0.0f) << "the top panel is on the screen";
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    hold(pad, 100);
    EXPECT_FLOAT_EQ(row->scroll_offset, 0.0f);
    EXPECT_FLOAT_EQ(icon(0)->position.y, first_y);

    // A resize keeps the layout: the column still stands up from the corner.
    row->on_screen_resize(640, 480);
    // The resize has also ended browsing, so the second icon stands 64 + 13 = 77 above the first
    // and not a whole panel's slot.
    EXPECT_EQ(icon(0)->position, corner);
    EXPECT_EQ(icon(1)->position, corner - Orvane::Vector2<float>(0.0f, 64.0f + 13.0f));
}

TEST_F(ActiveEffectsRowTest, TheCompactLayoutHasSmallerIconsCloserAndNoCounts)
{
    // Set before make_row, like the pad mode, so that the row is built with it. Icons of 42 with a
    // gap of 7 put the second one 49 below the first, instead of 77.
    config->compact_gui = true;
    make_row(false);
    add({"a", "b"});
    EXPECT_FLOAT_EQ(icon(0)->get_width(), 42.0f);
    EXPECT_FLOAT_EQ(icon(1)->position.y - icon(0)->position.y, 42.0f + 7.0f);
    EXPECT_FALSE(icon(0)->show_count);
    EXPECT_FALSE(icon(1)->show_count);
}
} // namespace
