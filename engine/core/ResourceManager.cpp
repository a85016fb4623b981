/*
 * Turns resource names into loaded objects and owns them in one list per type. A getter first
 * searches the list of its type; on a miss it builds a path from the registered folders and the
 * root, loads the file, names the object with its cache key and appends it. Shader programs and
 * textures take routes of their own: a program is assembled from two separately cached stages, and
 * a texture may be named without its extension. Folders must be registered before the requests
 * that rely on them, and shaders and textures can only be made while Gfx::instance is set.
 * Pointers handed out stay valid until the object is deleted, at the latest by clear_resources.
 */
#include "engine/core/ResourceManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderObject.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexShader.h"
#include "engine/graphics/ovImage.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Orvane
{
ResourceManager* ResourceManager::instance = nullptr;

namespace
{
// With no OperativeSystem object every file counts as missing, so a lookup made too early fails
// like any other miss.
bool exists(const std::string& path)
{
    return OperativeSystem::instance != nullptr && OperativeSystem::instance->file_exists(path);
}

// Types arrive as plain ints and index arrays of ResourceType_Count entries, so the count itself
// is already out of range.
bool valid_type(int type)
{
    return type >= 0 && type < ResourceType_Count;
}

// The unnamed parameters only make the signature fit ResourceLoader.
Resource* load_sheet(const std::string& path, const std::string&, int)
{
    return load_sprite_sheet(path);
}

// A stage whose source cannot be read is no resource; one that fails to compile still is (its log says why,
// and the program built from it fails to link).
Resource* finish_stage(ShaderObject* stage, const std::string& path)
{
    if (stage == nullptr)
        return nullptr;
    if (!stage->load_source(path))
    {
        // The stage is in no list yet, so nobody else would free it.
        delete stage;
        return nullptr;
    }
    stage->compile();
    return stage;
}

Resource* load_vertex_shader(const std::string& path, const std::string&, int)
{
    return Gfx::instance != nullptr ? finish_stage(Gfx::instance->create_vertex_shader(), path) : nullptr;
}

Resource* load_pixel_shader(const std::string& path, const std::string&, int)
{
    return Gfx::instance != nullptr ? finish_stage(Gfx::instance->create_pixel_shader(), path) : nullptr;
}
} // namespace

ResourceManager::ResourceManager()
{
    instance = this;
    // A type without a line here, such as textures, keeps an empty suffix, and find_file then uses
    // the name exactly as given.
    extensions[ResourceType_SpriteSheet] = ".sheet";
    extensions[ResourceType_AnimBank] = ".anim";
    extensions[ResourceType_Font] = ".xml";
    extensions[ResourceType_VertexShader] = ".vs";
    extensions[ResourceType_PixelShader] = ".ps";
    extensions[ResourceType_Gui] = ".gui";
    extensions[ResourceType_SoundBank] = ".soundbank";
    extensions[ResourceType_Script] = ".as";
    extensions[ResourceType_ParticleSystemDefs] = ".particle";
    // The other entries stay null from the header's initialiser until set_loader fills them.
    loaders[ResourceType_SpriteSheet] = load_sheet;
    loaders[ResourceType_VertexShader] = load_vertex_shader;
    loaders[ResourceType_PixelShader] = load_pixel_shader;
}

ResourceManager::~ResourceManager()
{
    // A manager constructed later has taken over the pointer, and destroying this one must not
    // unset it.
    if (instance == this)
        instance = nullptr;
    clear_resources();
}

void ResourceManager::add_folder(int type, const std::string& folder, bool absolute)
{
    if (!valid_type(type))
        return;
    // List order is search order, so a folder added earlier wins when two hold the same file.
    std::vector<ResourceFolder>& list = folders[type];
    // Only the folder text is compared: "fonts" and "fonts/" count as two folders, while a repeat
    // with a different `absolute` is dropped and the first flag stays.
    auto same = [&folder](const ResourceFolder& entry) { return entry.folder == folder; };
    if (std::find_if(list.begin(), list.end(), same) != list.end())
        return;
    list.emplace_back(folder, absolute);
    // Font descriptions name their glyph images, which are then loaded as textures from the same folder.
    if (type == ResourceType_Font)
        add_folder(ResourceType_Texture, folder, false);
    log_message(LogLevel_Info,
                format_string("Added Resource folder: (%s) '%s'", resource_type_name(type).c_str(), folder.c_str()));
}

void ResourceManager::clear_paths()
{
    // The root folder, the loaders and the resources already loaded are kept: cached names still
    // resolve, and new ones are looked for in the root alone.
    for (std::vector<ResourceFolder>& list : folders)
        list.clear();
    log_message(LogLevel_Info, "Cleared all Resource Paths");
}

std::string ResourceManager::root_path(const std::string& name) const
{
    return root_folder.empty() ? name : root_folder + "/" + name;
}

bool ResourceManager::find_file(const std::string& name, int type, std::string& out_path)
{
    if (!valid_type(type))
        return false;
    const std::string file_name = name + extensions[type];
    for (ResourceFolder& folder : folders[type])
    {
        std::string candidate = folder.get_path(root_folder) + "/" + file_name;
        if (exists(candidate))
        {
            out_path = candidate;
            return true;
        }
    }
    // With an empty root the file is looked for in the working folder, never at the top of the file system.
    std::string candidate = root_path(file_name);
    if (exists(candidate))
    {
        out_path = candidate;
        return true;
    }
    return false;
}

bool ResourceManager::find_image_extension(const std::string& path_without_extension, std::string& out_extension)
{
    // The suffix is appended, never swapped: "a.b" is tried as "a.b.png". The result includes the
    // dot, so callers can join it straight on.
    for (const char* extension : {".png", ".jpg"})
    {
        if (exists(path_without_extension + extension))
        {
            out_extension = extension;
            return true;
        }
    }
    return false;
}

// Affects later loads only; resources already in the list stay as they are. Passing null switches
// loading off for the type.
void ResourceManager::set_loader(int type, ResourceLoader loader)
{
    if (valid_type(type))
        loaders[type] = loader;
}

// Matches the stored cache key exactly, which for a font includes the size. With duplicate names
// the one added first is returned.
Resource* ResourceManager::find_loaded(int type, const std::string& name) const
{
    if (!valid_type(type))
        return nullptr;
    for (Resource* resource : resources[type])
    {
        if (resource->name == name)
            return resource;
    }
    return nullptr;
}

// The name is not set here, so the caller must set it for find_loaded to find the resource.
void ResourceManager::add_resource(int type, Resource* resource)
{
    if (valid_type(type) && resource != nullptr)
        resources[type].push_back(resource);
}

void ResourceManager::remove_resource(int type, Resource* resource)
{
    if (!valid_type(type))
        return;
    std::vector<Resource*>& list = resources[type];
    auto found = std::find(list.begin(), list.end(), resource);
    // Erasing moves later entries down by one, so indexes held for get_resource then point at
    // different resources.
    if (found != list.end())
        list.erase(found);
}

Resource* ResourceManager::get_resource(int type, int index) const
{
    // The console walks the lists by index while commands may free resources: a stale index gets null, not a crash.
    if (!valid_type(type) || index < 0 || index >= static_cast<int>(resources[type].size()))
        return nullptr;
    return resources[type][index];
}

int ResourceManager::get_resource_count(int type) const
{
    return valid_type(type) ? static_cast<int>(resources[type].size()) : 0;
}

// The file is found by `name` but cached by `key`: font "main" at sizes 12 and 24 reads the same
// main.xml twice and is kept as "main_12" and "main_24". A failure is not remembered, so the next
// request tries again. `type` indexes the arrays unchecked after the first lookup, so callers must
// pass a valid one.
Resource* ResourceManager::get_from_file(int type, const std::string& name, const std::string& key, int size)
{
    if (Resource* loaded = find_loaded(type, key))
        return loaded;
    std::string path;
    // The loader is tested first, so a type without one never touches the file system.
    if (loaders[type] == nullptr || !find_file(name, type, path))
        return nullptr;
    Resource* resource = loaders[type](path, name, size);
    if (resource == nullptr)
        return nullptr;
    // Replaces whatever name the loader gave; without the key here the next request would load the
    // file again.
    resource->name = key;
    resources[type].push_back(resource);
    return resource;
}

SpriteSheet* ResourceManager::get_sprite_sheet(const std::string& name)
{
    return static_cast<SpriteSheet*>(get_from_file(ResourceType_SpriteSheet, name, name, 0));
}

Resource* ResourceManager::get_anim_bank(const std::string& name)
{
    return get_from_file(ResourceType_AnimBank, name, name, 0);
}

Resource* ResourceManager::get_font(const std::string& name, int size)
{
    return get_from_file(ResourceType_Font, name, format_string("%s_%i", name.c_str(), size), size);
}

Resource* ResourceManager::get_vertex_shader(const std::string& name)
{
    return get_from_file(ResourceType_VertexShader, name, name, 0);
}

Resource* ResourceManager::get_pixel_shader(const std::string& name)
{
    return get_from_file(ResourceType_PixelShader, name, name, 0);
}

Resource* ResourceManager::get_sound_bank(const std::string& name)
{
    return get_from_file(ResourceType_SoundBank, name, name, 0);
}

Resource* ResourceManager::get_particle_defs(const std::string& name)
{
    return get_from_file(ResourceType_ParticleSystemDefs, name, name, 0);
}

Shader* ResourceManager::get_shader(const std::string& name)
{
    if (Resource* loaded = find_loaded(ResourceType_ShaderProgram, name))
        return static_cast<Shader*>(loaded);
    // The stages go into their own lists, so they are owned there and stay cached even if no
    // program gets made.
    Resource* vertex = get_vertex_shader(name);
    Resource* pixel = get_pixel_shader(name);
    if (vertex == nullptr && pixel == nullptr)
    {
        log_message(LogLevel_Error, format_string("Could not find shader named %s, make sure you have the correct "
                                                  "Pixel and Vertex shader files",
                                                  name.c_str()));
        return nullptr;
    }
    Shader* program = Gfx::instance != nullptr ? Gfx::instance->create_shader() : nullptr;
    if (program == nullptr)
        return nullptr;
    program->name = name;
    if (vertex != nullptr)
        program->add_shader_object(static_cast<ShaderObject*>(vertex));
    if (pixel != nullptr)
        program->add_shader_object(static_cast<ShaderObject*>(pixel));
    // Linking comes after both stages are attached. The program is cached whatever the outcome, so
    // later requests get this same object without another link.
    program->link();
    resources[ResourceType_ShaderProgram].push_back(program);
    return program;
}

// The first attempt makes the texture; later attempts reuse it, so a name tried at several places makes one object.
Texture2D* ResourceManager::load_texture(Texture2D*& texture, const std::string& path)
{
    // `texture` refers to the caller's variable: after a failed load the object stays there for
    // the next attempt, and the caller must delete it if none succeeds.
    if (texture == nullptr && Gfx::instance != nullptr)
        texture = Gfx::instance->create_texture();
    if (texture == nullptr || !texture->load_from_file(path))
        return nullptr;
    return texture;
}

Texture* ResourceManager::get_texture(const std::string& name)
{
    // The name is the key as typed, so "hero" and "hero.png" become two textures even when they
    // come from one file.
    if (Resource* loaded = find_loaded(ResourceType_Texture, name))
        return static_cast<Texture*>(loaded);

    // `texture` is the object made, possibly still without an image; `result` is set only once a
    // load has succeeded.
    Texture2D* texture = nullptr;
    Texture2D* result = nullptr;
    if (!file_extension(name).empty())
    {
        std::string path;
        if (find_file(name, ResourceType_Texture, path))
            result = load_texture(texture, path);
    }
    else
    {
        std::string base = root_path(name);
        std::string extension;
        if (find_image_extension(base, extension))
            result = load_texture(texture, base + extension);
        // A file that exists but fails to load does not end the search; the next folder is still
        // tried.
        for (size_t i = 0; result == nullptr && i < folders[ResourceType_Texture].size(); ++i)
        {
            base = folders[ResourceType_Texture][i].get_path(root_folder) + "/" + name;
            if (find_image_extension(base, extension))
                result = load_texture(texture, base + extension);
        }
    }
    if (result == nullptr)
    {
        delete texture;
        return nullptr;
    }
    result->name = name;
    resources[ResourceType_Texture].push_back(result);
    return result;
}

Texture* ResourceManager::get_white_texture()
{
    // While graphics are not up this gives null and remembers nothing, so a later call can still
    // make the texture.
    if (white_texture != nullptr || Gfx::instance == nullptr)
        return white_texture;
    white_texture = Gfx::instance->create_texture();
    if (white_texture == nullptr)
        return nullptr;
    white_texture->create(1, 1, true);
    ovImage* image = new ovImage();
    image->create(1, 1, true);
    image->fill(Color(255, 255, 255, 255));
    white_texture->update_from_image(image);
    delete image;
    return white_texture;
}

void ResourceManager::clear_resources()
{
    // The loop below cannot reach this texture because it is in no list. Resetting the pointer
    // lets get_white_texture make a new one afterwards.
    if (white_texture != nullptr)
    {
        white_texture->release();
        delete white_texture;
        white_texture = nullptr;
    }
    // A resource registered twice (add_resource does not check) is freed once; and a listener that removes or
    // adds resources while being told cannot disturb the walk, which runs over lists already taken out.
    std::unordered_set<Resource*> freed;
    for (int type = 0; type < ResourceType_Count; ++type)
    {
        std::vector<Resource*> list = std::move(resources[type]);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly. A resource a listener adds now is freed in this pass if its type comes later
        // in the loop, and otherwise survives it.
        resources[type].clear();
        for (Resource* resource : list)
        {
            // The set spans all types, so a pointer held in two different lists is caught as well;
            // insert reports false the second time.
            if (!freed.insert(resource).second)
                continue;
            // Listeners are told first, while the resource is still whole, so they can drop their
            // pointers before it is released and deleted.
            resource->notify_listeners();
            resource->auto_delete = false;
            resource->release();
            delete resource;
        }
    }
    log_message(LogLevel_Info, "Cleared all Resources");
}
} // namespace Orvane
