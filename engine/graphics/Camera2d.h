#pragma once
#include "engine/core/Matrix.h"
#include "engine/core/Object2d.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
class AnimLinearMoveTo;

// The camera of a 2D scene. Its position is the world point shown at its origin (a screen point in pixels), with
// a zoom (greater shows less of the world, larger) and a rotation in radians about that origin; its size is what
// it shows at zoom 1. It builds the view matrix that scenes hand to the sprite batch, caching it until one of the
// values it was built from changes, and owns a mover that glides it to a new position.
class Camera2d : public Object2d
{
public:
    Camera2d();
    ~Camera2d() override;

    // Forgets the mover when someone else releases it.
    void unlink(Reference* other) override;
    // The world rectangle shown; rotation is ignored and the position is not rounded.
    Rectangle<float> get_bounds() const override;

    void move_to(const Vector2<float>& target, float duration_ms);
    // Ends a running move where the camera is now and runs the mover's callbacks.
    void stop_move();

    // World to screen: the camera's whole-pixel position lands on the origin, then zoom and rotation about it.
    Matrix get_view_matrix();
    // The view matrix followed by the resolution scale, for scenes laid out in the virtual resolution.
    Matrix get_scaled_view_matrix(const Vector2<float>& resolution_scale);

    AnimLinearMoveTo* get_mover() const { return move_tween; }

    float zoom = 1.0f;

private:
    // The camera values a matrix was built from; compared exactly, so any change rebuilds.
    struct CacheKey
    {
        Vector2<float> position;
        float zoom = 1.0f;
        Vector2<float> origin;
        float rotation = 0.0f;
        bool operator==(const CacheKey& other) const = default;
    };
    CacheKey current_key() const;
    Matrix build_view_matrix() const;

    AnimLinearMoveTo* move_tween = nullptr;
    Matrix scaled_view_matrix;
    CacheKey scaled_key;
    Vector2<float> scaled_resolution = Vector2<float>(-1.0f, -1.0f);
    Matrix view_matrix;
    CacheKey view_key;
};
} // namespace Orvane
