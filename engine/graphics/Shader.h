#pragma once
#include "engine/core/Color.h"
#include "engine/core/Matrix.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
class ShaderObject;
class Texture;

// A GLSL program linked from shader stages (resource type 11). Meshes draw through it; callers feed uniforms by
// name. The stages are not owned: the program listens to each and drops a stage that is released. Without
// shader support every operation does nothing and setters answer false. Program and stages may be released in
// either order.
class Shader : public Resource
{
public:
    Shader();
    // Stops listening to the stages still held, so a stage released later has no program to tell.
    ~Shader() override;

    // Forgets a released stage, then the base behaviour.
    void unlink(Reference* other) override;
    // Already linked: true at once.
    virtual bool link() = 0;
    virtual void begin() = 0;
    virtual void end() = 0;
    // Uniform setters answer whether the uniform exists (never on a program that failed to link).
    virtual bool set_float(const std::string& name, float value) = 0;
    virtual bool set_vector2(const std::string& name, const Vector2<float>& value) = 0;
    virtual bool set_vector3(const std::string& name, const Vector3<float>& value) = 0;
    virtual bool set_color(const std::string& name, const Color& color) = 0; // channels / 255
    virtual bool set_vector4(const std::string& name, float x, float y, float z, float w) = 0;
    virtual bool set_int(const std::string& name, int value) = 0;
    virtual bool set_int2(const std::string& name, const Vector2<int>& value) = 0;
    virtual bool set_int3(const std::string& name, int x, int y, int z) = 0;
    // Each float truncated toward zero.
    virtual bool set_int4(const std::string& name, float x, float y, float z, float w) = 0;
    // Uploaded in storage order, not transposed.
    virtual bool set_matrix(const std::string& name, const Matrix& matrix) = 0;
    virtual bool set_texture(const std::string& name, int unit, Texture* texture) = 0;

    // Appends a stage in link order and listens to it.
    void add_shader_object(ShaderObject* object);
    const std::vector<ShaderObject*>& get_shader_objects() const { return shader_objects; }
    bool is_linked() const { return linked; }
    bool is_supported() const { return supported; }

protected:
    bool linked = false;
    std::vector<ShaderObject*> shader_objects;
    unsigned program = 0;       // 0 when none
    bool supported = false;     // the device's answer when the program was made
    bool texture_bound = false; // set_texture ran since the last end
};
} // namespace Orvane
