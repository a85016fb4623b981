/*
 * Keeps a layer's objects and camera and draws them as one sprite-batch group. The scene listens
 * to the camera and to each object it holds, so unlink can drop a pointer when its target is
 * released elsewhere. Drawing publishes the camera, opens the batch, optionally sorts and culls,
 * draws the objects and closes the batch.
 */
#include "engine/core/Scene2d.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object2d.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"

#include <algorithm>

namespace Orvane
{
Scene2d::Scene2d()
{
    set_defaults();
    camera = new Camera2d();
    camera->add_listener(this);
}

Scene2d::Scene2d(Camera2d* scene_camera)
{
    set_defaults();
    camera = scene_camera;
    if (camera)
        camera->add_listener(this);
}

Scene2d::~Scene2d()
{
    std::vector<Object2d*> owned;
    // Emptying the member first means an unlink arriving during a release finds nothing to erase
    // and cannot invalidate this loop.
    owned.swap(objects);
    for (Object2d* object : owned)
    {
        // The qualified call bypasses any override of unlink in the object's class and removes
        // just the listener link.
        object->Reference::unlink(this);
        object->release();
    }
    if (camera)
    {
        Camera2d* owned_camera = camera;
        camera = nullptr;
        owned_camera->Reference::unlink(this);
        owned_camera->release();
    }
}

void Scene2d::set_defaults()
{
    name = "UnknownScene2D";
}

void Scene2d::unlink(Reference* released)
{
    if (released == camera)
        camera = nullptr;
    auto found = std::find(objects.begin(), objects.end(), released);
    if (found != objects.end())
        objects.erase(found);
    Reference::unlink(released);
}

void Scene2d::add_object(Object2d* object)
{
    if (object == nullptr || std::find(objects.begin(), objects.end(), object) != objects.end())
        return;
    objects.push_back(object);
    object->add_listener(this);
}

Object2d* Scene2d::find_object(const std::string& object_name) const
{
    for (Object2d* object : objects)
    {
        if (object->name == object_name)
            return object;
    }
    return nullptr;
}

void Scene2d::remove_object(Object2d* object)
{
    auto found = std::find(objects.begin(), objects.end(), object);
    // An object that is not listed keeps its links untouched.
    if (found == objects.end())
        return;
    objects.erase(found);
    Reference::unlink(object);
    // The link was made on the object's side in add_object, so it must go too, or a later release
    // would still notify this scene.
    object->Reference::unlink(this);
}

void Scene2d::draw(bool own_batch)
{
    if (Gfx::instance)
        Gfx::instance->current_camera = camera;
    // A scene whose camera was released draws untransformed and uncut rather than not at all.
    bool batch_opened = false;
    // With own_batch off, the sprites go into whatever group the caller has open, and the camera's
    // matrix is not applied here.
    if (own_batch && SpriteBatch::instance)
    {
        Matrix transform;
        if (camera)
        {
            if (use_resolution_scale && Gfx::instance)
                transform = camera->get_scaled_view_matrix(Gfx::instance->get_resolution_scale());
            else
                transform = camera->get_view_matrix();
        }
        SpriteBatch::instance->begin_sorted(blend_mode, sort_mode, transform);
        batch_opened = true;
    }

    const size_t count = objects.size();
    // Culling needs a camera for its view rectangle, and draw_all, on by default, turns it off.
    const bool cull = !draw_all && camera != nullptr;
    Rectangle<float> view;
    if (cull)
        view = camera->get_bounds();
    if (depth_sorting)
    {
        // Larger depths come first and ties keep their order: 2, 5, 2 is drawn as 5, 2, 2. The
        // list itself is reordered, so get_objects shows the new order as well.
        std::stable_sort(objects.begin(), objects.end(),
                         [](const Object2d* a, const Object2d* b) { return a->depth > b->depth; });
    }
    // The count is taken first so that objects added while drawing wait for the next frame; the size check keeps
    // an object that releases others from its draw from walking us off the end.
    for (size_t i = 0; i < count && i < objects.size(); ++i)
    {
        Object2d* object = objects[i];
        if (!cull || rectangle_in_view(object->get_bounds(), view))
            object->draw();
    }

    if (batch_opened)
        SpriteBatch::instance->end(0.0f);
}
} // namespace Orvane
