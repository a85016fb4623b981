/*
 * Loads the text of a shader stage into a buffer it owns and measures it. Loading shortens line
 * breaks in place, so the buffer can be longer than its text; get_text_length gives the length
 * that matters for compiling.
 */
#include "engine/graphics/ShaderObject.h"

#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ovFile.h"

#include <cstring>
#include <new>

namespace Orvane
{
ShaderObject::ShaderObject(int stage, int resource_type) : Resource(resource_type), stage(stage)
{
}

ShaderObject::~ShaderObject()
{
    delete[] source;
}

bool ShaderObject::load_source(const std::string& path)
{
    delete[] source;
    source = nullptr;
    source_length = 0;
    if (OperativeSystem::instance == nullptr)
        return false;
    ovFile* file = OperativeSystem::instance->get_file();
    if (!file->open(path, FileMode_Read | FileMode_Text))
    {
        file->return_to_pool();
        return false;
    }
    int size = file->size();
    // An empty file still counts as loaded: the answer is true with source left null.
    if (size > 0)
    {
        source = new (std::nothrow) char[size]();
        if (source != nullptr)
        {
            int read = 0;
            file->read(source, 1, size, &read);
            // Files written on Windows: CR LF pairs become single line feeds, as text mode does there. The freed
            // bytes at the end stay zero.
            int kept = 0;
            for (int i = 0; i < read; i++)
            {
                // A CR without an LF right after it is kept.
                if (source[i] == '\r' && i + 1 < read && source[i + 1] == '\n')
                    continue;
                source[kept++] = source[i];
            }
            // Four bytes a, CR, LF, b leave kept at 3: the fourth byte is zeroed, source_length
            // stays 4 and get_text_length answers 3.
            std::memset(source + kept, 0, size - kept);
            source_length = size;
        }
    }
    file->return_to_pool();
    return true;
}

int ShaderObject::get_text_length() const
{
    int length = 0;
    while (length < source_length && source[length] != '\0')
        length++;
    return length;
}
} // namespace Orvane
