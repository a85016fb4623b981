#pragma once
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/GamePad_SDL.h"
#include "game/gui/GameDialogBox.h"
#include "game/play/Profile.h"
#include "support/GuiTestResources.h"
#include "support/RecordingGfx.h"
#include "support/TempFolder.h"
#include "support/VirtualPad.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>

#include <memory>

using TestSupport::VirtualPad;

// The input hub over SDL's queue, a headless graphics device with a 640 x 480 back buffer, the interface art of
// GuiTestResources over a fake texture, and a profile. The dialog box is released after each test.
class GuiInputFixture : public TestSupport::SdlInputHarness
{
protected:
    void SetUp() override
    {
        SdlInputHarness::SetUp();
        gfx.get_presentation()->back_buffer_width = 640;
        gfx.get_presentation()->back_buffer_height = 480;
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_interface_sheets(resources);
        GuiTestResources::add_ui_font(resources, &font_texture, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        profile = std::make_unique<Murkhollow::Profile>();
    }
    void TearDown() override
    {
        Murkhollow::GameDialogBox::release_instance();
        pads.clear();
        profile.reset();
        SdlInputHarness::TearDown();
    }

    // Plugs in a pad; returns its id.
    int plug_in_pad()
    {
        pads.push_back(std::make_unique<VirtualPad>());
        pump_and_frame();
        return static_cast<int>(pads.back()->pad()->id);
    }
    // One frame with the button down, one with it up: the release frame is the one the game's menus act on.
    void tap_pad(VirtualPad& pad, SDL_GameControllerButton button)
    {
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
    }
    void tap_key(SDL_Keycode key)
    {
        push_key(key, true);
        pump_and_frame();
        push_key(key, false);
        pump_and_frame();
    }
    void click(int x, int y, int sdl_button = SDL_BUTTON_LEFT)
    {
        push_motion(x, y);
        push_button(sdl_button, true);
        pump_and_frame();
        push_button(sdl_button, false);
        pump_and_frame();
    }

    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    RecordingGfx gfx;
    FakeTexture font_texture{GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK}; // outlives the font
    Orvane::ResourceManager resources;
    std::unique_ptr<Murkhollow::Profile> profile;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};
