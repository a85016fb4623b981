/*
 * Gives a file back by marking it free and closing it.
 */
#include "engine/core/ovFile.h"

namespace Orvane
{
ovFile::ovFile()
{
    name = "ovFile";
}

ovFile::~ovFile() = default;

void ovFile::return_to_pool()
{
    free = true;
    close();
}
} // namespace Orvane
