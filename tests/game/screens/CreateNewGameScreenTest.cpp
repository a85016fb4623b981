// The hero creation screen driven through SDL's queue: the classes offered, choosing one by key, pad and mouse
// (and which of them sound), the difficulty button, starting a run and leaving, and the layout arithmetic.
#include "game/screens/CreateNewGameScreen.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/StatIndex.h"
#include "support/RecordingSounds.h"
#include "tests/game/gui/GuiInputFixture.h"
#include "tests/game/screens/HeroCreationArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int HERO_HP = 30;
constexpr int HERO_MANA = 8;

// The screen over a 640 x 480 window (the layout rectangle is the whole window) with the stand-ins of
// HeroCreationArt: heroes of 20 x 30 drawn five times as large. The content database knows the five heroes with 30 hit
// points and 8 mana. Sounds go to a recording sound manager.
class CreateNewGameScreenTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        HeroCreationArt::add(resources);
        for (int i = 0; i < HERO_CLASS_COUNT; ++i)
        {
            auto* entity = new EntityDefinition();
            entity->name = "hero_" + hero_class_name(i);
            database.entities.push_back(entity);
            auto* stats = new EntityStats();
            stats->name = entity->name;
            stats->stats[Stat_Hp] = HERO_HP;
            stats->stats[Stat_Mana] = HERO_MANA;
            database.entity_stats.push_back(stats);
        }

        for (const char* name : {"MainScreen", "DungeonSelectScreen"})
            screens.add_screen(new Orvane::Screen(name));
        screens.add_screen(screen = new CreateNewGameScreen());
        screens.start();
    }
    void TearDown() override
    {
        screens.clear_all();
        GuiInputFixture::TearDown();
    }

    void enter()
    {
        screens.go_to_screen("CreateNewGameScreen");
        sounds.take_started();
    }
    std::string current() const { return screens.get_current() ? screens.get_current()->get_name() : ""; }
    // The window pixel that shows a point of the screen's scenes.
    Vector2<float> on_window(const Vector2<float>& world) const
    {
        const Orvane::Camera2d* camera = screen->get_main_scene()->get_camera();
        return world - (camera->position - camera->origin);
    }
    void click_at(const Vector2<float>& world)
    {
        const Vector2<float> at = on_window(world);
        click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The sounds started since the last call, by name.
    std::vector<std::string> effects()
    {
        std::vector<std::string> names;
        for (const std::string& started : sounds.take_started())
            names.push_back(started.substr(started.find('/') + 1));
        return names;
    }
    std::string shown_difficulty() const { return screen->get_difficulty_button()->get_label()->get_text(); }
    Orvane::Color difficulty_colour() const { return screen->get_difficulty_button()->get_label()->color; }
    std::string animation_of(int hero) const
    {
        const Orvane::Sprite* sprite = screen->get_hero_sprites()[static_cast<size_t>(hero)];
        return sprite->animation != nullptr ? sprite->animation->name : "";
    }
    std::string config_text() const
    {
        std::ifstream file(ConfigManager::config_path());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Database database{Database::EMPTY};
    ConfigManager config;
    LeaderboardsAPI_File statistics;
    TestSupport::RecordingSounds sounds{
        {{"fx", {"save_slot_toggle", "general_menu_selected"}}, {"music", {"main_menu_sounds"}}}};
    GameSound game_sound;
    Orvane::ScreenManager screens;
    CreateNewGameScreen* screen = nullptr;
};

TEST_F(CreateNewGameScreenTest, OffersFourClassesUntilTheGameIsBeatenThenTheTombstepperLast)
{
    enter();
    ASSERT_EQ(screen->get_hero_sprites().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(animation_of(i), hero_class_name(i) + "_idle");

    const int32_t one = 1;
    statistics.set_stat_int("FinishNormal", &one);
    enter();
    ASSERT_EQ(screen->get_hero_sprites().size(), 5u);
    EXPECT_EQ(animation_of(4), "tombstepper_idle");
    // The row runs left to right in class order.
    EXPECT_LT(screen->get_hero_sprites()[3]->position.x, screen->get_hero_sprites()[4]->position.x);
}

TEST_F(CreateNewGameScreenTest, KeysAndPadWrapAtBothEndsSilentlyWhileAClickSounds)
{
    enter();
    const int pad_id = plug_in_pad();
    profile->gamepad_id = pad_id;
    for (int frame = 0; frame < 25; ++frame)
        pump_and_frame(); // the pad manager ignores pads for a while after a screen switch

    struct Case
    {
        const char* what;
        int from;
        std::function<void()> press;
        int expected;
    };
    const Case cases[] = {
        {"Right on the last", 3, [&] { tap_key(SDLK_RIGHT); }, 0},
        {"Left on the first", 0, [&] { tap_key(SDLK_LEFT); }, 3},
        {"Right in the middle", 1, [&] { tap_key(SDLK_RIGHT); }, 2},
        {"pad right on the last", 3, [&] { tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, 0},
        {"pad left on the first", 0, [&] { tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        screen->select_class(c.from, false);
        effects();
        c.press();
        EXPECT_EQ(screen->get_selected_class(), c.expected);
        EXPECT_TRUE(effects().empty());
    }

    // Only the chosen hero animates, and it is drawn in front of the others.
    for (int i = 0; i < 4; ++i)
    {
        const Orvane::Sprite* hero = screen->get_hero_sprites()[static_cast<size_t>(i)];
        EXPECT_EQ(hero->animation->is_enabled(), i == 3) << i;
        EXPECT_FLOAT_EQ(hero->depth, i == 3 ? 0.4f : 0.7f) << i;
    }

    click_at(screen->get_hero_sprites()[1]->position);
    EXPECT_EQ(screen->get_selected_class(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"save_slot_toggle"});
    EXPECT_EQ(screen->get_class_name_label()->get_text(), "Wizard");
    EXPECT_EQ(screen->get_description_label()->get_text(), "WIZARD_DESCRIPTION");

    // The box and the name follow the hero in 80 ms.
    animation->update(100.0f);
    EXPECT_EQ(screen->get_selection_box()->position, screen->get_hero_sprites()[1]->position);

    // Left and Right in one frame both apply, and the box ends on the hero of the last.
    push_key(SDLK_LEFT, true);
    push_key(SDLK_RIGHT, true);
    pump_and_frame();
    push_key(SDLK_LEFT, false);
    push_key(SDLK_RIGHT, false);
    pump_and_frame();
    animation->update(100.0f);
    EXPECT_EQ(screen->get_selected_class(), 1);
    EXPECT_EQ(screen->get_selection_box()->position, screen->get_hero_sprites()[1]->position);
    EXPECT_EQ(screen->get_class_name_label()->position.x, screen->get_description_label()->position.x);

    // Another pad's buttons do nothing.
    profile->gamepad_id = pad_id + 1;
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(screen->get_selected_class(), 1);
}

TEST_F(CreateNewGameScreenTest, TheLeftStickChoosesOnceAPushAndPadButtonsActOnRelease)
{
    enter();
    const int pad_id = plug_in_pad();
    profile->gamepad_id = pad_id;
    for (int frame = 0; frame < 25; ++frame)
        pump_and_frame();
    VirtualPad& pad = *pads.back();

    screen->select_class(3, false);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32000);
    for (int frame = 0; frame < 5; ++frame)
        pump_and_frame(); // held: one step only
    EXPECT_EQ(screen->get_selected_class(), 0);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump_and_frame();
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, -32000);
    pump_and_frame();
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump_and_frame();
    EXPECT_EQ(screen->get_selected_class(), 3);

    // Y cycles the difficulty on its release, not while it is held.
    const int before = screen->get_difficulty();
    pad.set_button(SDL_CONTROLLER_BUTTON_Y, true);
    pump_and_frame();
    EXPECT_EQ(screen->get_difficulty(), before);
    pad.set_button(SDL_CONTROLLER_BUTTON_Y, false);
    pump_and_frame();
    EXPECT_EQ(screen->get_difficulty(), (before + 1) % 4);
    EXPECT_TRUE(sounds.play_of("save_slot_toggle") != nullptr);

    tap_pad(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(current(), "MainScreen");
    enter();
    for (int frame = 0; frame < 25; ++frame)
        pump_and_frame();
    tap_pad(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(current(), "DungeonSelectScreen");
}

TEST_F(CreateNewGameScreenTest, InPadModeTheButtonsShowTheirPadButtons)
{
    profile->gamepad_mode = true;
    enter();
    struct Case
    {
        ImageButton* button;
        int pad_button;
        int alignment;
    };
    // Every label stands beside its glyph, the difficulty's too: its left edge right of the glyph's right edge.
    const Case cases[] = {{screen->get_select_button(), Orvane::PadButton_A, Orvane::TextAlignment_Left},
                          {screen->get_cancel_button(), Orvane::PadButton_B, Orvane::TextAlignment_Left},
                          {screen->get_difficulty_button(), Orvane::PadButton_Y, Orvane::TextAlignment_Left}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pad_button);
        auto* glyph = dynamic_cast<ImageButtonGamePadButton*>(c.button);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->bound_button, c.pad_button);
        EXPECT_TRUE(glyph->is_visible());
        EXPECT_EQ(glyph->get_label()->get_alignment(), c.alignment);
        EXPECT_GE(glyph->get_label()->get_bounds().x, glyph->get_bounds().x + glyph->get_bounds().width);
    }
    EXPECT_EQ(screen->get_select_button()->get_label()->get_text(), "Select");
}

TEST_F(CreateNewGameScreenTest, TheCompactInterfaceShrinksTheHeroesAndUsesTheWholeWindow)
{
    config.compact_gui = true;
    struct Case
    {
        int width, height;
        float drawn_hero_scale, box_scale; // the heroes' scale times the camera's zoom: whole, for sharp pixels
        Vector2<float> select_at;
        float difficulty_above_select; // how far the difficulty button sits above Select's line
    };
    const Case cases[] = {
        // A window no larger than 640 on a side takes the smallest scales (3 at the zoom of 0.7: 2 pixels).
        {640, 480, 2.0f, 0.6f, {640.0f - 20.0f, 480.0f + 30.0f}, 0.0f},
        // No 1024 x 800 centre: the buttons go by the whole window (4 at the zoom of 0.7: 3 pixels).
        {1280, 900, 3.0f, 0.7f, {1280.0f - 20.0f, 900.0f + 30.0f}, 0.0f},
        // Three buttons of 120 do not fit 300 + 10: the difficulty goes up by Select's height.
        {300, 700, 2.0f, 0.6f, {300.0f - 20.0f, 700.0f + 30.0f}, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        gfx.get_presentation()->back_buffer_width = c.width;
        gfx.get_presentation()->back_buffer_height = c.height;
        enter();
        EXPECT_FLOAT_EQ(screen->get_main_scene()->get_camera()->zoom, 0.7f);
        EXPECT_FLOAT_EQ(screen->get_hero_sprites()[0]->get_scale().x * 0.7f, c.drawn_hero_scale);
        EXPECT_FLOAT_EQ(screen->get_selection_box()->get_scale().x, c.box_scale);
        EXPECT_EQ(on_window(screen->get_select_button()->position), c.select_at);
        EXPECT_EQ(on_window(screen->get_cancel_button()->position), Vector2<float>(20.0f, c.select_at.y));
        EXPECT_FLOAT_EQ(screen->get_select_button()->position.y - screen->get_difficulty_button()->position.y,
                        c.difficulty_above_select);
        // The texts stand in the middle, whichever hero is chosen.
        EXPECT_FLOAT_EQ(on_window(screen->get_class_name_label()->position).x, c.width / 2.0f);
        // The heroes stand 50 px above the middle.
        EXPECT_FLOAT_EQ(on_window(screen->get_hero_sprites()[0]->position).y, c.height / 2.0f - 50.0f);
    }
}

TEST_F(CreateNewGameScreenTest, DifficultyOpensOnTheStoredOneAndCyclesInItsColours)
{
    config.last_difficulty = Difficulty_Hard;
    enter();
    EXPECT_EQ(shown_difficulty(), "Hard");
    EXPECT_EQ(screen->get_difficulty_button()->name, "Hard");

    struct Step
    {
        const char* name;
        Orvane::Color colour;
    };
    const Step steps[] = {
        {"Hell", Orvane::Color(255, 0, 0, 255)},       {"Easy", Orvane::Color(0, 255, 0, 255)},
        {"Normal", Orvane::Color(255, 255, 255, 255)}, {"Hard", Orvane::Color(255, 151, 2, 255)},
        {"Hell", Orvane::Color(255, 0, 0, 255)},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Any mouse button pressed over the button cycles it.
        const Vector2<float> at = on_window(screen->get_difficulty_button()->position);
        click(static_cast<int>(at.x), static_cast<int>(at.y), SDL_BUTTON_RIGHT);
        EXPECT_EQ(shown_difficulty(), step.name);
        EXPECT_EQ(difficulty_colour(), step.colour);
    }
    // The recorded sound never ends: the later cycles do not start it again over itself.
    EXPECT_EQ(effects(), std::vector<std::string>{"save_slot_toggle"});

    // A stored number outside the four shows Normal in white.
    config.last_difficulty = 7;
    enter();
    EXPECT_EQ(shown_difficulty(), "Normal");
    EXPECT_EQ(difficulty_colour(), Orvane::Color(255, 255, 255, 255));
    EXPECT_EQ(screen->get_difficulty(), Difficulty_Normal);
}

TEST_F(CreateNewGameScreenTest, EnterMakesTheHeroInTheFirstSlotAndGoesToTheDungeonSelection)
{
    config.last_difficulty = Difficulty_Hell;
    enter();
    screen->select_class(HeroClass_Assassin, false);
    tap_key(SDLK_RETURN);

    EXPECT_EQ(current(), "DungeonSelectScreen");
    EXPECT_EQ(profile->slot_name, "savefile_01");
    EXPECT_EQ(profile->dungeon_name, "mansion");
    EXPECT_EQ(profile->difficulty, Difficulty_Hell);
    EXPECT_TRUE(profile->named_by_player);
    ASSERT_NE(profile->hero, nullptr);
    EXPECT_EQ(profile->hero->hero_class, HeroClass_Assassin);
    EXPECT_EQ(profile->hero->get_label(), "assassin");
    EXPECT_EQ(profile->hero->name, "assassin");
    EXPECT_EQ(profile->hero->current_hp, HERO_HP);
    EXPECT_EQ(profile->hero->current_mana, HERO_MANA);
    EXPECT_NE(config_text().find("last_difficulty=3;"), std::string::npos) << config_text();
    EXPECT_EQ(effects(), std::vector<std::string>{"general_menu_selected"});
    EXPECT_EQ(sounds.play_of("main_menu_sounds"), nullptr);
    EXPECT_TRUE(game_sound.current_music.empty());
}

TEST_F(CreateNewGameScreenTest, TheHeroIsNamedAndTheTextsShownInTheActiveLanguage)
{
    const std::string path = temp.path() + "/test.lang";
    std::ofstream(path) << "<lines><line original=\"assassin\">meuchler</line>"
                           "<line original=\"ASSASSIN_DESCRIPTION\">Schnell und leise.</line>"
                           "<line original=\"Hard\">Schwer</line><line original=\"Select\">Los</line></lines>";
    Localization language;
    ASSERT_TRUE(language.load_translation_file(path));
    config.last_difficulty = Difficulty_Hard;
    enter();
    screen->select_class(HeroClass_Assassin, false);
    EXPECT_EQ(screen->get_class_name_label()->get_text(), "Meuchler");
    EXPECT_EQ(screen->get_description_label()->get_text(), "Schnell und leise.");
    EXPECT_EQ(screen->get_difficulty_button()->get_label()->get_text(), "Schwer");
    EXPECT_EQ(screen->get_select_button()->get_label()->get_text(), "Los");
    // A class without a line shows no name.
    screen->select_class(HeroClass_Wizard, false);
    EXPECT_EQ(screen->get_class_name_label()->get_text(), "");

    screen->select_class(HeroClass_Assassin, false);
    tap_key(SDLK_RETURN);
    ASSERT_NE(profile->hero, nullptr);
    // The hero's name is the translated class name as written, not capitalised.
    EXPECT_EQ(profile->hero->get_label(), "meuchler");
    EXPECT_EQ(profile->difficulty, Difficulty_Hard);
}

TEST_F(CreateNewGameScreenTest, TheButtonsAndEscapeStartOrLeave)
{
    struct Case
    {
        const char* what;
        std::function<void()> press;
        const char* screen_after;
    };
    const Case cases[] = {
        {"Escape", [&] { tap_key(SDLK_ESCAPE); }, "MainScreen"},
        {"Cancel clicked", [&] { click_at(screen->get_cancel_button()->position); }, "MainScreen"},
        {"Select clicked", [&] { click_at(screen->get_select_button()->position); }, "DungeonSelectScreen"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        enter();
        c.press();
        EXPECT_EQ(current(), c.screen_after);
        EXPECT_EQ(effects(), std::vector<std::string>{"general_menu_selected"});
    }

    // Escape with Enter in the same frame only leaves.
    enter();
    const Hero* before = profile->hero;
    push_key(SDLK_ESCAPE, true);
    push_key(SDLK_RETURN, true);
    pump_and_frame();
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_EQ(profile->hero, before) << "no new hero";
}

TEST_F(CreateNewGameScreenTest, ATouchWorksAsTheLeftButton)
{
    enter();
    Orvane::Touch touch;
    touch.position = on_window(screen->get_hero_sprites()[2]->position);
    std::vector<Orvane::Touch*> touches{&touch};
    screen->on_touches_began(touches);
    pump_and_frame();
    // The finger slides onto the next hero before it lifts.
    touch.position = on_window(screen->get_hero_sprites()[3]->position);
    screen->on_touches_moved(touches);
    pump_and_frame();
    screen->on_touches_ended(touches);
    pump_and_frame();
    EXPECT_EQ(screen->get_selected_class(), 3);
    EXPECT_EQ(effects(), std::vector<std::string>{"save_slot_toggle"});
}

TEST_F(CreateNewGameScreenTest, ThePointerLightsOnlyTheButtonUnderIt)
{
    enter();
    const Vector2<float> over_select = on_window(screen->get_select_button()->position);
    push_motion(static_cast<int>(over_select.x), static_cast<int>(over_select.y));
    pump_and_frame();
    EXPECT_TRUE(screen->get_select_button()->is_highlighted());
    EXPECT_FALSE(screen->get_cancel_button()->is_highlighted());
    EXPECT_FALSE(screen->get_difficulty_button()->is_highlighted());
    push_motion(5, 5);
    pump_and_frame();
    EXPECT_FALSE(screen->get_select_button()->is_highlighted());
}

TEST_F(CreateNewGameScreenTest, AWideWindowKeepsTheButtonsOnItsCentre1024By800)
{
    gfx.get_presentation()->back_buffer_width = 1920;
    gfx.get_presentation()->back_buffer_height = 1080;
    enter();
    // The area's left edge is (1920 - 1024) / 2 = 448 and its top (1080 - 800) / 2 = 140 on the window.
    EXPECT_EQ(on_window(screen->get_cancel_button()->position), Vector2<float>(448.0f + 110.0f, 140.0f + 750.0f));
    EXPECT_EQ(on_window(screen->get_select_button()->position),
              Vector2<float>(448.0f + 1024.0f - 110.0f, 140.0f + 750.0f));
    EXPECT_EQ(on_window(screen->get_difficulty_button()->position), Vector2<float>(960.0f, 890.0f));
    // The heroes stand 90 px above the window's middle, centred on it: 4 x 100 px wide with gaps of 50.
    EXPECT_EQ(on_window(screen->get_hero_sprites()[0]->position), Vector2<float>(960.0f - 225.0f, 540.0f - 90.0f));

    // A resize lays the screen out again.
    gfx.get_presentation()->back_buffer_width = 640;
    gfx.get_presentation()->back_buffer_height = 480;
    screen->on_resolution_changed(640, 480);
    EXPECT_EQ(on_window(screen->get_select_button()->position), Vector2<float>(640.0f - 110.0f, 430.0f));
}

TEST_F(CreateNewGameScreenTest, ManyHeroesOnANarrowWindowShrinkTheGapAPixelAStep)
{
    struct Case
    {
        const char* what;
        std::vector<float> widths;
        float window;
        float gap, span;
    };
    const Case cases[] = {
        {"room enough", {100, 100, 100, 100}, 1280, 50, 450},
        {"exactly 80 %", {100, 100, 100, 100}, 562.5f, 50, 450},
        // 600 -> 512 in steps of 4: 22 steps, the last one below the limit.
        {"five on 640", {100, 100, 100, 100, 100}, 640, 28, 512},
        {"the gap goes negative", {100, 100, 100, 100, 100}, 400, -20, 320},
        {"the last width does not count", {100, 400}, 150, 20, 120},
        {"one hero", {100}, 10, 50, 0},
        {"none", {}, 10, 50, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CreateNewGameScreen::HeroRow row = CreateNewGameScreen::fit_hero_row(c.widths, c.window);
        EXPECT_FLOAT_EQ(row.gap, c.gap);
        EXPECT_FLOAT_EQ(row.span, c.span);
    }

    // The screen places five heroes of 100 px on the 640 px window that way.
    const int32_t one = 1;
    statistics.set_stat_int("FinishEasy", &one);
    enter();
    const std::vector<Orvane::Sprite*>& heroes = screen->get_hero_sprites();
    ASSERT_EQ(heroes.size(), 5u);
    for (size_t i = 0; i < heroes.size(); ++i)
        EXPECT_FLOAT_EQ(on_window(heroes[i]->position).x, 320.0f - 256.0f + 128.0f * static_cast<float>(i)) << i;
}

TEST_F(CreateNewGameScreenTest, EveryEntryDrawsTheFirstClassAtRandom)
{
    std::set<int> seen;
    for (int visit = 0; visit < 40 && seen.size() < 4; ++visit)
    {
        enter();
        seen.insert(screen->get_selected_class());
        EXPECT_EQ(screen->get_selection_box()->position,
                  screen->get_hero_sprites()[static_cast<size_t>(screen->get_selected_class())]->position);
    }
    EXPECT_EQ(seen.size(), 4u);
}
} // namespace
