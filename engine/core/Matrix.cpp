/*
 * Builds, combines and inverts 4 x 4 transforms for row vectors. The builders start from the
 * identity that a default Matrix holds and write just the elements that may differ from it.
 * product and invert work on flat arrays of 16 floats instead: to_array unpacks the named
 * elements, the arithmetic indexes them as row * 4 + column, and from_array packs the result.
 * Inputs are left untouched, and the one outside state read is the back-buffer size.
 */
#include "engine/core/Matrix.h"
#include "engine/graphics/Gfx.h"

#include <cmath>

namespace Orvane
{
Matrix Matrix::create_orthographic_off_center(float left, float right, float bottom, float top, float near_plane,
                                              float far_plane)
{
    Matrix result;
    // Row 4 shifts what the diagonal scales, so left and bottom land on -1, right and top on 1.
    // With left 0 and right 800, m11 is 0.0025 and m41 is -1, which takes x 800 to 2 - 1 = 1. Each
    // pair of bounds must differ, or the division has a zero divisor.
    result.m11 = 2.0f / (right - left);
    result.m22 = 2.0f / (top - bottom);
    // Depth runs from 0 to 1, not -1 to 1: z = -near_plane gives 0 and z = -far_plane gives 1.
    result.m33 = 1.0f / (near_plane - far_plane);
    result.m41 = (left + right) / (left - right);
    result.m42 = (bottom + top) / (bottom - top);
    result.m43 = near_plane / (near_plane - far_plane);
    result.m44 = 1.0f;
    return result;
}

Matrix Matrix::create_screen_orthographic()
{
    const Gfx* gfx = Gfx::instance;
    if (gfx == nullptr)
        return Matrix();
    // Passing the height as bottom and 0 as top turns y over: y 0 goes to 1 and y = height to -1.
    // Planes -1 and 1 put z 0 at depth 0.5. The size is read on each call, so a matrix kept across
    // a resize holds the old scale.
    return create_orthographic_off_center(0.0f, static_cast<float>(gfx->get_back_buffer_width()),
                                          static_cast<float>(gfx->get_back_buffer_height()), 0.0f, -1.0f, 1.0f);
}

Matrix Matrix::create_rotation_z(float radians)
{
    // Double precision keeps quarter turns within a float rounding of exact.
    const double angle = radians;
    const float cosine = static_cast<float>(std::cos(angle));
    const float sine = static_cast<float>(std::sin(angle));
    Matrix result;
    // Row 1 is where the x axis goes: a quarter turn takes (1, 0) to (0, 1), which looks clockwise
    // on a screen with y down.
    result.m11 = cosine;
    result.m12 = sine;
    result.m21 = -sine;
    result.m22 = cosine;
    return result;
}

Matrix Matrix::create_translation(float tx, float ty, float tz)
{
    Matrix result;
    result.m41 = tx;
    result.m42 = ty;
    result.m43 = tz;
    return result;
}

Matrix Matrix::create_scale(float sx, float sy, float sz)
{
    Matrix result;
    result.m11 = sx;
    result.m22 = sy;
    result.m33 = sz;
    return result;
}

// Must keep the same element order as to_array, or product and invert would return scrambled
// matrices. The translation is at indices 12 to 14.
Matrix Matrix::from_array(const float values[16])
{
    Matrix result;
    result.m11 = values[0];
    result.m12 = values[1];
    result.m13 = values[2];
    result.m14 = values[3];
    result.m21 = values[4];
    result.m22 = values[5];
    result.m23 = values[6];
    result.m24 = values[7];
    result.m31 = values[8];
    result.m32 = values[9];
    result.m33 = values[10];
    result.m34 = values[11];
    result.m41 = values[12];
    result.m42 = values[13];
    result.m43 = values[14];
    result.m44 = values[15];
    return result;
}

void Matrix::to_array(float values[16]) const
{
    values[0] = m11;
    values[1] = m12;
    values[2] = m13;
    values[3] = m14;
    values[4] = m21;
    values[5] = m22;
    values[6] = m23;
    values[7] = m24;
    values[8] = m31;
    values[9] = m32;
    values[10] = m33;
    values[11] = m34;
    values[12] = m41;
    values[13] = m42;
    values[14] = m43;
    values[15] = m44;
}

Matrix Matrix::product(const Matrix& a, const Matrix& b)
{
    float left[16];
    float right[16];
    float result[16];
    a.to_array(left);
    b.to_array(right);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            // Row of a times column of b. Scale 2 as a and translation 10 as b take x 3 to 16;
            // swapped, they give 26.
            for (int k = 0; k < 4; ++k)
                sum += left[row * 4 + k] * right[k * 4 + column];
            result[row * 4 + column] = sum;
        }
    }
    return from_array(result);
}

Matrix Matrix::multiply(const Matrix& other) const
{
    return product(*this, other);
}

Matrix Matrix::invert() const
{
    float m[16];
    to_array(m);
    float inv[16];

    // Cofactors of the transposed matrix (the adjugate), expanded in full.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    // Element row r, column c of inv is the minor of m without row c and column r, negated when r
    // + c is odd. Here that drops row 0 and column 1.
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];

    // The first row of m times the first column of the still unscaled inv, so this must come
    // before the loop below. For a scale of 2, 4, 1 the determinant is 8 and inv[0] is 4, giving
    // 0.5.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const float scale = 1.0f / determinant;
    for (float& value : inv)
        value *= scale;
    return from_array(inv);
}
} // namespace Orvane
