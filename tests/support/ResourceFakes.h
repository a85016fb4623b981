#pragma once
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/VertexShader.h"
#include "support/RecordingGfx.h"

#include <string>
#include <vector>

// The Linux platform layer, with every file_exists question written down in order.
class RecordingOS : public Orvane::OperativeSystem_Linux
{
public:
    bool file_exists(const std::string& path) override;

    std::vector<std::string> checked;
};

// A texture that "loads" any file that exists and does not hold the text "broken", and counts itself.
class FileTexture : public FakeTexture
{
public:
    FileTexture();
    ~FileTexture() override;
    bool load_from_file(const std::string& path) override;

    std::string loaded_path;
    static int alive;
    static int made;
};

class FakeVertexShader : public Orvane::VertexShader
{
public:
    bool compile() override { return true; }
};

class FakePixelShader : public Orvane::PixelShader
{
public:
    bool compile() override { return true; }
};

// A program that links whatever it is given and has no uniforms.
class FakeShader : public Orvane::Shader
{
public:
    bool link() override;
    void begin() override {}
    void end() override {}
    bool set_float(const std::string&, float) override { return false; }
    bool set_vector2(const std::string&, const Orvane::Vector2<float>&) override { return false; }
    bool set_vector3(const std::string&, const Orvane::Vector3<float>&) override { return false; }
    bool set_color(const std::string&, const Orvane::Color&) override { return false; }
    bool set_vector4(const std::string&, float, float, float, float) override { return false; }
    bool set_int(const std::string&, int) override { return false; }
    bool set_int2(const std::string&, const Orvane::Vector2<int>&) override { return false; }
    bool set_int3(const std::string&, int, int, int) override { return false; }
    bool set_int4(const std::string&, float, float, float, float) override { return false; }
    bool set_matrix(const std::string&, const Orvane::Matrix&) override { return false; }
    bool set_texture(const std::string&, int, Orvane::Texture*) override { return false; }
};

// A headless device whose textures load from files and whose shader stages and programs need no driver.
class ResourceGfx : public RecordingGfx
{
public:
    Orvane::Texture2D* create_texture() override { return new FileTexture(); }
    Orvane::Shader* create_shader() override { return new FakeShader(); }
    Orvane::PixelShader* create_pixel_shader() override { return new FakePixelShader(); }
    Orvane::VertexShader* create_vertex_shader() override { return new FakeVertexShader(); }
};

// A reference that remembers who told it they were going away.
class WatchingReference : public Orvane::Reference
{
public:
    void unlink(Orvane::Reference* other) override
    {
        told.push_back(other);
        Orvane::Reference::unlink(other);
    }

    std::vector<Orvane::Reference*> told;
};

// Writes `text` to `path`, making the folders on the way; false when it cannot.
bool write_text_file(const std::string& path, const std::string& text);
