#include "engine/graphics/Material.h"

#include "engine/graphics/Shader.h"

namespace Orvane
{
Material::Material()
{
    name = "Material";
}

Material::~Material()
{
    if (owns_shader)
        delete shader;
    else if (shader != nullptr)
        shader->unlink(this); // off the shader's listeners, which would otherwise tell a dead material
}

void Material::set_shader(Shader* new_shader, bool owns)
{
    if (shader != nullptr && shader != new_shader)
    {
        if (owns_shader)
            delete shader;
        else
            shader->unlink(this);
    }
    shader = new_shader;
    owns_shader = owns;
    // A borrowed shader (a resource) may be freed by its owner first; the material is told and forgets it.
    if (shader != nullptr && !owns)
        shader->add_listener(this);
}

void Material::unlink(Reference* other)
{
    if (other == shader)
    {
        shader = nullptr;
        owns_shader = false;
    }
    Reference::unlink(other);
}

void Material::set_texture(int slot, Texture* texture)
{
    if (slot >= 0 && slot < TEXTURE_SLOTS)
        textures[slot] = texture;
}

Texture* Material::get_texture(int slot) const
{
    if (slot < 0 || slot >= TEXTURE_SLOTS)
        return nullptr;
    return textures[slot];
}
} // namespace Orvane
