/*
 * Checks the matrix factories, product and inverse mainly by sending points through
 * Vector2::transform and comparing where they land. A default-built Matrix serves as the identity
 * throughout. Results that pass through trigonometry or division are compared with a tolerance,
 * and the screen projection is compared exactly with the general one it must equal.
 */
#include "engine/core/Matrix.h"
#include "engine/core/Vector2.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvane;

namespace
{
void expect_near(const Vector2<float>& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
}

// Comparing as flat arrays lets a failure name the element that differs.
void expect_near(const Matrix& actual, const Matrix& expected)
{
    float a[16];
    float e[16];
    actual.to_array(a);
    expected.to_array(e);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], e[i], 1e-4f) << "element " << i;
}
} // namespace

TEST(Matrix, RotationOfAQuarterTurnMapsXOntoY)
{
    // The float nearest to a quarter turn is not exact, so its cosine is a tiny number and not 0.
    const Matrix rotation = Matrix::create_rotation_z(static_cast<float>(M_PI / 2));
    expect_near(Vector2<float>::transform(Vector2<float>(1, 0), rotation), 0, 1);
    expect_near(Vector2<float>::transform(Vector2<float>(0, 1), rotation), -1, 0);
}

TEST(Matrix, ScreenOrthographicMapsCornersToClipSpace)
{
    // Bottom is 720 and top is 0, which flips y: the screen's top left lands at (-1, 1).
    const Matrix projection = Matrix::create_orthographic_off_center(0, 1280, 720, 0, -1, 1);
    expect_near(Vector2<float>::transform(Vector2<float>(0, 0), projection), -1, 1);
    expect_near(Vector2<float>::transform(Vector2<float>(1280, 720), projection), 1, -1);
    expect_near(Vector2<float>::transform(Vector2<float>(640, 360), projection), 0, 0);
    // With near -1 and far 1, 1 / (near - far) is -0.5 and near / (near - far) is 0.5. Depth -1
    // thus maps to 1 and depth 1 to 0.
    EXPECT_FLOAT_EQ(projection.m33, -0.5f);
    EXPECT_FLOAT_EQ(projection.m43, 0.5f);
}

TEST(Matrix, ScreenOrthographicFollowsTheBackBuffer)
{
    EXPECT_EQ(Matrix::create_screen_orthographic(), Matrix()) << "no device, no screen";
    RecordingGfx gfx;
    // The second size catches a projection that was computed once and kept.
    for (const Vector2<int> size : {Vector2<int>(1280, 720), Vector2<int>(800, 600)})
    {
        gfx.set_back_buffer(size.x, size.y);
        EXPECT_EQ(Matrix::create_screen_orthographic(),
                  Matrix::create_orthographic_off_center(0, static_cast<float>(size.x), static_cast<float>(size.y), 0,
                                                         -1, 1));
    }
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirst)
{
    const Matrix scale = Matrix::create_scale(2, 3, 1);
    // Scaling first gives (2, 3) and then (12, 23). Moving first gives (11, 21) and then (22, 63),
    // so a swapped order cannot pass.
    const Matrix move = Matrix::create_translation(10, 20, 0);
    // Scaled, then moved.
    expect_near(Vector2<float>::transform(Vector2<float>(1, 1), Matrix::product(scale, move)), 12, 23);
    expect_near(Vector2<float>::transform(Vector2<float>(1, 1), scale.multiply(move).multiply(Matrix())), 12, 23);
    // Moved, then scaled.
    expect_near(Vector2<float>::transform(Vector2<float>(1, 1), move.multiply(scale)), 22, 63);
}

TEST(Matrix, InverseUndoesACameraTransform)
{
    const Matrix view = Matrix::create_translation(-300, -120, 0)
                            .multiply(Matrix::create_rotation_z(0.3f))
                            .multiply(Matrix::create_scale(1.5f, 1.5f, 1));
    const Matrix inverse = view.invert();
    expect_near(view.multiply(inverse), Matrix());
    const Vector2<float> point(412, 96);
    const Vector2<float> there = Vector2<float>::transform(point, view);
    const Vector2<float> back = Vector2<float>::transform(there, inverse);
    // The coordinates run into the hundreds and pass through two float transforms, hence the wider
    // tolerance.
    EXPECT_NEAR(back.x, point.x, 1e-3f);
    EXPECT_NEAR(back.y, point.y, 1e-3f);
}

TEST(Matrix, InverseOfASingularMatrixIsNotFinite)
{
    // A zero scale makes the determinant 0, and dividing by it gives infinity or NaN. invert()
    // reports no error, so callers must test the result themselves.
    const Matrix flat = Matrix::create_scale(1, 0, 1);
    EXPECT_FALSE(std::isfinite(flat.invert().m11));
}
