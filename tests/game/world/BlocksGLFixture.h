#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"
#include "support/GuiTestResources.h"

#include <vector>

// The art stand-ins of GuiTestResources drawn for real, with nothing of the interface: the "blocks" texture, every
// block one solid colour, the interface font cut from its white block, and a sprite batch drawing through the
// game's sprite shader with nearest filtering. The model's pictures (creatures, floating texts) are drawn here;
// GuiGLFixture adds the interface's art and input on top.
class BlocksGLFixture : public GLContextFixture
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
        GuiTestResources::add_ui_font(resources, blocks, 9, static_cast<float>(width), GuiTestResources::BLOCK);
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        resources.clear_resources();
        gfx->set_texture_filter(Orvane::TextureFilter_Linear, Orvane::TextureFilter_Linear);
        GLContextFixture::TearDown();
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
};
