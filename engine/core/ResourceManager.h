#pragma once
#include "engine/core/ResourceFolder.h"
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
class Shader;
class SpriteSheet;
class Texture;
class Texture2D;

// Builds a resource of one type from its file; null when the file yields nothing. `name` is the name asked for
// (without the font size) and `size` the font size, 0 for other types. The caller owns the result.
using ResourceLoader = Resource* (*)(const std::string& path, const std::string& name, int size);

// Finds, loads, caches and frees every file-backed resource. A request by type and name returns the copy already
// held, or finds the file in the folders registered for the type (then the root), hands it to the type's loader,
// names the result as asked and keeps it. The manager owns everything in its lists until clear_resources; an owner
// that wants to free one itself takes it out with remove_resource first.
class ResourceManager
{
public:
    static ResourceManager* instance;

    ResourceManager();
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void set_root_folder(const std::string& path) { root_folder = path; }
    std::string get_root_folder() const { return root_folder; }
    // Adding a folder a type already has does nothing; a font folder is registered for textures too.
    void add_folder(int type, const std::string& folder, bool absolute);
    void clear_paths();
    // The folders of the type in adding order, then the root; `out_path` is untouched when nothing is found.
    bool find_file(const std::string& name, int type, std::string& out_path);
    // ".png" before ".jpg"; false when neither file exists.
    bool find_image_extension(const std::string& path_without_extension, std::string& out_extension);

    // The formats of later modules (fonts, animation banks, sound banks, particle definitions) plug in here;
    // a type without a loader yields nothing. Sprite sheets and shader stages have theirs from the start.
    void set_loader(int type, ResourceLoader loader);
    bool has_loader(int type) const { return type >= 0 && type < ResourceType_Count && loaders[type] != nullptr; }

    Resource* find_loaded(int type, const std::string& name) const;
    // For resources made elsewhere (a font's atlas, a save preview); the manager owns them from now on.
    void add_resource(int type, Resource* resource);
    // Gives ownership back to the caller; the resource is not released.
    void remove_resource(int type, Resource* resource);
    // Null for an index outside the type's list.
    Resource* get_resource(int type, int index) const;
    int get_resource_count(int type) const;

    SpriteSheet* get_sprite_sheet(const std::string& name);
    // A name with an extension is looked for in the folders, then the root. A bare name is looked for in the
    // root first, then in the folders, ".png" before ".jpg" at each place.
    Texture* get_texture(const std::string& name);
    Resource* get_anim_bank(const std::string& name);
    // Kept as "<name>_<size>": one font file gives one resource per size.
    Resource* get_font(const std::string& name, int size);
    Resource* get_vertex_shader(const std::string& name);
    Resource* get_pixel_shader(const std::string& name);
    // A program linked from "<name>.vs" and "<name>.ps"; one stage is enough. Logs when neither exists.
    Shader* get_shader(const std::string& name);
    Resource* get_sound_bank(const std::string& name);
    Resource* get_particle_defs(const std::string& name);
    // A 1 x 1 opaque white texture for fills and fades, made on first use and in no list.
    Texture* get_white_texture();

    // Tells every listener of every resource, frees them all (and the white texture), empties every list.
    void clear_resources();

private:
    // The shared path of every type that is read from one file: cache, find, load, name, keep.
    Resource* get_from_file(int type, const std::string& name, const std::string& key, int size);
    Texture2D* load_texture(Texture2D*& texture, const std::string& path);
    std::string root_path(const std::string& name) const;

    std::vector<Resource*> resources[ResourceType_Count];
    std::vector<ResourceFolder> folders[ResourceType_Count];
    Texture2D* white_texture = nullptr;
    std::string extensions[ResourceType_Count];
    std::string root_folder = "GameResources";
    ResourceLoader loaders[ResourceType_Count] = {};
};
} // namespace Orvane
