// The interface and effect content of GameResources read through the engine's own readers: every sheet, bank,
// particle file and layout file the code names loads without a log line, every name the code asks for is there,
// and the fog pieces follow the floor's corner table.
#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/screens/Tutorial.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Orvane;

namespace
{
// Tables of names and expected values drive GoogleTest cases that load the real GameResources
// folder and compare what comes back. A fixture builds a fresh resource manager for each test,
// registers the folders and loaders, then empties the log, so a line found at the end of a test
// was caused by that test's own loads. The sheet, animation and particle tests walk their tables
// and look up areas by name. The layout tests read positions from the gui files and check them by
// arithmetic against picture sizes, and the fog test decodes the texture and samples its alpha.
const std::string INTERFACE_ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

// The folders the game registers for each type at start-up.
struct Folders
{
    int type;
    std::vector<std::string> folders;
};
// Lookups search by resource type, so a folder has to be listed under each type it holds. The
// texture and sheet rows name the same eight folders because a sheet's areas are checked against
// textures found through the texture row.
const Folders GAME_FOLDERS[] = {
    {ResourceType_Texture, {"dungeon", "entities", "items", "equipment", "effects", "gui", "gui/controllers", "intro"}},
    {ResourceType_SpriteSheet,
     {"dungeon", "entities", "items", "equipment", "effects", "gui", "gui/controllers", "intro"}},
    {ResourceType_AnimBank, {"entities", "effects", "dungeon", "gui", "gui/controllers", "intro"}},
    {ResourceType_ParticleSystemDefs, {"effects"}},
};

// Both ends are included: numbered("area%i", 0, 14) gives fifteen names, area0 to area14. The
// format must hold exactly one integer conversion, since the index is the only argument passed,
// and a last below first gives an empty list.
std::vector<std::string> numbered(const std::string& format, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; i++)
        names.push_back(format_string(format.c_str(), i));
    return names;
}

// Every sheet the HUD, the floor and the effects look up by a fixed name, with the areas asked for.
struct SheetNames
{
    std::string sheet;
    std::vector<std::string> areas;
};

// Fixed lists are written out as literals, while families with a regular naming scheme are
// generated, so a new achievement or pad glyph needs one change here. The sheets "gamepad" and
// "xbox_one_tutorial" each hold an area named after the other, so the two entries are not
// interchangeable.
std::vector<SheetNames> required_sheets()
{
    std::vector<SheetNames> sheets = {
        {"fog", numbered("area%i", 0, 14)},
        {"shadow", {"shadow"}},
        {"combat_effects",
         {"slash_diagonal_1", "slash_diagonal_2", "slash_diagonal_3", "slash_diagonal_4", "slash_diagonal_5",
          "slash_diagonal_6", "cross_slash_1", "cross_slash_2", "cross_slash_3", "cross_slash_4", "big_circle"}},
        {"alert_icons", {"alerted", "sleeping"}},
        {"game_menus",
         {"enemy_behind_bar_small", "enemy_life_bar_small", "enemy_behind_bar", "enemy_life_bar",
          "ability_selection_opener", "ability_selection_opener_open", "action_bkg_selected", "action_bkg_unselected",
          "inventory_gamepad", "shopkeeper_menu", "btn_abilities_menu_detailed", "btn_abilities_menu_compact",
          "arrow_up_scroll", "arrow_down_scroll", "scroll", "scroll_bar", "btn_inventory", "btn_inventory_over",
          "btn_journal", "btn_journal_over", "btn_map", "btn_map_over", "btn_main_menu", "btn_main_menu_over",
          "selection_mark", "inventory_menu"}},
        {"warning_box", {"warning_box", "warning_selection", "controller"}},
        {"cursor", {"cursor", "cursor_click", "cursor_attack"}},
        {"floppy_disk", {"floppy_disk"}},
        {"gamepad", {"xbox_one_tutorial"}},
        {"xbox_one_tutorial", {"gamepad"}},
    };
    // Each achievement needs a lit and an unlit picture: 26 "_on" names and 26 "_off" names make
    // 52 areas. Raising the last index means changing it in both calls.
    SheetNames achievements{"achievements", numbered("achiev_%i_on", 0, 25)};
    for (const std::string& name : numbered("achiev_%i_off", 0, 25))
        achievements.areas.push_back(name);
    sheets.push_back(achievements);
    SheetNames pad{"xbox_controller_buttons", {}};
    for (const char* glyph : {"dpad_up", "dpad_down", "dpad_left", "dpad_right", "button_menu", "button_view",
                              "left_thumbstick", "right_thumbstick", "button_LB", "button_RB", "button_a", "button_b",
                              "button_x", "button_y", "button_left_trigger_mini", "button_right_trigger_mini"})
    {
        // Each glyph adds two areas, the plain one and the same name with "_pressed", so the 16
        // glyphs ask for 32 areas.
        pad.areas.push_back(glyph);
        pad.areas.push_back(std::string(glyph) + "_pressed");
    }
    sheets.push_back(pad);
    return sheets;
}

// One animation that must exist in a bank, with the loop flag its definition must carry. The flag
// is compared exactly, so an animation that loops where false is expected fails just as one that
// stops where true is expected.
struct BankNames
{
    std::string bank;
    std::string animation;
    bool loops;
};
const BankNames REQUIRED_ANIMATIONS[] = {
    {"combat_effects", "magic_hit_02", false},
    {"combat_effects", "magic_hit_03", false},
    {"combat_effects", "magic_hit_04", false},
    {"combat_effects", "blood_splat", true},
    {"waiting_turn", "waiting_turn", true},
    {"xbox_controller_buttons", "tiny_right_stick_movement", true},
    {"xbox_controller_buttons", "tiny_left_stick_movement", true},
};

// The particle systems of the level-up burst and of the ability visuals of kind "ps".
const char* const PARTICLE_SYSTEMS[] = {"level_up",     "fire_burst",     "frost_burst",  "shock_burst",
                                        "poison_cloud", "darkness_burst", "healing_aura", "teleport_flash",
                                        "arcane_burst", "holy_light",     "earth_burst",  "blood_burst",
                                        "buff_aura",    "smoke_puff"};
} // namespace

// Sets up the resource manager as the tests need it. GoogleTest constructs a new fixture object
// for every test, so no loaded sheet or log line carries over from one test to the next.
class InterfaceContentTest : public TestSupport::PlatformFixture
{
protected:
    InterfaceContentTest()
    {
        resources.set_root_folder(INTERFACE_ROOT);
        for (const Folders& list : GAME_FOLDERS)
            for (const std::string& folder : list.folders)
                resources.add_folder(list.type, folder, false);
        // The animation bank and particle loaders must be in place before a test asks for either
        // type, because the tests cast the returned resource straight to the concrete class.
        register_anim_bank_loader();
        resources.set_loader(ResourceType_ParticleSystemDefs, load_particle_system_defs_resource);
        logger.lines.clear(); // the folders are announced as they are added
    }

    // Joins the captured log lines, one to a row, so that a failed silence check prints what was
    // logged instead of only saying that the list was not empty.
    std::string log_text() const
    {
        std::string text;
        for (const std::string& line : logger.lines)
            text += line + "\n";
        return text;
    }

    ResourceManager resources;
};

// Goes through the required sheets twice over: first the areas the code asks for, then every area
// the sheet really has, so a broken area nobody asked for is caught too.
TEST_F(InterfaceContentTest, EverySheetTheCodeNamesLoadsSilentlyWithItsAreasOnTexturesThatExist)
{
    for (const SheetNames& wanted : required_sheets())
    {
        SCOPED_TRACE(wanted.sheet);
        SpriteSheet* sheet = resources.get_sprite_sheet(wanted.sheet);
        // A missing sheet ends the test here because the pointer is used below. Missing areas are
        // only expectations, so one run reports all of those in a sheet.
        ASSERT_NE(sheet, nullptr);
        for (const std::string& area : wanted.areas)
            EXPECT_NE(sheet->find_area(area), nullptr) << area;
        std::set<std::string> names;
        for (const SpriteSheetArea* area : sheet->areas)
        {
            // Areas are looked up by name, so names must be unique within a sheet. The set's
            // insert returns false in second when the name was already there, which is what
            // reports the duplicate.
            EXPECT_TRUE(names.insert(area->name).second) << "two areas called " << area->name;
            EXPECT_GT(area->source.width, 0.0f) << area->name;
            EXPECT_GT(area->source.height, 0.0f) << area->name;
            std::string path;
            // This only shows that a file of that name is found in the texture folders; the
            // picture itself is not decoded here.
            EXPECT_TRUE(resources.find_file(area->texture_name + ".png", ResourceType_Texture, path))
                << area->texture_name;
        }
    }
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

TEST_F(InterfaceContentTest, PicturesThatTheCodeLaysOverEachOtherHaveTheSameSize)
{
    // A gauge's fill is cut from its own rectangle and stood on the background's bottom edge; a life bar's fill
    // covers its background; a pressed glyph replaces its button in place.
    const struct
    {
        // The sheet both areas come from, then the picture drawn below or first, then the one that
        // covers or replaces it.
        const char* sheet;
        const char* under;
        const char* over;
    } pairs[] = {
        {"game_menus", "hp_bkg", "hp_foreground"},
        {"game_menus", "mana_bkg", "mana_foreground"},
        {"game_menus", "enemy_behind_bar_small", "enemy_life_bar_small"},
        {"game_menus", "enemy_behind_bar", "enemy_life_bar"},
        {"game_menus", "action_bkg_selected", "action_bkg_unselected"},
        {"game_menus", "ability_selection_opener", "ability_selection_opener_open"},
        {"game_menus", "btn_inventory", "btn_inventory_over"},
        {"achievements", "achiev_7_on", "achiev_7_off"},
        {"xbox_controller_buttons", "button_a", "button_a_pressed"},
        {"xbox_controller_buttons", "tiny_left_stick_0", "tiny_right_stick_3"},
    };
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(std::string(pair.sheet) + " " + pair.under + " / " + pair.over);
        SpriteSheet* sheet = resources.get_sprite_sheet(pair.sheet);
        ASSERT_NE(sheet, nullptr);
        SpriteSheetArea* under = sheet->find_area(pair.under);
        SpriteSheetArea* over = sheet->find_area(pair.over);
        ASSERT_TRUE(under != nullptr && over != nullptr);
        // Size and origin must both agree. With equal sizes but different origins the second
        // picture would still be shifted against the first when both are drawn at one position.
        // The values are compared exactly, without a tolerance.
        EXPECT_EQ(under->source.width, over->source.width);
        EXPECT_EQ(under->source.height, over->source.height);
        EXPECT_EQ(under->origin.x, over->origin.x);
        EXPECT_EQ(under->origin.y, over->origin.y);
    }
    // The ability chooser's frame hangs from its bottom-right corner only at this size.
    SpriteSheetArea* frame = resources.get_sprite_sheet("game_menus")->find_area("shopkeeper_menu");
    // The loop above has already asserted that "game_menus" loads, so only the area itself still
    // needs a check before its size is read.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->source.width, 400.0f);
    EXPECT_EQ(frame->source.height, 500.0f);
}

TEST_F(InterfaceContentTest, AnimationBanksLoadSilentlyAndEveryFrameFindsItsArea)
{
    for (const BankNames& wanted : REQUIRED_ANIMATIONS)
    {
        SCOPED_TRACE(wanted.bank + "/" + wanted.animation);
        // The manager hands back a general resource pointer; the cast relies on the bank loader
        // that the fixture registered.
        auto* bank = static_cast<SpriteAnimBank*>(resources.get_anim_bank(wanted.bank));
        ASSERT_NE(bank, nullptr);
        SpriteAnimDefinition* definition = bank->find(wanted.animation);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->loop, wanted.loops);
        // Only play-once animations end, and the attack waits for the spell hits to end.
        EXPECT_EQ(definition->play_mode, AnimPlayMode_PlayOnce);
        ASSERT_FALSE(definition->frames.empty());
        for (const SpriteAnimFrame& frame : definition->frames)
        {
            // An index of -1 marks a frame whose area name was not matched to an area of the
            // sheet, so the name is printed to show which one.
            EXPECT_NE(frame.area_index, -1) << frame.area_name;
            EXPECT_GT(frame.duration, 0.0f) << frame.area_name;
            EXPECT_EQ(frame.trigger, FrameTrigger_None) << frame.area_name;
        }
    }
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

TEST_F(InterfaceContentTest, ParticleSystemsLoadSilentlyAndEveryEmitterEnds)
{
    // The list and the folder are compared in both directions. The directory walk fails on a file
    // that is not listed, and the loop after it fails on a listed name that does not load, so
    // adding an effect means changing both.
    std::set<std::string> listed(std::begin(PARTICLE_SYSTEMS), std::end(PARTICLE_SYSTEMS));
    // Every particle file in the folder is one of the listed names, so the base content can rely on the list.
    for (const auto& entry : std::filesystem::directory_iterator(INTERFACE_ROOT + "/effects"))
    {
        // The effects folder is also registered for textures, sheets and banks, so files with
        // other extensions are passed over.
        if (entry.path().extension() != ".particle")
            continue;
        EXPECT_EQ(listed.count(entry.path().stem().string()), 1u) << entry.path().filename();
    }

    for (const char* name : PARTICLE_SYSTEMS)
    {
        SCOPED_TRACE(name);
        auto* defs = static_cast<ParticleSystemDefs*>(resources.get_particle_defs(name));
        ASSERT_NE(defs, nullptr);
        ASSERT_FALSE(defs->definitions.empty());
        // The first emitter's life is the yardstick for the rest of the system. Reading front() is
        // valid only because the list was just asserted not to be empty.
        const float life = defs->definitions.front().emitter_life;
        for (const ParticleEmitterDef& emitter : defs->definitions)
        {
            SCOPED_TRACE(emitter.name);
            // An effect is dropped only when its system stops being alive, which needs every emitter to end;
            // emitters that end at different times would cut the later ones short.
            EXPECT_FALSE(emitter.repeat);
            EXPECT_GT(emitter.emitter_life, 0.0f);
            EXPECT_LE(emitter.emitter_life, 2000.0f);
            EXPECT_EQ(emitter.emitter_life, life);
            EXPECT_GT(emitter.released_alpha, 0.0f);
            EXPECT_GT(emitter.max_particles, 0);
            SpriteSheet* sheet = resources.get_sprite_sheet(emitter.sheet);
            ASSERT_NE(sheet, nullptr) << emitter.sheet;
            EXPECT_NE(sheet->find_area(emitter.image), nullptr) << emitter.image;
            // An empty curve passes and so does one of two or more steps; only a size of exactly
            // one fails.
            for (const auto& curve : emitter.curves)
                EXPECT_NE(curve.size(), 1u) << "a one-step curve is never applied";
        }
    }
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

TEST_F(InterfaceContentTest, LayoutFilesGiveTheMainBarAndTheMinimapTheirKeys)
{
    for (const char* file : {"/gui/menu_positions.gui", "/gui/menu_positions_compact.gui"})
    {
        SCOPED_TRACE(file);
        INI_Reader layout;
        ASSERT_TRUE(layout.load(INTERFACE_ROOT + file));
        // The fallback of -1 is outside the accepted range, so a missing key fails in the same way
        // as a size of zero or less.
        EXPECT_GT(layout.get_double("GlobalGui:MiniMapSize", -1.0), 0.0);
    }

    INI_Reader layout;
    ASSERT_TRUE(layout.load(INTERFACE_ROOT + "/gui/menu_positions.gui"));
    // The lookup goes through two steps: the layout file names the sheet, and each key then names
    // an area within that sheet. Renaming an area therefore means changing the layout's value,
    // while the key stays as it is.
    const std::string sheet_name = layout.get_string("Main_Bar:sheet");
    SpriteSheet* sheet = resources.get_sprite_sheet(sheet_name);
    ASSERT_NE(sheet, nullptr) << sheet_name;
    for (const char* key : {"Main_Bar:HP_Bkg", "Main_Bar:HP_Foreground", "Main_Bar:Mana_Bkg",
                            "Main_Bar:Mana_Foreground", "Main_Bar:ActionBkgUnselected"})
    {
        const std::string area = layout.get_string(key);
        EXPECT_NE(sheet->find_area(area), nullptr) << key << " = " << area;
    }
    // The experience strip sits inside the 1280 x 720 screen.
    Vector2<float> xp = layout.get_vector2("Main_Bar:XP_Pos", Vector2<float>(-1.0f, -1.0f));
    // A missing position comes back as (-1, -1) and fails here. The largest y allowed is 713,
    // which leaves 7 pixels above the bottom of the screen.
    EXPECT_GE(xp.x, 0.0f);
    EXPECT_GE(xp.y, 0.0f);
    EXPECT_LE(xp.y, 720.0f - 7.0f);
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

// The pad tutorial's labels stand beside the 480 x 320 controller picture, where its leader lines end: those of one
// side a line apart at least (15-pixel text), so that none overlaps the next.
TEST_F(InterfaceContentTest, ThePadTutorialLabelsStandOutsideThePictureALineApart)
{
    INI_Reader layout;
    ASSERT_TRUE(layout.load(INTERFACE_ROOT + "/gui/menu_positions.gui"));
    const char* const right[] = {"selectAbility", "nextEnemy", "inventory", "weaponAttack", "abilityAttack", "pick",
                                 "help"};
    // Both lists must stay in order from top to bottom, because each label is compared with the
    // one before it.
    const char* const left[] = {"show_buffs", "previousEnemy"};
    for (const auto& side : {std::vector<const char*>(std::begin(right), std::end(right)),
                             std::vector<const char*>(std::begin(left), std::end(left))})
    {
        // Starts far above the picture so that the first label of a side has nothing to clash
        // with. After that, a label at y -80 below one at -100 passes with a gap of 20, while one
        // at -85 fails with 15.
        float above = -1000.0f;
        for (const char* key : side)
        {
            SCOPED_TRACE(key);
            const Vector2<float> at =
                layout.get_vector2(std::string("Tutorial_Gamepad_XboxOne:") + key, Vector2<float>(0.0f, 0.0f));
            // Positions are measured from the picture's centre, so 240 is half its width of 480. A
            // missing key reads as (0, 0) and fails, since 0 is less than 240.
            EXPECT_GE(std::abs(at.x), 240.0f) << "beside the picture";
            EXPECT_GE(at.y - above, 20.0f) << "a line below the label above it";
            above = at.y;
        }
    }
    // The row under the picture: below its bottom edge (160 under the centre), left to right with 20 pixels between
    // labels as wide as their longest translations (the Russian ones: about 315 and 125 pixels).
    const float movement = layout.get_vector2("Tutorial_Gamepad_XboxOne:movement", Vector2<float>(0.0f, 0.0f)).x;
    const float minimap = layout.get_vector2("Tutorial_Gamepad_XboxOne:minimap", Vector2<float>(0.0f, 0.0f)).x;
    const float pause = layout.get_vector2("Tutorial_Gamepad_XboxOne:pause_menu", Vector2<float>(0.0f, 0.0f)).x;
    // Each limit is a label's width plus the gap: 315 + 20 = 335 and 125 + 20 = 145. With movement
    // at x -300, minimap may start at 35 or further right, and pause_menu then at 180 or further.
    // Longer translations need larger limits.
    EXPECT_GE(minimap - movement, 335.0f);
    EXPECT_GE(pause - minimap, 145.0f);
    for (const char* key : {"movement", "minimap", "pause_menu"})
        EXPECT_GT(layout.get_vector2(std::string("Tutorial_Gamepad_XboxOne:") + key, Vector2<float>(0.0f, 0.0f)).y,
                  160.0f)
            << key;
}

// Every key label of the keyboard tutorial has its own place on or just above the 600 x 300 controls picture: a
// label without one would stand on the picture's corner, over the others.
TEST_F(InterfaceContentTest, EveryKeyboardTutorialLabelHasItsOwnPlaceByThePicture)
{
    INI_Reader layout;
    ASSERT_TRUE(layout.load(INTERFACE_ROOT + "/gui/menu_positions.gui"));
    // Holds the exact coordinates already taken. Only identical places count as a clash; two
    // labels a pixel apart are accepted as different.
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < Murkhollow::Tutorial::Page1::LABEL_COUNT; ++i)
    {
        // Section and key come from the tutorial's own constants and function, so a label added
        // there is tested here without a change to this loop.
        const std::string key = std::string(Murkhollow::Tutorial::KEYBOARD_LAYOUT_SECTION) + ":" +
                                Murkhollow::Tutorial::Page1::label_key(i);
        SCOPED_TRACE(key);
        // A missing key gives (0, 0), which the strict test of x against 0 rejects. Negative y
        // values down to just above -80 are allowed, for labels placed over the picture's top
        // edge.
        const Vector2<float> at = layout.get_vector2(key, Vector2<float>(0.0f, 0.0f));
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, 590.0f);
        EXPECT_GT(at.y, -80.0f);
        EXPECT_LT(at.y, 290.0f) << "above the picture's bottom border";
        EXPECT_TRUE(places.insert({at.x, at.y}).second) << "two labels in one place";
    }
}

TEST_F(InterfaceContentTest, TheInventoryLayoutFitsItsFrameWithoutOverlaps)
{
    INI_Reader layout;
    ASSERT_TRUE(layout.load(INTERFACE_ROOT + "/gui/menu_positions.gui"));
    SpriteSheet* menus = resources.get_sprite_sheet("game_menus");
    ASSERT_NE(menus, nullptr);
    const SpriteSheetArea* frame_area = menus->find_area("inventory_menu");
    ASSERT_NE(frame_area, nullptr);
    const Rectangle<float> frame(0.0f, 0.0f, frame_area->source.width, frame_area->source.height);
    const std::string sheet_name = layout.get_string("Menu_Inventory:sheet");
    SpriteSheet* sheet = resources.get_sprite_sheet(sheet_name);
    ASSERT_NE(sheet, nullptr) << sheet_name;
    // Reads one position or size and reports a missing key by name. It uses an expectation because
    // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
    // returns one. The caller carries on with the -1000 values, which then fail the later checks
    // as well.
    const auto vector = [&layout](const std::string& key)
    {
        const Vector2<float> missing(-1000.0f, -1000.0f);
        const Vector2<float> value = layout.get_vector2("Menu_Inventory:" + key, missing);
        EXPECT_NE(value, missing) << key;
        return value;
    };
    // A part must keep 6 pixels from each side of the frame. The frame starts at (0, 0), so its
    // width and height also serve as the right and bottom edges.
    const auto inside = [&frame](const Rectangle<float>& part)
    {
        return part.x >= frame.x + 6 && part.y >= frame.y + 6 && part.x + part.width <= frame.width - 6 &&
               part.y + part.height <= frame.height - 6;
    };
    // The comparisons are strict, so boxes that only touch do not overlap: one covering x 0 to 42
    // and another starting at 42 are accepted. A shared area is needed on both axes.
    const auto overlap = [](const Rectangle<float>& a, const Rectangle<float>& b)
    { return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height; };

    struct Part
    {
        std::string name;
        Rectangle<float> box;
    };
    std::vector<Part> parts;
    const Vector2<float> grid = vector("SlotItemsStart");
    // The item grid is seven columns by five rows of 42-pixel cells, so it takes 294 x 210 pixels
    // from its start point.
    parts.push_back({"grid", Rectangle<float>(grid.x, grid.y, 7 * 42.0f, 5 * 42.0f)});
    // The close button: the 28-pixel picture drawn twice as large around (width - 30, 30).
    parts.push_back({"close button", Rectangle<float>(frame.width - 30 - 28, 30 - 28, 56, 56)});
    for (const char* slot : {"Head", "Left_Hand", "Right_Hand", "Foot", "Ring1", "BodyArmor", "Pants"})
    {
        const std::string key = std::string("EquipmentSlot_") + slot;
        const Vector2<float> at = vector(key + "_Pos");
        const Vector2<float> side = vector(key + "_Size");
        EXPECT_GE(side.x, 32.0f) << key;
        const std::string image = layout.get_string("Menu_Inventory:" + key + "_Img");
        const SpriteSheetArea* area = sheet->find_area(image);
        ASSERT_NE(area, nullptr) << key << " = " << image;
        // The slot's box is built from its position as the top-left corner. An image with another
        // origin would be drawn away from the box that is tested here.
        EXPECT_EQ(area->origin, Vector2<float>(0.0f, 0.0f)) << image << ": the position is the slot's corner";
        parts.push_back({key, Rectangle<float>(at.x, at.y, side.x, side.y)});
    }
    for (const char* stat : {"Attack", "Magic", "Defense"})
    {
        const std::string key = std::string("Stat_") + stat;
        const std::string image = layout.get_string("Menu_Inventory:" + key + "_Image");
        const SpriteSheetArea* area = sheet->find_area(image);
        ASSERT_NE(area, nullptr) << key << " = " << image;
        const Vector2<float> at = vector(key + "_Image_Pos");
        parts.push_back({key, Rectangle<float>(at.x, at.y, area->source.width, area->source.height)});
        // The value starts right of its icon, its letters (pen line at the bottom) beside it.
        const Vector2<float> value = vector(key + "_Value_Pos");
        // Text is positioned by its pen line, so a value's box reaches from 12 pixels above its y
        // down to y. The value must start at or beyond the icon's right edge.
        EXPECT_GE(value.x, at.x + area->source.width) << key;
        EXPECT_TRUE(inside(Rectangle<float>(value.x, value.y - 12, 40, 12))) << key;
    }
    // The eight text rows: a line of 12 pixels above each pen line, the values 60 pixels wide at least.
    const double text_scale = layout.get_double("Menu_Inventory:STATS_FONT_Size", 0.0);
    // A missing size reads as 0 and fails, as does a scale too small to show.
    EXPECT_GT(text_scale, 0.5) << "the stats texts show";
    for (const char* row : {"LEVEL_LABEL_Pos", "XP_LABEL_Pos", "HP_LABEL_Pos", "MANA_LABEL_Pos"})
    {
        const Vector2<float> at = vector(std::string("STATS_") + row);
        parts.push_back({row, Rectangle<float>(at.x, at.y - 12, 50, 12)});
    }
    // The key endings differ: the level and experience values end in "_Pos", the health and mana
    // values in "_Val". They must match the layout file as written.
    for (const char* row : {"LEVEL_VALUE_Pos", "XP_VALUE_Pos", "HP_VALUE_Val", "MANA_VALUE_Val"})
    {
        const Vector2<float> at = vector(std::string("STATS_") + row);
        parts.push_back({row, Rectangle<float>(at.x, at.y - 12, 80, 12)});
    }
    // The gold line: the icon at x 50 (its origin there), the text 20 pixels right of it.
    const SpriteSheetArea* gold = menus->find_area("gold");
    ASSERT_NE(gold, nullptr);
    const float gold_y = vector("MoneyTextOffset").y;
    // The box covers icon and text together: it starts at x 50 less the icon's origin and is as
    // wide as the icon plus the 20-pixel shift and 60 pixels for the amount. Only the y of
    // MoneyTextOffset is used.
    parts.push_back({"gold", Rectangle<float>(50 - gold->origin.x, gold_y - gold->origin.y, gold->source.width + 20 + 60,
                                              gold->source.height)});

    for (size_t i = 0; i < parts.size(); ++i)
    {
        // The close button reaches over the 6-pixel margin by design of its numbers: it runs from
        // width - 58 to width - 2 and from y 2 to 58, so the inside check would reject it. It
        // still takes part in the overlap check.
        if (parts[i].name != "close button")
        {
            EXPECT_TRUE(inside(parts[i].box)) << parts[i].name << " leaves the frame";
        }
        // Starting at i + 1 compares each pair once and no part with itself; the 21 parts give 210
        // pairs.
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i].box, parts[j].box)) << parts[i].name << " overlaps " << parts[j].name;
    }
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

namespace
{
// The floor's corner table: corners out of view (top-left, top-right, bottom-left, bottom-right) -> fog piece.
struct FogCase
{
    // True means the corner is out of view. The order is the one used by the corner arrays in the
    // test below, so the two must change together.
    bool out[4];
    int piece;
};
// Four corners give sixteen combinations. The fifteen with at least one corner out of view are
// listed, each with its own piece; the one with all corners in view has no entry.
const FogCase FOG_TABLE[] = {
    {{true, true, true, true}, 4},     {{false, true, true, true}, 13},  {{true, false, true, true}, 12},
    {{true, true, false, true}, 10},   {{true, true, true, false}, 9},   {{true, false, false, false}, 8},
    {{false, true, false, false}, 6},  {{false, false, true, false}, 2}, {{false, false, false, true}, 0},
    {{true, false, false, true}, 14},  {{false, true, true, false}, 11}, {{true, true, false, false}, 7},
    {{false, false, true, true}, 1},   {{true, false, true, false}, 5},  {{false, true, false, true}, 3},
};
} // namespace

TEST_F(InterfaceContentTest, EachFogPieceIsOpaqueTowardTheCornersOutOfViewAndClearTowardThoseInView)
{
    SpriteSheet* fog = resources.get_sprite_sheet("fog");
    ASSERT_NE(fog, nullptr);
    ASSERT_EQ(fog->get_area_count(), 15);
    std::string texture_path;
    ASSERT_TRUE(resources.find_file(fog->areas[0]->texture_name + ".png", ResourceType_Texture, texture_path));
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb_image return four bytes a pixel whatever the file holds, which
    // the alpha lookup depends on; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(texture_path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    // Rows follow one another without padding and alpha is the fourth byte. In a texture 256 wide,
    // pixel (1, 1) has its alpha at (256 + 1) * 4 + 3 = 1031. Nothing here checks the range.
    auto alpha_at = [&](int x, int y) { return static_cast<int>(pixels[(y * width + x) * 4 + 3]); };

    std::set<int> pieces;
    for (const FogCase& c : FOG_TABLE)
    {
        SCOPED_TRACE(format_string("piece %i", c.piece));
        pieces.insert(c.piece);
        SpriteSheetArea* area = fog->find_area(format_string("area%i", c.piece));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->texture_name, fog->areas[0]->texture_name) << "the fog mesh draws from one texture";
        const int x0 = static_cast<int>(area->source.x);
        const int y0 = static_cast<int>(area->source.y);
        const int w = static_cast<int>(area->source.width);
        const int h = static_cast<int>(area->source.height);
        // The piece must lie wholly within the decoded picture before its pixels are read, since
        // the lookup would otherwise reach past the buffer.
        ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x0 + w <= width && y0 + h <= height);
        // The pixel one in from each corner of the piece.
        const int corner_x[4] = {x0 + 1, x0 + w - 2, x0 + 1, x0 + w - 2};
        // For a piece starting at 32 and 16 pixels wide, the last column is 47, so the sampled
        // columns are 33 and 46. Staying one pixel in avoids the outermost row and column.
        const int corner_y[4] = {y0 + 1, y0 + 1, y0 + h - 2, y0 + h - 2};
        const char* corner_names[4] = {"top-left", "top-right", "bottom-left", "bottom-right"};
        for (int corner = 0; corner < 4; corner++)
        {
            int alpha = alpha_at(corner_x[corner], corner_y[corner]);
            // The limits leave a wide gap: an alpha from 16 to 239 fails in either state, so a
            // half-faded corner is never accepted.
            if (c.out[corner])
                EXPECT_GE(alpha, 240) << corner_names[corner] << " is out of view";
            else
                EXPECT_LE(alpha, 15) << corner_names[corner] << " is in view";
        }
        // Along an edge between two corners in the same state the fog does not change: neighbouring pieces meet
        // without a seam.
        for (int corner = 0; corner < 4; corner += 2)
        {
            // Corner 0 pairs the two top corners and corner 2 the two bottom ones, so the top and
            // bottom edges are sampled. For piece 7 the middle of the top edge must be opaque and
            // that of the bottom edge clear; piece 5 has differing corners on both edges and is
            // skipped.
            if (c.out[corner] != c.out[corner + 1])
                continue;
            int a = alpha_at(x0 + w / 2, corner_y[corner]);
            EXPECT_EQ(a >= 128, c.out[corner]) << "middle of the edge by " << corner_names[corner];
        }
    }
    // The set drops repeats, so a size of 15 shows that no two rows of the table share a piece.
    EXPECT_EQ(pieces.size(), 15u);
    // The buffer belongs to stb_image and is released only after the last sample, because the
    // lookup reads it through a captured reference.
    stbi_image_free(pixels);
}
