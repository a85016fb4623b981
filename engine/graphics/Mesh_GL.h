#pragma once
#include "engine/graphics/Mesh.h"

namespace Orvane
{
// Draws a mesh with OpenGL client-side arrays through its material's shader. A mesh without a material or shader
// is drawn without them, in whatever fixed-function matrices are current.
class Mesh_GL : public Mesh
{
public:
    void draw() override;
};
} // namespace Orvane
