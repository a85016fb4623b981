#include "engine/core/Screen.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"

#include <algorithm>

namespace Orvane
{
Screen::Screen(const std::string& screen_name)
{
    name = screen_name;
}

Screen::~Screen()
{
    release_scenes();
    set_enabled(false);
}

void Screen::unlink(Reference* released)
{
    auto found = std::find(scenes.begin(), scenes.end(), released);
    if (found != scenes.end())
        scenes.erase(found);
    Reference::unlink(released);
}

bool Screen::enter()
{
    set_enabled(true);
    return true;
}

void Screen::shutdown()
{
    release_scenes();
    set_enabled(false);
}

void Screen::draw()
{
    if (scenes.empty())
        return;
    begin_draw();
    // A scene may release scenes of this screen from its draw; the size check keeps the walk inside the list.
    for (size_t i = 0; i < scenes.size(); ++i)
        scenes[i]->draw(true);
    end_draw();
}

void Screen::begin_draw()
{
    if (Gfx::instance == nullptr)
        return;
    Gfx::instance->set_aspect_viewport();
    Gfx::instance->begin_2d();
}

void Screen::end_draw()
{
    if (Gfx::instance)
        Gfx::instance->end_2d();
    if (SpriteBatch::instance)
        SpriteBatch::instance->reset_groups();
}

void Screen::on_resolution_changed(int, int)
{
}

void Screen::add_scene(Scene2d* scene)
{
    if (scene == nullptr || std::find(scenes.begin(), scenes.end(), scene) != scenes.end())
        return;
    scenes.push_back(scene);
    add_listener(scene);
    // Both ways, so that a scene released elsewhere is taken off the list instead of being drawn after it is gone.
    scene->add_listener(this);
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const Scene2d* a, const Scene2d* b) { return a->layer > b->layer; });
}

void Screen::release_scenes()
{
    std::vector<Scene2d*> owned;
    owned.swap(scenes);
    for (Scene2d* scene : owned)
    {
        Reference::unlink(scene);
        scene->Reference::unlink(this);
        scene->release();
    }
}
} // namespace Orvane
