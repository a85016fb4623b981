#include "engine/graphics/Camera2d.h"

#include "engine/core/AnimationManager.h"
#include "engine/graphics/AnimLinearMoveTo.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Orvane;

namespace
{
Vector2<float> to_screen(const Matrix& view, float x, float y)
{
    return Vector2<float>::transform(Vector2<float>(x, y), view);
}

void expect_near(const Vector2<float>& actual, const Vector2<float>& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Counts how often a move's completion callbacks reached which object.
struct MoveWatcher
{
    void on_done(Object2d* target)
    {
        ++calls;
        last = target;
    }
    int calls = 0;
    Object2d* last = nullptr;
};
} // namespace

TEST(Camera2d, ViewMatrixPutsTheWholePixelPositionOnTheOriginThenZoomsAndTurnsAboutIt)
{
    struct Case
    {
        float zoom;
        float rotation;
        Vector2<float> world;
        Vector2<float> screen;
    };
    const Case CASES[] = {
        {1.0f, 0.0f, {100, 50}, {640, 360}}, // the fraction of the position is dropped, not rounded
        {1.0f, 0.0f, {101, 50}, {641, 360}},
        {2.0f, 0.0f, {110, 50}, {660, 360}},
        {2.0f, 0.0f, {100, 50}, {640, 360}},                                     // zoom keeps the origin in place
        {1.0f, static_cast<float>(std::numbers::pi / 2), {110, 50}, {640, 370}}, // a quarter turn: right goes down
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " rotation " << c.rotation << " point " << c.world.x);
        Camera2d camera;
        camera.position = Vector2<float>(100.7f, 50.2f);
        camera.origin = Vector2<float>(640, 360);
        camera.zoom = c.zoom;
        camera.rotation = c.rotation;
        expect_near(to_screen(camera.get_view_matrix(), c.world.x, c.world.y), c.screen);
    }
}

TEST(Camera2d, BoundsAreTheWorldShownAtTheZoomFromTheVirtualResolution)
{
    RecordingGfx gfx;
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    Camera2d camera;
    camera.position = Vector2<float>(100, 50);
    camera.origin = Vector2<float>(640, 360);
    EXPECT_EQ(camera.get_bounds(), Rectangle<float>(-540, -310, 1280, 720));
    camera.zoom = 2.0f;
    EXPECT_EQ(camera.get_bounds(), Rectangle<float>(-220, -130, 640, 360));
    camera.position = Vector2<float>(100.5f, 50.25f); // not rounded, unlike the view matrix
    EXPECT_EQ(camera.get_bounds(), Rectangle<float>(-219.5f, -129.75f, 640, 360));
}

TEST(Camera2d, AnyChangeRebuildsTheCachedMatrices)
{
    Camera2d camera;
    camera.origin = Vector2<float>(400, 300);
    const Matrix first = camera.get_view_matrix();
    EXPECT_EQ(camera.get_view_matrix(), first);

    camera.position.x = 1.0f;
    EXPECT_NEAR(to_screen(camera.get_view_matrix(), 1, 0).x, 400.0f, 1e-4f);
    camera.origin.y = 310.0f;
    EXPECT_NEAR(to_screen(camera.get_view_matrix(), 1, 0).y, 310.0f, 1e-4f);
    camera.zoom = 3.0f;
    EXPECT_NEAR(to_screen(camera.get_view_matrix(), 2, 0).x, 403.0f, 1e-4f);

    // The scaled matrix keeps its own key: a scale change alone rebuilds it, and the plain one stays unscaled.
    camera.zoom = 1.0f;
    camera.position = Vector2<float>();
    camera.origin = Vector2<float>();
    expect_near(to_screen(camera.get_scaled_view_matrix(Vector2<float>(1, 1)), 10, 10), Vector2<float>(10, 10));
    expect_near(to_screen(camera.get_scaled_view_matrix(Vector2<float>(1.5f, 1.5f)), 10, 10), Vector2<float>(15, 15));
    expect_near(to_screen(camera.get_view_matrix(), 10, 10), Vector2<float>(10, 10));

    // Moving the camera and changing the scale in one call gives both.
    camera.position = Vector2<float>(4, 0);
    expect_near(to_screen(camera.get_scaled_view_matrix(Vector2<float>(2, 1)), 10, 10), Vector2<float>(12, 10));
    // Moving alone, with the scale as before, rebuilds too.
    camera.position = Vector2<float>(6, 0);
    expect_near(to_screen(camera.get_scaled_view_matrix(Vector2<float>(2, 1)), 10, 10), Vector2<float>(8, 10));
}

TEST(Camera2d, MoveGlidesToTheTargetAndCallsBackOnceAtTheEnd)
{
    AnimationManager manager;
    Camera2d camera;
    MoveWatcher watcher;
    camera.get_mover()->add_callback(cb::Callback1<void, Object2d*>(&watcher, &MoveWatcher::on_done));
    camera.move_to(Vector2<float>(100, 0), 1000.0f);
    const float expected_x[] = {25, 50, 75, 100};
    for (float x : expected_x)
    {
        manager.update(250.0f);
        EXPECT_FLOAT_EQ(camera.position.x, x);
    }
    EXPECT_EQ(watcher.calls, 0); // time left is 0, not below: the move is still running
    manager.update(250.0f);
    EXPECT_EQ(camera.position, Vector2<float>(100, 0));
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_EQ(watcher.last, &camera);
    manager.update(250.0f);
    EXPECT_EQ(watcher.calls, 1);

    // A second move restarts from where the camera is.
    camera.move_to(Vector2<float>(0, 0), 100.0f);
    manager.update(50.0f);
    EXPECT_FLOAT_EQ(camera.position.x, 50.0f);
}

TEST(Camera2d, StopMoveLeavesTheCameraWhereItIsAndCallsBackOnce)
{
    AnimationManager manager;
    Camera2d camera;
    MoveWatcher watcher;
    camera.get_mover()->add_callback(cb::Callback1<void, Object2d*>(&watcher, &MoveWatcher::on_done));
    camera.move_to(Vector2<float>(0, 200), 1000.0f);
    manager.update(400.0f);
    camera.stop_move();
    EXPECT_FLOAT_EQ(camera.position.y, 80.0f);
    EXPECT_EQ(watcher.calls, 1);
    manager.update(400.0f);
    EXPECT_FLOAT_EQ(camera.position.y, 80.0f);
    EXPECT_EQ(watcher.calls, 1);
}

TEST(Camera2d, ReleasedMoverIsForgottenAndCameraMayGoMidMove)
{
    AnimationManager manager;
    {
        Camera2d camera;
        camera.get_mover()->release();
        EXPECT_EQ(camera.get_mover(), nullptr);
        camera.move_to(Vector2<float>(10, 10), 100.0f);
        camera.stop_move();
        manager.update(200.0f);
        EXPECT_EQ(camera.position, Vector2<float>());
    }
    // The camera goes while moving: its mover leaves the manager's lists with it.
    auto* camera = new Camera2d();
    camera->move_to(Vector2<float>(10, 10), 100.0f);
    manager.update(20.0f);
    delete camera;
    manager.update(20.0f);
}
