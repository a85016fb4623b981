/*
 * Checks how the resource manager turns a type and a name into a file, caches what it loads and
 * lets go of it again. Each test writes small files under a temporary root, asks the manager for
 * resources and compares the returned pointers with what the fakes recorded. The platform layer
 * lists the paths looked at, in order, the logger keeps its lines, and FileTexture counts objects
 * made and still alive. These records pile up, so a test clears them, or notes the count, just
 * before the request it judges.
 */
#include "engine/core/ResourceManager.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderObject.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/Texture2D.h"
#include "support/PlatformFixture.h"
#include "support/ResourceFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Sprite sheets are parsed when loaded, so tests that load one need this text instead of the
// default "image".
const char* const ONE_AREA_SHEET = "<sheets><sheet name=\"a\" texture=\"t\"/></sheets>";

// A log, a platform layer that records which files were looked at, a headless device and a manager whose root is
// a fresh folder.
class ResourceManagerTest : public testing::Test
{
protected:
    ResourceManagerTest()
    {
        log.add_logger(&logger);
        root = temp.path() + "GameResources";
        resources.set_root_folder(root);
    }

    // Writes a file under the root.
    void make(const std::string& relative_path, const std::string& text = "image")
    {
        // A failed ASSERT here ends only this helper, not the test that called it.
        ASSERT_TRUE(write_text_file(root + "/" + relative_path, text));
    }

    // Keeps the given order, since the tests compare the order of lookups as well as the paths:
    // "gui/a.png" becomes root + "/gui/a.png".
    std::vector<std::string> under_root(const std::vector<std::string>& relative_paths) const
    {
        std::vector<std::string> paths;
        for (const std::string& path : relative_paths)
            paths.push_back(root + "/" + path);
        return paths;
    }

    // Members are destroyed from the bottom up, so the manager goes first, while the device,
    // platform layer and log still exist, and the log goes before the logger it was given. Keep
    // this order when adding members.
    TestSupport::RecordingLogger logger;
    LogManager log;
    RecordingOS os;
    ResourceGfx gfx;
    TestSupport::TempFolder temp;
    std::string root;
    ResourceManager resources;
};

// Loads nothing but counts what it was asked, to show which requests reach a type's loader.
struct LoaderCall
{
    std::string path;
    std::string name;
    int size;
};
// Global because the loader is a free function with no access to the fixture. It outlasts a single
// test, so a test that counts calls must empty it first.
std::vector<LoaderCall> loader_calls;

Resource* recording_loader(const std::string& path, const std::string& name, int size)
{
    loader_calls.push_back({path, name, size});
    // The object carries no name: the manager gives it one, as the font test shows. The caller
    // takes ownership.
    return new Resource(ResourceType_Font);
}
} // namespace

TEST_F(ResourceManagerTest, BareTextureNamesTryTheRootFirstThenEachFolderPngBeforeJpg)
{
    resources.add_folder(ResourceType_Texture, "gui", false);
    resources.add_folder(ResourceType_Texture, "items", false);

    os.checked.clear();
    EXPECT_EQ(resources.get_texture("sword"), nullptr);
    // Three places with two extensions each make six lookups, and both extensions are tried at one
    // place before moving to the next.
    EXPECT_EQ(os.checked, under_root({"sword.png", "sword.jpg", "gui/sword.png", "gui/sword.jpg", "items/sword.png",
                                      "items/sword.jpg"}));

    // A name with an extension takes the path of every other type: folders first, the root last.
    os.checked.clear();
    EXPECT_EQ(resources.get_texture("sword.png"), nullptr);
    EXPECT_EQ(os.checked, under_root({"gui/sword.png", "items/sword.png", "sword.png"}));
    EXPECT_EQ(FileTexture::alive, 0) << "a texture made for a failed lookup must not be left behind";
}

TEST_F(ResourceManagerTest, TheFirstPlaceThatHoldsTheTextureWins)
{
    struct Case
    {
        const char* name;
        // Each entry is a path, optionally followed by a colon and the text to write. The text
        // "broken" stands for an image that fails to load.
        std::vector<std::string> files;
        const char* expected; // relative to the root; "" for no texture
    };
    const Case CASES[] = {
        {"a", {"gui/a.png", "a.jpg"}, "a.jpg"},                // the root beats the folders for bare names
        {"b", {"items/b.png", "gui/b.jpg"}, "gui/b.jpg"},      // folders in adding order
        {"c", {"gui/c.jpg", "gui/c.png"}, "gui/c.png"},        // png before jpg at one place
        {"d.png", {"d.png", "items/d.png"}, "items/d.png"},    // with an extension the root comes last
        {"e", {"e.png:broken", "items/e.jpg"}, "items/e.jpg"}, // an undecodable file lets the search go on
        {"f", {"f.png:broken"}, ""},
        {"g.jpg", {"gui/g.jpg:broken", "g.jpg"}, ""}, // with an extension the first file found decides
    };
    resources.add_folder(ResourceType_Texture, "gui", false);
    resources.add_folder(ResourceType_Texture, "items", false);
    // All rows share one root and one manager, so each needs a name of its own. Otherwise files or
    // a cached texture from an earlier row could answer.
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& file : c.files)
        {
            // "e.png:broken" has its colon at 5, giving the path "e.png" and the text "broken".
            // Without a colon, find returns npos and substr(0, npos) keeps the whole entry.
            size_t colon = file.find(':');
            make(file.substr(0, colon), colon == std::string::npos ? "image" : file.substr(colon + 1));
        }
        int before = FileTexture::made;
        Texture* texture = resources.get_texture(c.name);
        if (c.expected[0] == '\0')
        {
            EXPECT_EQ(texture, nullptr);
        }
        else
        {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(static_cast<FileTexture*>(texture)->loaded_path, root + "/" + c.expected);
            // The name is the one asked for, not the file found: "a" stays "a" although a.jpg was
            // loaded, and "d.png" keeps its extension.
            EXPECT_EQ(texture->name, c.name);
        }
        EXPECT_LE(FileTexture::made - before, 1) << "one texture object serves every attempt";
    }
    // Rows a to e each leave one cached texture. The failed rows f and g must leave none alive
    // outside the cache.
    EXPECT_EQ(FileTexture::alive, resources.get_resource_count(ResourceType_Texture));
}

TEST_F(ResourceManagerTest, FilesAreFoundInFoldersThenTheRoot)
{
    const std::string absolute = temp.path() + "elsewhere";
    resources.add_folder(ResourceType_SpriteSheet, "sheets", false);
    // The last argument marks the folder as absolute: it is searched as given, while "sheets" is
    // placed under the root.
    resources.add_folder(ResourceType_SpriteSheet, absolute, true);

    // A marker value, to show that a failed search leaves the output argument alone.
    std::string path = "untouched";
    os.checked.clear();
    EXPECT_FALSE(resources.find_file("hero", ResourceType_SpriteSheet, path));
    EXPECT_EQ(path, "untouched");
    EXPECT_EQ(os.checked,
              (std::vector<std::string>{root + "/sheets/hero.sheet", absolute + "/hero.sheet", root + "/hero.sheet"}));

    make("hero.sheet", ONE_AREA_SHEET);
    EXPECT_TRUE(resources.find_file("hero", ResourceType_SpriteSheet, path));
    EXPECT_EQ(path, root + "/hero.sheet");
    // The copy in the root still exists, but the folder is searched earlier and now wins.
    // find_file therefore looks at the disk again on each of these calls.
    ASSERT_TRUE(write_text_file(absolute + "/hero.sheet", ONE_AREA_SHEET));
    EXPECT_TRUE(resources.find_file("hero", ResourceType_SpriteSheet, path));
    EXPECT_EQ(path, absolute + "/hero.sheet");

    // A relative folder stays where the root was when it was first used.
    resources.set_root_folder(temp.path() + "moved");
    os.checked.clear();
    std::string ignored;
    resources.find_file("villain", ResourceType_SpriteSheet, ignored);
    ASSERT_FALSE(os.checked.empty());
    EXPECT_EQ(os.checked.front(), root + "/sheets/villain.sheet");
    // The root's own lookup does follow the change, unlike the relative folder above.
    EXPECT_EQ(os.checked.back(), temp.path() + "moved/villain.sheet");
}

TEST_F(ResourceManagerTest, AnEmptyRootMeansTheWorkingFolderNotTheTopOfTheFileSystem)
{
    resources.set_root_folder("");
    resources.add_folder(ResourceType_SpriteSheet, "sheets", false);
    os.checked.clear();
    std::string path;
    resources.find_file("hero", ResourceType_SpriteSheet, path);
    resources.get_texture("hero");
    // Simply joining an empty root with "/" would give "/hero.png", at the top of the file system.
    // The list covers both requests: two sheet paths, then two texture paths. The "sheets" folder
    // is absent from the latter because folders are kept per type.
    EXPECT_EQ(os.checked, (std::vector<std::string>{"sheets/hero.sheet", "hero.sheet", "hero.png", "hero.jpg"}));
}

TEST_F(ResourceManagerTest, FoldersAreAddedOnceAndFontFoldersServeTexturesToo)
{
    resources.add_folder(ResourceType_SpriteSheet, "sheets", false);
    resources.add_folder(ResourceType_SpriteSheet, "sheets", false);
    resources.add_folder(ResourceType_Font, "fonts", false);
    // Three calls give three lines: the repeated "sheets" is dropped silently, and the font folder
    // is registered for textures first and then for fonts. The digit before the colon is the log
    // level.
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"2:Added Resource folder: (SpriteSheet) 'sheets'",
                                                      "2:Added Resource folder: (Texture) 'fonts'",
                                                      "2:Added Resource folder: (Font) 'fonts'"}));

    make("sheets/a.sheet", ONE_AREA_SHEET);
    make("fonts/glyphs.png");
    EXPECT_NE(resources.get_sprite_sheet("a"), nullptr);
    EXPECT_NE(resources.get_texture("glyphs"), nullptr);

    resources.clear_paths();
    EXPECT_TRUE(logger.has("2:Cleared all Resource Paths"));
    std::string path;
    // The sheet is still on disk and was loaded above, but find_file does not answer from the
    // cache, and with its folder forgotten only the root is left to search.
    EXPECT_FALSE(resources.find_file("a", ResourceType_SpriteSheet, path));
}

TEST_F(ResourceManagerTest, AResourceIsReadOnceAndThenComesFromTheCache)
{
    make("hero.sheet", ONE_AREA_SHEET);
    SpriteSheet* first = resources.get_sprite_sheet("hero");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "hero");

    // Gone from the disk: only the cached copy can answer now.
    std::filesystem::remove(root + "/hero.sheet");
    // Drops the lookups of the first load, so an empty list afterwards proves that the second
    // request never reached the disk.
    os.checked.clear();
    EXPECT_EQ(resources.get_sprite_sheet("hero"), first);
    EXPECT_TRUE(os.checked.empty());
    EXPECT_EQ(resources.get_resource_count(ResourceType_SpriteSheet), 1);

    // A failed request keeps nothing and logs nothing of its own.
    logger.lines.clear();
    EXPECT_EQ(resources.get_sprite_sheet("villain"), nullptr);
    EXPECT_TRUE(logger.lines.empty());
    EXPECT_EQ(resources.get_resource_count(ResourceType_SpriteSheet), 1);
}

TEST_F(ResourceManagerTest, FontsAreKeptPerSizeButReadFromOneFile)
{
    loader_calls.clear();
    resources.set_loader(ResourceType_Font, recording_loader);
    // The file only has to exist, because recording_loader never opens it.
    make("main.xml", "<font/>");

    Resource* small = resources.get_font("main", 12);
    Resource* large = resources.get_font("main", 16);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(small, large);
    EXPECT_EQ(resources.get_font("main", 12), small);
    EXPECT_EQ(small->name, "main_12");
    EXPECT_EQ(large->name, "main_16");
    // Three requests but two loads: the second request for size 12 was served from the cache.
    ASSERT_EQ(loader_calls.size(), 2u);
    for (const LoaderCall& call : loader_calls)
    {
        EXPECT_EQ(call.path, root + "/main.xml");
        // The size suffix belongs to the cached name only. The loader gets the plain name and the
        // size separately.
        EXPECT_EQ(call.name, "main");
    }
    EXPECT_EQ(loader_calls[0].size, 12);
    EXPECT_EQ(loader_calls[1].size, 16);
}

TEST_F(ResourceManagerTest, ATypeWithoutALoaderYieldsNothing)
{
    // Animation banks, fonts, sound banks and particle files get their readers from their own modules.
    make("walk.anim", "<anims/>");
    make("main.xml", "<font/>");
    make("ui.soundbank", "<sounds/>");
    make("fire.particle", "<particles/>");
    // The files above exist, so a null result here comes from the missing loader and not from a
    // failed search.
    EXPECT_EQ(resources.get_anim_bank("walk"), nullptr);
    EXPECT_EQ(resources.get_font("main", 12), nullptr);
    EXPECT_EQ(resources.get_sound_bank("ui"), nullptr);
    EXPECT_EQ(resources.get_particle_defs("fire"), nullptr);
    for (int type = 0; type < ResourceType_Count; ++type)
        EXPECT_EQ(resources.get_resource_count(type), 0) << resource_type_name(type);
}

TEST_F(ResourceManagerTest, ClearingTellsEveryListenerFreesEverythingAndLoadsAfreshLater)
{
    make("hero.sheet", ONE_AREA_SHEET);
    make("stone.png");
    make("glow.ps", "void main() {}");
    resources.set_loader(ResourceType_Font, recording_loader);
    make("main.xml", "<font/>");

    std::vector<Resource*> loaded = {resources.get_sprite_sheet("hero"), resources.get_texture("stone"),
                                     resources.get_shader("glow"), resources.get_font("main", 10)};
    // Not created by the manager, yet once added it is freed by clear_resources like the loaded
    // ones.
    Resource* made_elsewhere = new Resource(ResourceType_Texture);
    resources.add_resource(ResourceType_Texture, made_elsewhere);
    // Registered twice by mistake: still freed only once.
    resources.add_resource(ResourceType_Texture, made_elsewhere);
    loaded.push_back(made_elsewhere);
    Texture* white = resources.get_white_texture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(resources.get_white_texture(), white);

    // Sized up front because listeners are registered by address: growing the vector later would
    // move them.
    std::vector<WatchingReference> watchers(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
    {
        ASSERT_NE(loaded[i], nullptr) << i;
        loaded[i]->add_listener(&watchers[i]);
    }

    logger.lines.clear();
    resources.clear_resources();
    // One entry per watcher means told exactly once, even for the resource added twice. The
    // resources are gone by now, so only the pointer values are compared and nothing is read
    // through them.
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(watchers[i].told, std::vector<Reference*>{loaded[i]}) << i;
    for (int type = 0; type < ResourceType_Count; ++type)
        EXPECT_EQ(resources.get_resource_count(type), 0) << resource_type_name(type);
    // Covers the white texture as well, which clearing must free although it is in no list.
    EXPECT_EQ(FileTexture::alive, 0);
    EXPECT_EQ(logger.lines.back(), "2:Cleared all Resources");

    int textures_made = FileTexture::made;
    EXPECT_NE(resources.get_texture("stone"), nullptr);
    EXPECT_NE(resources.get_white_texture(), nullptr);
    // Two new objects, the stone and the white texture, show that neither came from a leftover
    // pointer.
    EXPECT_EQ(FileTexture::made, textures_made + 2);
    EXPECT_EQ(resources.get_resource_count(ResourceType_Texture), 1) << "the white texture is in no list";
}

TEST_F(ResourceManagerTest, ARemovedResourceBelongsToWhoeverTookIt)
{
    make("stone.png");
    Texture* stone = resources.get_texture("stone");
    ASSERT_NE(stone, nullptr);
    resources.remove_resource(ResourceType_Texture, stone);
    EXPECT_EQ(resources.find_loaded(ResourceType_Texture, "stone"), nullptr);
    // An index that was good before the removal is out of range now, and gets nothing.
    EXPECT_EQ(resources.get_resource(ResourceType_Texture, 0), nullptr);
    // ResourceType_Count is one past the last type, so the type is checked as well as the index.
    EXPECT_EQ(resources.get_resource(ResourceType_Count, 0), nullptr);
    resources.clear_resources();
    // The stone outlives the clearing because removal took it out of the manager's hands. The test
    // must delete it itself.
    EXPECT_EQ(FileTexture::alive, 1);
    delete stone;
}

TEST_F(ResourceManagerTest, ShaderProgramsLinkWhicheverStagesExist)
{
    make("both.vs", "void main() {}");
    make("both.ps", "void main() {}");
    make("tint.ps", "void main() {}");

    Shader* both = resources.get_shader("both");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->is_linked());
    // The vertex stage comes first. Both stages and the program can share the name "both" because
    // resources are kept per type.
    ASSERT_EQ(both->get_shader_objects().size(), 2u);
    EXPECT_EQ(both->get_shader_objects()[0]->get_stage(), ShaderStage_Vertex);
    EXPECT_EQ(both->get_shader_objects()[0]->name, "both");
    EXPECT_EQ(resources.get_shader("both"), both);

    Shader* tint = resources.get_shader("tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->is_linked());
    ASSERT_EQ(tint->get_shader_objects().size(), 1u);
    EXPECT_EQ(tint->get_shader_objects()[0]->get_stage(), ShaderStage_Pixel);
    // The program uses the very object cached under the pixel shader type, not a private copy.
    EXPECT_EQ(tint->get_shader_objects()[0], resources.find_loaded(ResourceType_PixelShader, "tint"));

    logger.lines.clear();
    EXPECT_EQ(resources.get_shader("missing"), nullptr);
    EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Could not find shader named missing, make sure you have the "
                                                     "correct Pixel and Vertex shader files"});
    // Only "both" and "tint" are counted: the failed request leaves no empty program behind.
    EXPECT_EQ(resources.get_resource_count(ResourceType_ShaderProgram), 2);
}
