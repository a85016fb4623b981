/*
 * Turns position, zoom, origin and rotation into view matrices and glides the position through a
 * mover the camera creates. The getters compare a fresh key with the one stored beside each cached
 * matrix and rebuild on a difference. The plain and the scaled matrix have separate keys, so
 * refreshing one leaves the other's state alone.
 */
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/AnimLinearMoveTo.h"
#include "engine/graphics/Gfx.h"

#include <cmath>

namespace Orvane
{
Camera2d::Camera2d()
{
    name = "UnknownCamera2d";
    if (Gfx::instance)
        size = Vector2<float>(static_cast<float>(Gfx::instance->virtual_width),
                              static_cast<float>(Gfx::instance->virtual_height));
    move_tween = new AnimLinearMoveTo();
    // Listening to the mover is what makes its release reach unlink; otherwise move_tween would
    // dangle.
    move_tween->add_listener(this);
    view_key = current_key();
    scaled_key = view_key;
    view_matrix = build_view_matrix();
    scaled_view_matrix = view_matrix;
}

Camera2d::~Camera2d()
{
    // Releasing tells this camera through unlink, which clears the pointer.
    if (move_tween != nullptr)
        move_tween->release();
}

void Camera2d::unlink(Reference* other)
{
    if (other != nullptr && other == move_tween)
        move_tween = nullptr;
    Object2d::unlink(other);
}

Rectangle<float> Camera2d::get_bounds() const
{
    // Screen lengths become world lengths by dividing by zoom. With position.x 1000, origin.x 400,
    // size.x 800 and zoom 2, the left edge is 800 and the width 400. Zoom must not be zero.
    return Rectangle<float>(position.x - origin.x / zoom, position.y - origin.y / zoom, size.x / zoom, size.y / zoom);
}

void Camera2d::move_to(const Vector2<float>& target, float duration_ms)
{
    if (move_tween != nullptr)
        move_tween->start(this, target, duration_ms);
}

void Camera2d::stop_move()
{
    if (move_tween != nullptr)
        move_tween->stop();
}

Matrix Camera2d::get_view_matrix()
{
    const CacheKey key = current_key();
    if (!(key == view_key))
    {
        view_key = key;
        view_matrix = build_view_matrix();
    }
    return view_matrix;
}

Matrix Camera2d::get_scaled_view_matrix(const Vector2<float>& resolution_scale)
{
    const CacheKey key = current_key();
    if (!(key == scaled_key) || resolution_scale.x != scaled_resolution.x || resolution_scale.y != scaled_resolution.y)
    {
        scaled_key = key;
        scaled_resolution = resolution_scale;
        scaled_view_matrix =
            Matrix::product(build_view_matrix(), Matrix::create_scale(resolution_scale.x, resolution_scale.y, 1.0f));
    }
    return scaled_view_matrix;
}

Camera2d::CacheKey Camera2d::current_key() const
{
    CacheKey key;
    key.position = position;
    key.zoom = zoom;
    key.origin = origin;
    key.rotation = rotation;
    return key;
}

Matrix Camera2d::build_view_matrix() const
{
    // Whole pixels keep texels on pixel centres while the camera glides.
    Matrix m = Matrix::create_translation(-std::floor(position.x), -std::floor(position.y), 0.0f);
    // Scale and rotation must come between the two translations, so that both act about the camera
    // position.
    m = Matrix::product(m, Matrix::create_scale(zoom, zoom, 1.0f));
    m = Matrix::product(m, Matrix::create_rotation_z(rotation));
    return Matrix::product(m, Matrix::create_translation(origin.x, origin.y, 0.0f));
}
} // namespace Orvane
