#pragma once
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace Orvane
{
class Camera2d;
class Object2d;

// A layer of a screen: 2D objects seen through one camera and drawn, in list order, into one sprite-batch group.
// The scene owns its objects and its camera (also one handed to the constructor) and releases them when it goes.
// An object released by someone else leaves the list by itself.
class Scene2d : public Scene
{
public:
    Scene2d();
    explicit Scene2d(Camera2d* scene_camera);
    ~Scene2d() override;

    // Forgets the camera or an object that was released.
    void unlink(Reference* released) override;
    // own_batch: the scene opens and closes its own sprite-batch group with the camera's matrix.
    virtual void draw(bool own_batch);

    // An object already in the list is ignored.
    void add_object(Object2d* object);
    // The first object of exactly that name, or null.
    Object2d* find_object(const std::string& object_name) const;
    // Takes the object out without releasing it; it is the caller's again.
    void remove_object(Object2d* object);
    void set_depth_sorting(bool on) { depth_sorting = on; }

    Camera2d* get_camera() const { return camera; }
    const std::vector<Object2d*>& get_objects() const { return objects; }

    int blend_mode = 1; // BlendMode: alpha
    int sort_mode = 1;  // the sprite batch's sort mode
    Camera2d* camera = nullptr;
    bool use_resolution_scale = true;
    int layer = 3; // larger layers are drawn first
    bool draw_all = true;
    bool depth_sorting = false;

private:
    void set_defaults();

    std::vector<Object2d*> objects;
};
} // namespace Orvane
