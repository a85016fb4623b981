#pragma once
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/UserServicesManager.h"
#include "game/screens/LoadGameDialog.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PressStartButtonScreen.h"
#include "game/screens/SplashScreen.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

// An application that never runs its loop: the main menu's Exit asks it to quit.
class FrontEndApplication : public Orvane::Application
{
public:
    FrontEndApplication() : Application({}) {}
    void run() override {}
};

// The front-end screens over the input hub of GuiInputFixture (640 x 480, the interface font whose glyphs advance
// 10 px), with stand-ins for their art: "main_menu" rows of 100 x 30 (block 0, hover block 1) and a 80 x 40 logo
// (block 2), and the splash picture (block 3, 200 x 100). The screens after them are plain named screens.
class FrontEndFixture : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"main_menu_selection_btn", 0, 100, 30},
                                     {"main_menu_selection_btn_hover", 1, 100, 30},
                                     {"logo_2", 2, 80, 40}});
        GuiTestResources::add_sheet(resources, "splash_screens", {{"splash_thanks", 3, 200, 100}});
        for (const char* name : {"CreateNewGameScreen", "GameScreen", "ChooseLanguageScreenName"})
            screens.add_screen(new Orvane::Screen(name));
        screens.add_screen(splash = new Murkhollow::SplashScreen());
        screens.add_screen(press_start = new Murkhollow::PressStartButtonScreen());
        screens.add_screen(main_screen = new Murkhollow::MainScreen());
        screens.start();
    }
    void TearDown() override
    {
        screens.clear_all();
        Murkhollow::LoadGameDialog::release_load_instance();
        GuiInputFixture::TearDown();
    }

    std::string current() const { return screens.get_current() ? screens.get_current()->get_name() : ""; }
    // One frame: input, then the screens' per-frame updates.
    void step(float elapsed_ms = 16.0f)
    {
        pump_and_frame(elapsed_ms);
        animation->update(elapsed_ms);
    }
    // The pad manager ignores pads for 300 ms after a screen switch lets go of every input.
    void settle_pads()
    {
        for (int frame = 0; frame < 25; ++frame)
            pump_and_frame();
    }
    // Seeds the generator so that its next random_chance(p) gives `wanted`.
    static void seed_next_chance(float p, bool wanted)
    {
        for (uint32_t seed = 1; seed < 1000; ++seed)
        {
            Orvane::random_set_seed(seed);
            if (Orvane::random_chance(p) != wanted)
                continue;
            Orvane::random_set_seed(seed);
            return;
        }
        FAIL() << "no seed gives " << wanted << " for " << p;
    }
    void write_save(const std::string& name = "savefile_01")
    {
        std::filesystem::create_directories(profile->save_folder);
        std::ofstream(profile->save_folder + "/" + name + ".save") << "not a real save";
    }

    FrontEndApplication application;
    Orvane::UserServicesManager users;
    Orvane::ScreenManager screens;
    Murkhollow::SplashScreen* splash = nullptr;
    Murkhollow::PressStartButtonScreen* press_start = nullptr;
    Murkhollow::MainScreen* main_screen = nullptr;
};
