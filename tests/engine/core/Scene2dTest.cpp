/*
 * Checks how screens and scenes order, skip and let go of what they hold, using objects that write
 * their names to a list when drawn. The fixture's list is shared by the objects of a test, so its
 * order is the drawing order across scenes. Releases are observed through a listener that notes
 * who told it. Two tests draw, clear the list and draw again, to compare the same scene under two
 * settings.
 */
#include "engine/core/Scene2d.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Object2d.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::RecordingLogger;

namespace
{
// Records its name (and the camera the device was given) instead of drawing.
class RecordingObject : public Object2d
{
public:
    RecordingObject(const std::string& object_name, std::vector<std::string>* drawn, float x = 0.0f, float w = 10.0f)
        : drawn(drawn)
    {
        name = object_name;
        position = Vector2<float>(x, 0.0f);
        size = Vector2<float>(w, 10.0f);
    }
    void draw() override
    {
        drawn->push_back(name);
        // Read at the moment of drawing, because the device's current camera changes from scene to
        // scene.
        cameras.push_back(Gfx::instance->current_camera);
    }

    // Borrowed from the fixture and shared with the test's other objects.
    std::vector<std::string>* drawn;
    std::vector<Camera2d*> cameras;
};

// Counts the releases it is told of.
class SceneWatcher : public Reference
{
public:
    void unlink(Reference* other) override
    {
        // Noted in call order, so a test can compare the sequence of releases and not just their
        // number.
        told.push_back(other);
        Reference::unlink(other);
    }
    std::vector<Reference*> told;
};

class Scene2dTest : public testing::Test
{
protected:
    Scene2dTest() { log.add_logger(&logger); }

    // Declared before log, which is handed its address, so it is destroyed after log.
    RecordingLogger logger;
    LogManager log;
    AnimationManager animations;
    RecordingGfx gfx;
    SpriteBatch batch;
    std::vector<std::string> drawn;
};

// Makes a heap scene for a screen to take over; shutting the screen down releases the scene and
// the object in it.
Scene2d* scene_with(int layer, RecordingObject* object)
{
    auto* scene = new Scene2d();
    scene->layer = layer;
    scene->add_object(object);
    return scene;
}
} // namespace

TEST_F(Scene2dTest, ScreenDrawsLargerLayersFirstAndEqualLayersInAddingOrder)
{
    Screen screen("S");
    screen.add_scene(scene_with(3, new RecordingObject("3a", &drawn)));
    screen.add_scene(scene_with(5, new RecordingObject("5", &drawn)));
    Scene2d* second_three = scene_with(3, new RecordingObject("3b", &drawn));
    screen.add_scene(second_three);
    screen.add_scene(scene_with(1, new RecordingObject("1", &drawn)));
    // A scene that is already there is not added twice: the count stays at 4 and 3b is drawn once.
    screen.add_scene(second_three);
    EXPECT_EQ(screen.get_scenes().size(), 4u);

    screen.draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"5", "3a", "3b", "1"}));
    // Each scene drew through its own camera and closed its own group.
    auto* object = static_cast<RecordingObject*>(second_three->find_object("3b"));
    // A single entry shows both that the object was drawn once and that its own scene's camera was
    // set at the time.
    EXPECT_EQ(object->cameras, std::vector<Camera2d*>{second_three->get_camera()});
    EXPECT_EQ(batch.get_open_group_count(), 0);
}

TEST_F(Scene2dTest, ShutdownReleasesTheScenesWithTheirObjectsAndCamera)
{
    Screen screen("S");
    auto* object = new RecordingObject("o", &drawn);
    Scene2d* scene = scene_with(3, object);
    SceneWatcher watcher;
    scene->add_listener(&watcher);
    object->add_listener(&watcher);
    scene->get_camera()->add_listener(&watcher);
    // Fetched before the shutdown, so that the later comparison needs no access to the scene.
    Camera2d* camera = scene->get_camera();
    screen.add_scene(scene);

    screen.shutdown();
    EXPECT_TRUE(screen.get_scenes().empty());
    // The scene reports first, then its object, then its camera. The pointers are compared as
    // addresses and nothing is read through them.
    EXPECT_EQ(watcher.told, (std::vector<Reference*>{scene, object, camera}));
    screen.draw();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(Scene2dTest, SceneReleasedElsewhereLeavesTheScreen)
{
    Screen screen("S");
    Scene2d* gone = scene_with(5, new RecordingObject("gone", &drawn));
    screen.add_scene(gone);
    screen.add_scene(scene_with(3, new RecordingObject("kept", &drawn)));
    // Released directly and not through the screen, which has to drop it from its list by itself.
    gone->release();
    EXPECT_EQ(screen.get_scenes().size(), 1u);
    screen.draw();
    EXPECT_EQ(drawn, std::vector<std::string>{"kept"});
}

TEST_F(Scene2dTest, ObjectsReleasedLeaveTheSceneAndRemovedOnesAreNotReleased)
{
    Scene2d scene;
    auto* released = new RecordingObject("released", &drawn);
    auto* removed = new RecordingObject("removed", &drawn);
    scene.add_object(released);
    scene.add_object(removed);
    scene.add_object(new RecordingObject("kept", &drawn));
    // Adding an object again has no effect, so three objects remain, not four.
    scene.add_object(removed);
    EXPECT_EQ(scene.get_objects().size(), 3u);
    EXPECT_EQ(scene.find_object("removed"), removed);
    // Names are matched with regard to case.
    EXPECT_EQ(scene.find_object("Removed"), nullptr);

    released->release();
    scene.remove_object(removed);
    EXPECT_EQ(scene.find_object("released"), nullptr);
    EXPECT_EQ(scene.find_object("removed"), nullptr);
    // Removal also takes the scene off the object's listeners, which is why the release further
    // down leaves the scene unchanged.
    EXPECT_TRUE(removed->get_listeners().empty());
    scene.draw(true);
    EXPECT_EQ(drawn, std::vector<std::string>{"kept"});
    // Still alive and the caller's: the scene no longer hears of it either.
    removed->release();
    EXPECT_EQ(scene.get_objects().size(), 1u);
}

// The view spans x from 100 to 300 and the objects are 10 wide. The one at 90 ends exactly at 100
// and is skipped, while the one at 91 reaches 101 and is drawn. At the other side, 300 still
// counts as visible and 301 does not, so touching the left edge is outside and touching the right
// edge is inside.
TEST_F(Scene2dTest, WithoutDrawAllObjectsOutsideTheCameraViewAreSkipped)
{
    auto* camera = new Camera2d();
    camera->position = Vector2<float>(100.0f, 0.0f);
    camera->size = Vector2<float>(200.0f, 100.0f);
    Scene2d scene(camera);
    Rectangle<float> view = camera->get_bounds();
    // The positions below are chosen for exactly this view, so the test stops here if it differs.
    ASSERT_EQ(view, Rectangle<float>(100.0f, 0.0f, 200.0f, 100.0f));
    scene.add_object(new RecordingObject("ends_at_left_edge", &drawn, 90.0f));
    scene.add_object(new RecordingObject("crosses_left_edge", &drawn, 91.0f));
    scene.add_object(new RecordingObject("inside", &drawn, 150.0f));
    scene.add_object(new RecordingObject("begins_at_right_edge", &drawn, 300.0f));
    scene.add_object(new RecordingObject("right_of_view", &drawn, 301.0f));

    // draw_all is on unless switched off, so this first pass draws the objects outside the view as
    // well.
    scene.draw(true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ends_at_left_edge", "crosses_left_edge", "inside",
                                               "begins_at_right_edge", "right_of_view"}));
    drawn.clear();
    scene.draw_all = false;
    scene.draw(true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"crosses_left_edge", "inside", "begins_at_right_edge"}));
}

TEST_F(Scene2dTest, DepthSortingDrawsDeeperFirstKeepsTiesInOrderAndKeepsTheOrder)
{
    Scene2d scene;
    struct Case
    {
        const char* name;
        float depth;
    };
    for (Case c : {Case{"a", 0.2f}, Case{"b", 0.9f}, Case{"c", 0.5f}, Case{"d", 0.2f}, Case{"e", 0.9f}})
    {
        auto* object = new RecordingObject(c.name, &drawn);
        object->depth = c.depth;
        scene.add_object(object);
    }
    scene.draw(true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    drawn.clear();
    // Larger depths now come first: b and e at 0.9, c at 0.5, then a and d at 0.2, each pair in
    // adding order.
    scene.set_depth_sorting(true);
    scene.draw(true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    // Sorting rearranges the scene's own list, not a copy made for drawing, so b has moved to the
    // front.
    EXPECT_EQ(scene.get_objects().front()->name, "b");
}

TEST_F(Scene2dTest, ReleasedCameraLeavesASceneThatStillDrawsEverything)
{
    Scene2d scene;
    // Turns on the check against the camera's view. Once the camera is gone there is no view to
    // check against, and even an object at 100000 is drawn.
    scene.draw_all = false;
    scene.add_object(new RecordingObject("far", &drawn, 100000.0f));
    scene.get_camera()->release();
    EXPECT_EQ(scene.get_camera(), nullptr);
    scene.draw(true);
    EXPECT_EQ(drawn, std::vector<std::string>{"far"});
}

TEST_F(Scene2dTest, HandedCameraIsReleasedWithTheScene)
{
    auto* camera = new Camera2d();
    // Keeps the memory alive after the release, so the test can read the released flag and delete
    // the camera itself.
    camera->auto_delete = false;
    SceneWatcher watcher;
    camera->add_listener(&watcher);
    {
        // The inner block ends the scene's life here, and its destruction is what releases the
        // camera.
        Scene2d scene(camera);
    }
    EXPECT_TRUE(camera->released);
    EXPECT_EQ(watcher.told, std::vector<Reference*>{camera});
    delete camera;
}
