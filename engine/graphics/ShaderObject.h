#pragma once
#include "engine/graphics/Resource.h"

#include <string>

namespace Orvane
{
enum ShaderStage
{
    ShaderStage_Pixel = 0,
    ShaderStage_Vertex = 1,
};

// The GLSL source text of one shader stage. Programs (Shader) link stages; the resource manager owns both.
class ShaderObject : public Resource
{
public:
    ShaderObject(int stage, int resource_type);
    ~ShaderObject() override;
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;

    // Reads the file (text mode, so line breaks come as single line feeds); false when it cannot be opened,
    // leaving no source.
    virtual bool load_source(const std::string& path);
    // True once the driver has the stage, also after a failed compile (whose log is written; linking then fails).
    virtual bool compile() = 0;
    // The driver's name for the compiled stage, 0 when it has none.
    virtual unsigned get_handle() const { return 0; }

    int get_stage() const { return stage; }
    const char* get_source() const { return source; }
    int get_source_length() const { return source_length; }
    // Bytes of actual text: the buffer may end in zeros where line breaks were shortened.
    int get_text_length() const;

protected:
    int stage;
    int source_length = 0;
    char* source = nullptr; // not terminated; source_length bytes
};
} // namespace Orvane
