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
}

void Material::set_shader(Shader* new_shader, bool owns)
{
    if (owns_shader && shader != new_shader)
        delete shader;
    shader = new_shader;
    owns_shader = owns;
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
