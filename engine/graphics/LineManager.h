#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace Orvane
{
// Draws single coloured lines at once through the PrimitiveBatch (debug outlines of object bounds). The engine
// root creates the one instance and deletes it at shut-down; callers check LineManager::instance first.
class LineManager
{
public:
    static LineManager* instance;

    LineManager();
    virtual ~LineManager();

    // The line is on screen (in the current OpenGL matrices) before the call returns. z carries the caller's
    // depth; lines are always one pixel wide, `width` is accepted for the callers that pass one.
    void draw_line(const Color& color, const Vector3<float>& from, const Vector3<float>& to, float width = 1.0f);
};
} // namespace Orvane
