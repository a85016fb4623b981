/*
 * Gives each new 2D texture a placeholder name that log messages can print.
 */
#include "engine/graphics/Texture2D.h"

namespace Orvane
{
Texture2D::Texture2D()
{
    name = "UnknownTexture";
}
} // namespace Orvane
