#pragma once
#include "engine/graphics/Mesh.h"

namespace Orvane
{
// Draws a mesh with OpenGL client-side arrays through its material's shader. A mesh without a material, or whose
// shader is missing, failed to link or cannot run, is drawn by the fixed pipeline with the mesh's own projection
// and model matrices (and its material's texture, if any).
class Mesh_GL : public Mesh
{
public:
    void draw() override;
};
} // namespace Orvane
