#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "support/RecordingSounds.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The main menu's option windows over the front-end fixture (640 x 480, so window pixel (320, 240) is the main
// menu's scene origin), with their art as stand-ins, a layout file of known places, settings written to the
// temporary save folder and a recording sound manager that knows the menus' sounds.
//
// Graphics window at the origin: arrows (24 x 28) at (-100, -100) and (100, -100), the boxes (24 x 24) at
// (-100, -40) and (-100, 20), Apply (80 x 30) at (0, 100), the close button (28 x 28, shown at twice the size)
// 140 right and 190 up. Sound window at the origin: boxes at (-100, -100) and (-100, -50), sliders (200 x 10, hung
// from their left edges, knobs 10 x 20) from (-50, 0) and (-50, 60), the same close button.
class OptionsWindowsFixture : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        Orvane::SpriteSheet* sheet = resources.get_sprite_sheet("main_menu");
        const std::vector<GuiTestResources::Area> areas = {
            {"sub_menu", 4, 440, 320},           {"resolution_apply_btn", 5, 80, 30},
            {"resolution_apply_btn_hover", 6, 80, 30}, {"close_volume_btn", 7, 28, 28},
            {"close_volume_btn_over", 8, 28, 28}, {"left_arrow_inactive", 5, 24, 28},
            {"left_arrow_active", 6, 24, 28},     {"right_arrow_inactive", 5, 24, 28},
            {"right_arrow_active", 6, 24, 28},    {"check_box", 7, 24, 24},
            {"check_mark", 8, 24, 24},            {"volume_bar", 5, 200, 10},
            {"volume_btn", 6, 10, 20}};
        for (const GuiTestResources::Area& wanted : areas)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = wanted.name;
            area->texture_name = "blocks";
            area->source = Orvane::Rectangle<float>(static_cast<float>(wanted.block * GuiTestResources::BLOCK), 0.0f,
                                                    wanted.width, wanted.height);
            area->origin = wanted.name == std::string("volume_bar")
                               ? Orvane::Vector2<float>(0.0f, wanted.height / 2.0f)
                               : Orvane::Vector2<float>(wanted.width / 2.0f, wanted.height / 2.0f);
            sheet->add_area(area);
        }
        resources.set_root_folder(temp.path());
        std::filesystem::create_directories(temp / "gui");
        std::ofstream(temp / "gui/menu_positions.gui") << layout_text();
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
        config = std::make_unique<Murkhollow::ConfigManager>();
        sounds = std::make_unique<TestSupport::RecordingSounds>(std::map<std::string, std::vector<std::string>>{
            {"fx", {"checkbox_toggle", "ingame_chest_open", "general_menu_selected", "general_menu_toggle"}},
            {"music", {"main_menu_sounds"}}});
        game_sound = std::make_unique<Murkhollow::GameSound>();
    }
    void TearDown() override
    {
        FrontEndFixture::TearDown();
        game_sound.reset();
        sounds.reset();
        config.reset();
        layouts.reset();
    }

    static std::string layout_text()
    {
        return "[Main_Menu]\n"
               "GraphicOptions_Menu_Pos=0,0\n"
               "GraphicOptions_Menu_PrevRes_Pos=-100,-100\n"
               "GraphicOptions_Menu_NextRes_Pos=100,-100\n"
               "GraphicOptions_Menu_Apply_Btn_Pos=0,100\n"
               "GraphicOptions_Menu_FullScreen_Ckb_Pos=-100,-40\n"
               "GraphicOptions_Menu_DisableInBackground_Ckb_Pos=-100,20\n"
               "GraphicOptions_Menu_Resolution_Pos=-30,-95\n"
               "GraphicOptions_Menu_FullScreen_LBL=-80,-35\n"
               "GraphicOptions_Menu_DisableInBackground_LBL=-80,25\n"
               "OptionsGraphicsCloseBtn_Pos=140,-190\n"
               "OptionsSoundCheckBox_Image=check_box\n"
               "OptionsSoundCheckBox_ImageCheck=check_mark\n"
               "OptionsSoundCheckBox_Pos=-100,-100\n"
               "OptionsAmbientCheckBox_Pos=-100,-50\n"
               "OptionsSoundMusic_Pos=-50,0\n"
               "OptionsSoundFx_Pos=-50,60\n"
               "OptionsSoundCloseBtn_Pos=140,-190\n"
               "OptionsSound_SoundLBL_Pos=-80,-95\n"
               "OptionsSound_AmbientLBL_Pos=-80,-45\n"
               "OptionsSound_MusicLBL_Pos=-150,5\n"
               "OptionsSound_EffecsLBL_Pos=-150,65\n";
    }

    // The window's scene point in window pixels.
    static int px(float scene_x) { return static_cast<int>(scene_x) + 320; }
    static int py(float scene_y) { return static_cast<int>(scene_y) + 240; }

    // The window of type T that the main menu's front scene holds.
    template <typename T> T* window_in_menu() const
    {
        Orvane::Scene2d* scene = main_screen->get_front_scene();
        if (scene == nullptr)
            return nullptr;
        for (Orvane::Object2d* object : scene->get_objects())
            if (auto* found = dynamic_cast<T*>(object))
                return found;
        return nullptr;
    }

    // The settings file's "key=value;" lines; empty when there is no file.
    static std::map<std::string, std::string> stored_settings()
    {
        std::map<std::string, std::string> values;
        std::ifstream file(Murkhollow::ConfigManager::config_path());
        std::string line;
        while (std::getline(file, line))
        {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            std::string value = line.substr(equals + 1);
            if (!value.empty() && value.back() == ';')
                value.pop_back();
            values[line.substr(0, equals)] = value;
        }
        return values;
    }

    std::unique_ptr<Murkhollow::GlobalIniReader> layouts;
    std::unique_ptr<Murkhollow::ConfigManager> config;
    std::unique_ptr<TestSupport::RecordingSounds> sounds;
    std::unique_ptr<Murkhollow::GameSound> game_sound;
};
