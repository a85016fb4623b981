/*
 * Gives a folder listing back by marking it free for reuse.
 */
#include "engine/core/ovFileBrowser.h"

namespace Orvane
{
ovFileBrowser::ovFileBrowser()
{
    name = "ovFileBrowser";
}

ovFileBrowser::~ovFileBrowser() = default;

void ovFileBrowser::return_to_pool()
{
    free = true;
}
} // namespace Orvane
