/*
 * Keeps the list of stages a program is linked from without owning them. add_shader_object pairs
 * each entry with a listener registration, which the destructor withdraws and unlink relies on to
 * drop a released stage.
 */
#include "engine/graphics/Shader.h"

#include "engine/graphics/ShaderObject.h"

#include <algorithm>

namespace Orvane
{
Shader::Shader() : Resource(ResourceType_ShaderProgram)
{
}

Shader::~Shader()
{
    for (ShaderObject* object : shader_objects)
        object->remove_listener(this);
    shader_objects.clear();
}

void Shader::unlink(Reference* other)
{
    auto found = std::find(shader_objects.begin(), shader_objects.end(), other);
    if (found != shader_objects.end())
        shader_objects.erase(found);
    Resource::unlink(other);
}

void Shader::add_shader_object(ShaderObject* object)
{
    if (object == nullptr)
        return;
    shader_objects.push_back(object);
    object->add_listener(this);
}
} // namespace Orvane
