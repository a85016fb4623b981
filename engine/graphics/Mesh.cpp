/*
 * Keeps a mesh's vertex, index and material state consistent; changing the primitive type empties
 * both buffers.
 */
#include "engine/graphics/Mesh.h"

#include "engine/graphics/Gfx.h"
#include "engine/graphics/Material.h"

namespace Orvane
{
Mesh::Mesh() : Resource(ResourceType_Mesh), indices(new IndexData())
{
    // Clears through the index list, which must therefore exist already.
    set_primitive_type(PrimitiveType_TriangleList);
}

Mesh::~Mesh()
{
    delete indices;
    if (owns_material && material != nullptr)
        material->release();
}

void Mesh::set_material(Material* new_material, bool owns)
{
    // Passing the material already held skips the release, so only the ownership flag changes.
    if (owns_material && material != nullptr && material != new_material)
        material->release();
    material = new_material;
    owns_material = owns;
}

void Mesh::clear_vertices()
{
    vertex_data.clear();
}

void Mesh::set_primitive_type(int type)
{
    primitive_type = type;
    clear_vertices();
    clear_indices();
}

void Mesh::clear_indices()
{
    indices->clear();
    use_indices = false;
}
} // namespace Orvane
