#pragma once

namespace Orvane
{
// A 4 x 4 float matrix for transforms and the viewport scaling.
// Points are row vectors multiplied on the left (v x M), the translation sits in the
// fourth row, and A x B applies A first. Laid out row-major, which is the same memory
// order OpenGL reads for its column-major, column-vector convention, so to_array can
// be handed to GL as is.
class Matrix
{
public:
    Matrix() = default; // identity

    static Matrix create_orthographic_off_center(float left, float right, float bottom, float top, float near_plane,
                                                 float far_plane);
    // Back-buffer pixels to clip space, y down: (0, 0) the top-left corner. Identity without a graphics device.
    static Matrix create_screen_orthographic();
    static Matrix create_rotation_z(float radians);
    static Matrix create_translation(float tx, float ty, float tz);
    static Matrix create_scale(float sx, float sy, float sz);
    // a x b: a's transform happens first.
    static Matrix product(const Matrix& a, const Matrix& b);
    static Matrix from_array(const float values[16]);

    Matrix multiply(const Matrix& other) const; // this x other
    // General inverse by cofactors; a singular matrix gives non-finite elements.
    Matrix invert() const;
    void to_array(float values[16]) const;

    bool operator==(const Matrix& other) const = default;

    float m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    float m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    float m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    float m41 = 0, m42 = 0, m43 = 0, m44 = 1;
};
} // namespace Orvane
