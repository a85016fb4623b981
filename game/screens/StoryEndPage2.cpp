/*
 * Plays the campfire talk after a win through a camera of its own. Each call of next_line picks
 * one of two fixed scripts by the dungeon and hands it to the base page's run_script. The camera
 * is made before anything is laid out, since resize and the batched path of draw use it unchecked.
 * Drawing borrows the shared sprite batch, which has to come in begun and is handed back begun.
 */
#include "game/screens/StoryEndPage2.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/ConfigManager.h"
#include "game/gui/DialogStory.h"

namespace Murkhollow
{
VictorySplashScreen::StoryEndPage2::StoryEndPage2(const Orvane::Vector2<float>& size) : CampfirePage(size, -1)
{
    camera = new Orvane::Camera2d();
    camera->zoom = ConfigManager::compact_interface() ? COMPACT_ZOOM : 1.0f;
    drawables.push_back(balloon);
    drawables.push_back(spare_balloon);
    // Comes after the camera is made, because resize dereferences it. Without a graphics object
    // the camera keeps its default size until resize is called.
    if (Orvane::Gfx::instance != nullptr)
        resize(Orvane::Gfx::instance->get_back_buffer_width(), Orvane::Gfx::instance->get_back_buffer_height());
}

VictorySplashScreen::StoryEndPage2::~StoryEndPage2()
{
    if (camera != nullptr)
        camera->release();
    camera = nullptr;
}

const CampfirePage::Script& VictorySplashScreen::StoryEndPage2::rackan_script()
{
    // Built once, on the first call, so the returned reference stays good from one line to the
    // next. Only the last entry names a step, which puts the walk-off after all the talk.
    static const Script script{{
        {"", 3, 500.0f},
        {"WE DID IT AGAIN", 3, 2500.0f},
        {"NO, I DID IT", 2, 2300.0f},
        {"SURE TAKE ALL THE CREDIT", 0, 2000.0f},
        {"ON TO THE NEXT MISSION", 2, 3000.0f},
        {"I'm starving", 1, 3000.0f},
        {"", 1, 13000.0f},
        {"WHERE TO?", 2, 2000.0f},
        {"Let's search another mansion", 0, 3000.0f},
        {"Shall we begin?", 2, 3000.0f},
        {"", 1, 10.0f, Step_AllWalkOff},
    }};
    return script;
}

const CampfirePage::Script& VictorySplashScreen::StoryEndPage2::omphar_script()
{
    // The trailing true sets a second field of Script that rackan_script leaves at its default.
    static const Script script{{
                                   {"", 3, 500.0f},
                                   {"That's it?", 3, 2500.0f},
                                   {"Yes, I won", 2, 2300.0f},
                                   {"Let's go home", 0, 2000.0f},
                                   {"I guess", 2, 3000.0f},
                                   {"I'm starving", 1, 3000.0f},
                                   {"", 1, 13000.0f},
                                   {"So, are we going?", 2, 3000.0f},
                                   {"How much wood does a woodch..", 1, 900.0f},
                                   {"Enough with that", 3, 1500.0f},
                                   {"Let's search another mansion", 0, 3000.0f},
                                   {"Shall we begin?", 2, 3000.0f},
                                   {"", 1, 10.0f, Step_AllWalkOff},
                               },
                               true};
    return script;
}

void VictorySplashScreen::StoryEndPage2::next_line()
{
    if (rackan_dungeon())
        next_line_rackan();
    else
        next_line_omphar();
}

void VictorySplashScreen::StoryEndPage2::next_line_rackan()
{
    run_script(rackan_script());
}

void VictorySplashScreen::StoryEndPage2::next_line_omphar()
{
    run_script(omphar_script());
}

void VictorySplashScreen::StoryEndPage2::resize(int width, int height)
{
    camera->zoom = ConfigManager::compact_interface() ? COMPACT_ZOOM : 1.0f;
    camera->set_size(static_cast<float>(width), static_cast<float>(height));
    // Taken from the scaled size, so it has to follow the new zoom and size.
    camera->origin = camera->get_scaled_size() / 2.0f;
}

void VictorySplashScreen::StoryEndPage2::draw()
{
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (batch == nullptr)
    {
        Page::draw();
        return;
    }
    // The view matrix is given at begin, so the caller's batch is closed before one with the
    // page's camera can start.
    batch->end(0.0f);
    batch->begin_sorted(Orvane::BlendMode_Alpha, 1, camera->get_view_matrix());
    Page::draw();
    batch->end(0.0f);
    Orvane::Camera2d* current = gfx != nullptr ? gfx->current_camera : nullptr;
    // Leaves the batch open for the caller, with alpha blending whatever it used before. Without a
    // graphics object or a current camera the view is a default matrix.
    batch->begin_sorted(Orvane::BlendMode_Alpha, 1, current != nullptr ? current->get_view_matrix() : Orvane::Matrix());
}
} // namespace Murkhollow
