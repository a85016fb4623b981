#pragma once
// A run's head-up display without a window: GuiInputFixture's input over SDL's queue and 640 x 480 headless
// device (window pixels, no virtual resolution), its interface art plus the HUD's sheets, a layout file under the
// resource root, a silent sound device (an effect shows as its "Unable to find sound" line), the alerts, the
// settings (Space toggles the action), and a run on screen with a warrior hero at tile (4, 7).
//
// The game_menus sheet also holds the menus bar's buttons (40 x 40) and the game-pad bar's inventory icon.
// Without a bar, a frame runs the devices and the tweens only.
//
// The bar laid out on 640 x 480: ability container centred at (582.4, 422.4), weapon container at (582.4, 348.4),
// both 64 x 64; the opener (36 x 36) centred at (518.4, 422.4); the chooser's frame from (100.4, 0) to
// (500.4, 404.4), its list 372 wide from the frame's top-left, clipped from 20 pixels below it.
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/Mouse.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "support/PlatformFixture.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class HudFixture : public GuiInputFixture
{
protected:
    static constexpr float ICON = 24.0f; // the abilities' pictures, drawn at twice that

    void SetUp() override
    {
        GuiInputFixture::SetUp();
        log.add_logger(&logger);
        gfx.use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "hud",
                                    {{"hp_bkg", 0, 30, 112},
                                     {"hp_fill", 1, 30, 112},
                                     {"mana_bkg", 2, 30, 112},
                                     {"mana_fill", 3, 30, 112},
                                     {"action_bkg_unselected", 4, 64, 64}});
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"action_bkg_selected", 5, 64, 64},
                                     {"action_bkg_unselected", 4, 64, 64},
                                     {"ability_selection_opener", 6, 36, 36},
                                     {"ability_selection_opener_open", 7, 36, 36},
                                     {"shopkeeper_menu", 0, 400, 500},
                                     {"btn_abilities_menu_detailed", 1, 32, 32},
                                     {"btn_abilities_menu_compact", 2, 32, 32},
                                     {"arrow_up_scroll", 3, 16, 16},
                                     {"arrow_down_scroll", 3, 16, 16},
                                     {"scroll", 3, 12, 28},
                                     {"scroll_bar", 3, 12, 200},
                                     {"inventory_gamepad", 3, 48, 48},
                                     {"btn_inventory", 0, 40, 40},
                                     {"btn_inventory_over", 1, 40, 40},
                                     {"btn_journal", 0, 40, 40},
                                     {"btn_journal_over", 1, 40, 40},
                                     {"btn_map", 0, 40, 40},
                                     {"btn_map_over", 1, 40, 40},
                                     {"btn_main_menu", 0, 40, 40},
                                     {"btn_main_menu_over", 1, 40, 40}});
        // The menus bar's buttons hang from their top-left corners, as the game's art has them.
        for (Orvane::SpriteSheetArea* area : resources.get_sprite_sheet("game_menus")->areas)
            if (area->name.rfind("btn_", 0) == 0 && area->name.find("abilities") == std::string::npos)
                area->origin = Orvane::Vector2<float>(0.0f, 0.0f);
        GuiTestResources::add_sheet(resources, "abilities", {{"icon", 8, ICON, ICON}});
        resources.set_root_folder(temp.path());
        std::filesystem::create_directories(temp / "gui");
        std::ofstream(temp / "gui/menu_positions.gui")
            << "[Main_Bar]\nsheet=hud\nHP_Bkg=hp_bkg\nHP_Foreground=hp_fill\nMana_Bkg=mana_bkg\n"
               "Mana_Foreground=mana_fill\nActionBkgUnselected=action_bkg_unselected\nXP_Pos=0,473\n";
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
        config = std::make_unique<Murkhollow::ConfigManager>();
        sounds = std::make_unique<Orvane::SoundManager>(new TestSupport::SilentSoundDevice());
        game_sound = std::make_unique<Murkhollow::GameSound>();
        alerts = std::make_unique<Murkhollow::Gui_Alerts>(Orvane::Vector2<float>(640.0f, 100.0f), 0.16f);
        hero = new Murkhollow::Hero(Murkhollow::HeroClass_Warrior);
        hero->tile = Orvane::Vector2<int>(4, 7);
        Murkhollow::GameScreen::instance = &screen;
        screen.hero = hero;
        screen.set_state(Murkhollow::GameScreen_Playing);
    }

    void TearDown() override
    {
        bar.reset();
        manager.reset();
        Murkhollow::GameScreen::instance = nullptr;
        if (hero != nullptr)
            hero->release();
        hero = nullptr;
        for (Murkhollow::Ability* ability : abilities)
            delete ability;
        alerts.reset();
        game_sound.reset();
        sounds.reset();
        config.reset();
        layouts.reset();
        log.remove_logger(&logger);
        GuiInputFixture::TearDown();
    }

    // A spell (or attack) named and labelled `label`, with the test icon; owned by the fixture.
    template <typename Kind = Murkhollow::Spell>
    Kind* make_ability(const std::string& label, int cooldown = 3, int mana_cost = 0)
    {
        auto* ability = new Kind();
        ability->name = label;
        ability->label = label;
        ability->description = "";
        ability->sheet = "abilities";
        ability->image = "icon";
        ability->cooldown = cooldown;
        ability->mana_cost = mana_cost;
        abilities.push_back(ability);
        return ability;
    }
    // The hero learns n spells "A", "B", ... before the bar is bound.
    void learn_spells(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(hero->learn_ability(make_ability(std::string(1, static_cast<char>('A' + i)))));
    }
    // The bar over the screen, shown, registered with a new menu manager and bound to the hero.
    void make_bar()
    {
        bar.reset();
        manager = std::make_unique<Murkhollow::guiMenuManager>();
        bar = std::make_unique<Murkhollow::Main_Bar>(Orvane::Vector2<float>(0.0f, 0.0f),
                                                     Orvane::Vector2<float>(640.0f, 480.0f), 0.25f);
        bar->show(true, false);
        manager->add_menu(bar.get());
        bar->bind_hero(hero);
    }

    Murkhollow::AbilityMenu* chooser() const { return bar->ability_menu; }
    Murkhollow::AbilityTab* list() const { return bar->ability_menu->get_list(); }
    Murkhollow::Main_Bar::ActionContainer* container(int index) const
    {
        return bar->action_containers[static_cast<size_t>(index)];
    }
    std::vector<std::string> list_labels() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list()->row_count(); ++i)
            out.push_back(list()->row_at(i)->ability->get_label());
        return out;
    }

    // One frame: the devices, the frame's time for the tweens and the bar, then a drawing, which lays moved rows
    // out in the list's clip-window space as the game's frames do.
    void step(float elapsed_ms = 16.0f)
    {
        pump_and_frame(elapsed_ms);
        animation->update(elapsed_ms);
        if (bar == nullptr)
            return;
        float elapsed = elapsed_ms;
        bar->update(elapsed);
        bar->draw();
    }
    void run(float total_ms)
    {
        for (float spent = 0.0f; spent < total_ms; spent += 16.0f)
            step();
    }
    Orvane::Vector2<float> pointer() const { return Orvane::Mouse::instance->get_position(); }
    // The game screen's routing of the pointer to the menus, over real SDL events.
    void press(float x, float y)
    {
        push_motion(static_cast<int>(x), static_cast<int>(y));
        push_button(SDL_BUTTON_LEFT, true);
        step();
        manager->route_mouse_down(pointer());
    }
    void move_to(float x, float y)
    {
        const Orvane::Vector2<float> before = pointer();
        push_motion(static_cast<int>(x), static_cast<int>(y));
        step();
        manager->route_mouse_move(pointer() - before, pointer());
    }
    void release(int sdl_button = SDL_BUTTON_LEFT)
    {
        push_button(sdl_button, false);
        step();
        manager->route_mouse_up(pointer());
        step();
    }
    void click_on(float x, float y, int sdl_button = SDL_BUTTON_LEFT)
    {
        push_motion(static_cast<int>(x), static_cast<int>(y));
        push_button(sdl_button, true);
        step();
        manager->route_mouse_down(pointer());
        release(sdl_button);
    }
    void click_on(const Orvane::Object2d& object) { click_on(object.position.x, object.position.y); }
    void press_key(SDL_Keycode key)
    {
        push_key(key, true);
        step();
        manager->route_key_input();
        push_key(key, false);
        step();
    }
    void open_chooser()
    {
        click_on(*bar->selection_opener);
        run(300.0f); // the scale-in
    }
    // Where row i of the open chooser is on the screen: inside its background, `down` pixels below its top.
    Orvane::Vector2<float> row_point(int i, float down = 10.0f) const
    {
        const Orvane::Rectangle<float> background = list()->row_at(i)->get_background()->get_bounds();
        return Orvane::Vector2<float>(background.x + 20.0f, background.y + down + list()->position.y +
                                                                Murkhollow::JournalTab::clip_top_margin());
    }

    bool played(const std::string& sound) const
    {
        return logger.has("0:Unable to find sound " + sound + " in bank fx");
    }
    std::string alert_text() const { return alerts->get_text()->get_text(); }

    TestSupport::RecordingLogger logger;
    std::unique_ptr<Murkhollow::GlobalIniReader> layouts;
    std::unique_ptr<Murkhollow::ConfigManager> config;
    std::unique_ptr<Orvane::SoundManager> sounds;
    std::unique_ptr<Murkhollow::GameSound> game_sound;
    std::unique_ptr<Murkhollow::Gui_Alerts> alerts;
    std::unique_ptr<Murkhollow::guiMenuManager> manager;
    Murkhollow::GameScreen screen;
    Murkhollow::Hero* hero = nullptr; // released by TearDown unless a test released it
    std::vector<Murkhollow::Ability*> abilities;
    std::unique_ptr<Murkhollow::Main_Bar> bar;
};
