#pragma once
#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump_SDL.h"
#include "engine/input/Mouse.h"
#include "game/gui/GameDialogBox.h"
#include "support/GLContextFixture.h"
#include "tests/game/gui/GuiTestResources.h"

#include <SDL.h>

#include <memory>
#include <utility>
#include <vector>

// The interface art of GuiTestResources drawn for real: every block of the "blocks" texture is one solid colour,
// the input hub is fed from SDL's queue, and the dialog box is released after each test.
class GuiGLFixture : public GLContextFixture
{
protected:
    static constexpr int BLOCK_COUNT = 10;
    // Colours of blocks 0 to 9 (frame, marker, cursor, cursor_attack, cursor_click, glyph, pressed glyph, close,
    // close_over, text).
    static uint32_t block_color(int block)
    {
        const int colors[BLOCK_COUNT][3] = {{0, 0, 200},     {0, 200, 0},    {200, 200, 0}, {200, 0, 200},
                                            {0, 200, 200},   {200, 100, 0},  {100, 0, 200}, {220, 0, 0},
                                            {120, 120, 120}, {255, 255, 255}};
        return rgba(colors[block][0], colors[block][1], colors[block][2]);
    }

    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        // SDL drops pad events while none of the program's windows has the focus, and the GL tests running beside
        // this one open windows of their own on the same X server.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        gfx->set_texture_filter(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));

        const int width = GuiTestResources::BLOCK * BLOCK_COUNT;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * GuiTestResources::BLOCK * 4);
        for (int y = 0; y < GuiTestResources::BLOCK; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t c = block_color(x / GuiTestResources::BLOCK);
                uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<uint8_t>(c >> 24);
                p[1] = static_cast<uint8_t>(c >> 16);
                p[2] = static_cast<uint8_t>(c >> 8);
                p[3] = 255;
            }
        Orvane::Texture2D* blocks = gfx->create_texture();
        blocks->create(width, GuiTestResources::BLOCK, true);
        blocks->update_pixels(pixels.data(), width, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_interface_sheets(resources);
        GuiTestResources::add_ui_font(resources, blocks, 9, static_cast<float>(width), GuiTestResources::BLOCK);

        animation = std::make_unique<Orvane::AnimationManager>();
        input = std::make_unique<Orvane::Input>();
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        Murkhollow::GameDialogBox::release_instance();
        input.reset();
        animation.reset();
        resources.clear_resources();
        gfx->set_texture_filter(Orvane::TextureFilter_Linear, Orvane::TextureFilter_Linear);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GLContextFixture::TearDown();
    }

    void pump_and_frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            pump_events.handle_event(event);
        pump_events.flush();
        animation->elapsed_ms = 16.0f;
        input->update();
    }
    // Moves the SDL pointer to (x, y) and gives the mouse's position before and after the move. Only such moves reach
    // the tests: GLContextFixture drops the X server's own pointer events.
    std::pair<Orvane::Vector2<float>, Orvane::Vector2<float>> move_sdl_pointer(int x, int y)
    {
        pump_and_frame();
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        const Orvane::Vector2<float> before = Orvane::Mouse::instance->get_position();
        pump_and_frame();
        return {before, Orvane::Mouse::instance->get_position()};
    }
    void push_key(SDL_Keycode key, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    void push_button(int sdl_button, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(sdl_button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    // Clears, then draws `object` through the batch.
    template <typename T>
    void draw_alone(T& object)
    {
        gfx->clear(3);
        batch.begin();
        object.draw();
        batch.end();
    }

    // How many pixels of the rectangle (x, y, w, h) are near the colour.
    static int count_color(int x, int y, int w, int h, uint32_t color)
    {
        int found = 0;
        for (uint32_t pixel : read_pixels(x, y, w, h))
            if (pixel_near(pixel, color, 8))
                ++found;
        return found;
    }

    Orvane::ResourceManager resources;
    Orvane::SpriteBatch batch;
    std::unique_ptr<Orvane::AnimationManager> animation;
    std::unique_ptr<Orvane::Input> input;
    Orvane::InputPump_SDL pump_events;
};
