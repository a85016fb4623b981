#pragma once
#include "engine/graphics/Shader.h"

namespace Orvane
{
// A GLSL program over OpenGL 2.0. Detaches its stages and deletes the program with it.
class Shader_GL : public Shader
{
public:
    Shader_GL();
    ~Shader_GL() override;

    bool link() override;
    void begin() override;
    // Also switches texturing off on unit 0 when a texture was bound through set_texture.
    void end() override;
    bool set_float(const std::string& name, float value) override;
    bool set_vector2(const std::string& name, const Vector2<float>& value) override;
    bool set_vector3(const std::string& name, const Vector3<float>& value) override;
    bool set_color(const std::string& name, const Color& color) override;
    bool set_vector4(const std::string& name, float x, float y, float z, float w) override;
    bool set_int(const std::string& name, int value) override;
    bool set_int2(const std::string& name, const Vector2<int>& value) override;
    bool set_int3(const std::string& name, int x, int y, int z) override;
    bool set_int4(const std::string& name, float x, float y, float z, float w) override;
    bool set_matrix(const std::string& name, const Matrix& matrix) override;
    bool set_texture(const std::string& name, int unit, Texture* texture) override;

private:
    // -1 when shaders are unsupported or the uniform does not exist.
    int location_of(const std::string& name);
};
} // namespace Orvane
