#pragma once
#include "engine/core/Matrix.h"
#include "engine/graphics/IndexData.h"
#include "engine/graphics/Resource.h"
#include "engine/graphics/sbVertexData.h"

namespace Orvane
{
class Material;

// A CPU-side vertex buffer with its layout, an optional index list, a primitive type, two matrices and a material.
// Filled vertex by vertex and drawn every frame; nothing stays on the GPU. Made by Gfx::create_mesh; owns its
// index list, and its material when set_material says so.
class Mesh : public Resource
{
public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Nothing in the base; the device's mesh draws.
    virtual void draw() {}
    // Releases a material it owned before taking the new one.
    virtual void set_material(Material* material, bool owns);
    virtual void clear_vertices();

    int add_vertex() { return vertex_data.add_vertex(); }
    // Also clears the vertices, the indices and the use-indices flag.
    void set_primitive_type(int type);
    int get_primitive_type() const { return primitive_type; }
    Material* get_material() const { return material; }
    IndexData& get_indices() { return *indices; }
    const IndexData& get_indices() const { return *indices; }
    // Index list emptied and the use-indices flag cleared.
    void clear_indices();

    Matrix projection; // "perspective_mat"
    Matrix model;      // "model_mat"
    sbVertexData vertex_data;
    bool use_indices = false;

protected:
    int primitive_type = 5;
    IndexData* indices;
    Material* material = nullptr;
    bool owns_material = false;
};
} // namespace Orvane
