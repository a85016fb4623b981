// The main menu's background without a window: stand-in pictures over a fake texture, the layout keys from a file
// of the test's own, a recording graphics device. Parallax, the fogs' drift, the eyes' timers over a seeded
// generator, the portraits variant, missing keys, and which light passes a frame runs.
#include "game/screens/Dynamic_Background.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/screens/Monster_Eyes.h"
#include "game/world/DungeonLight.h"
#include "support/RecordingGfx.h"
#include "support/TempFolder.h"
#include "support/GuiTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Where the layout file of these tests puts each keyed piece (pieces 0 to 2 and 5 to 10); pieces 3 and 4 have
// fixed places.
const Vector2<float> KEYED_BASE[Dynamic_Background::PIECE_COUNT] = {{0, -280},   {0, -230},   {0, -230}, {-170, 140},
                                                                    {-170, 340}, {-480, 65},  {300, 64}, {-140, 66},
                                                                    {460, 65},   {-300, 140}, {100, 230}};

// The tests build a Dynamic_Background without arguments and read its pieces back by index, so the
// managers and pictures must be in place before a test body starts. The piece numbers are those of
// KEYED_BASE: 5 to 8 are the heroes, 9 and 10 the fogs.
class DynamicBackgroundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gfx.set_back_buffer(1280, 720);
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        auto* glow = new FakeTexture(128, 128);
        glow->name = "light2.png";
        resources.add_resource(Orvane::ResourceType_Texture, glow);
        std::vector<GuiTestResources::Area> areas = {
            {"main_menu_1", 0, 400, 300}, {"monsters", 1, 200, 60}, {"fog", 2, 300, 100},   {"warrior", 3, 32, 40},
            {"shaman", 3, 32, 40},        {"wizard", 3, 32, 40},    {"assassin", 3, 32, 40}};
        for (int i = 0; i < Monster_Eyes::EYE_COUNT; ++i)
            eye_names.push_back("eyes_" + std::to_string(i));
        // The areas keep bare pointers into these strings, so all names are added before the first
        // pointer is taken. Adding a name afterwards could make the vector reallocate and leave
        // the pointers dangling. For the same reason the loop variable is a reference, not a copy.
        for (const std::string& name : eye_names)
            areas.push_back({name.c_str(), 4, 14, 7});
        GuiTestResources::add_sheet(resources, "main_menu_background", areas);
        GuiTestResources::add_sheet(resources, "heroes",
                                    {{"warrior_idle_01", 5, 24, 24},
                                     {"shaman_idle_01", 5, 24, 24},
                                     {"wizard_idle_01", 5, 24, 24},
                                     {"assassin_idle_01", 5, 24, 24}});
        // The layout file is looked up below this root, so the tests read their own
        // gui/menu_positions.gui and no real one.
        resources.set_root_folder(folder.path());
        camera = new Orvane::Camera2d();
        camera->set_size(1280.0f, 720.0f);
        // The origin is half of 1280 x 720, the centre of a view as large as the back buffer.
        camera->origin = Vector2<float>(640.0f, 360.0f);
    }
    void TearDown() override
    {
        // The light test points the device at this camera, so the pointer is cleared before the
        // camera is given up.
        gfx.current_camera = nullptr;
        camera->release();
        resources.clear_resources();
    }

    // Call this before building a Dynamic_Background, as the tests here do. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk when the function
    // returns.
    void write_layout(const std::string& text)
    {
        std::filesystem::create_directories(folder / "gui");
        std::ofstream(folder / "gui/menu_positions.gui") << text;
    }
    void write_keys()
    {
        std::string text = "[Main_Menu_DBackground]\n";
        // The key numbers run from 0 to 8 without a gap while the piece numbers skip 3 and 4.
        // Piece3 therefore holds piece 5 and is written as -480.000000,65.000000, and Piece8 holds
        // piece 10, the second fog.
        const int keyed[] = {0, 1, 2, 5, 6, 7, 8, 9, 10};
        for (int n = 0; n < 9; ++n)
        {
            const Vector2<float> at = KEYED_BASE[keyed[n]];
            text += "Piece" + std::to_string(n) + "=" + std::to_string(at.x) + "," + std::to_string(at.y) + "\n";
        }
        write_layout(text);
    }
    // The cast is unchecked, so it may be used just for pieces that are sprites; the tests use it
    // for the heroes, 5 to 8.
    static Orvane::Sprite* sprite(const Dynamic_Background& background, int piece)
    {
        return static_cast<Orvane::Sprite*>(background.get_piece(piece));
    }

    // Members are built from top to bottom and destroyed in reverse, so the log, the file access
    // and the folder are there before the resource manager and outlive it. Keep that order when
    // adding a member.
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os; // reads the layout file
    TestSupport::TempFolder folder;
    RecordingGfx gfx;
    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    GlobalIniReader layouts;
    ConfigManager config;
    Orvane::SpriteBatch batch;
    Orvane::Camera2d* camera = nullptr;
    std::vector<std::string> eye_names;
};

// A piece's position is the base point plus its key plus its parallax offset. The offset is
// checked per piece because factors and limits differ, and the fogs are compared with where they
// stood at zero offset.
TEST_F(DynamicBackgroundTest, ParallaxMovesEachPieceByItsFactorWithinItsLimitAndTheLightFollowsTheAssassin)
{
    write_keys();
    Dynamic_Background background;
    const Vector2<float> base(640.0f, 640.0f);
    background.move_base(base);
    background.add_parallax(Vector2<float>(0.0f, 0.0f));
    const Vector2<float> fogs[] = {background.get_piece(9)->position, background.get_piece(10)->position};

    struct ParallaxCase
    {
        Vector2<float> d;
        Vector2<float> expected[9]; // offsets of pieces 0 to 8
    };
    // The limit applies to a piece's own offset, not to d. Piece 3 has factor -2 and limit 10
    // across: d.x = -2 gives 4, while -10 would give 20 and stops at 10. The monsters, with factor
    // -4, get 8 and 40. Down the screen the limits are half as large, so d.y = -30 gives the
    // monsters 20.
    const ParallaxCase cases[] = {
        // The pointer at the window's left edge: the monsters reach exactly their limit of 40.
        {{-10, 0}, {{0, 0}, {40, 0}, {40, 0}, {10, 0}, {-10, 0}, {-10, 0}, {10, 0}, {20, 0}, {10, 0}}},
        {{-2, -1}, {{0, 0}, {8, 4}, {8, 4}, {4, 2}, {-2, -1}, {-2, -1}, {2, 1}, {4, 2}, {2, 1}}},
        // Farther values stay clamped, both ways.
        {{-25, -30}, {{0, 0}, {40, 20}, {40, 20}, {10, 5}, {-10, -5}, {-10, -5}, {10, 5}, {20, 10}, {10, 5}}},
        {{10, 5}, {{0, 0}, {-40, -20}, {-40, -20}, {-10, -5}, {10, 5}, {10, 5}, {-10, -5}, {-20, -10}, {-10, -5}}},
    };
    for (const ParallaxCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "d = (" << c.d.x << ", " << c.d.y << ")");
        // The expected offsets count from the rest position, so the offset of the case before is
        // cleared first.
        background.reset_parallax();
        background.add_parallax(c.d);
        for (int k = 0; k < 9; ++k)
        {
            SCOPED_TRACE(k);
            const Vector2<float> want = base + KEYED_BASE[k] + c.expected[k];
            EXPECT_FLOAT_EQ(background.get_piece(k)->position.x, want.x);
            EXPECT_FLOAT_EQ(background.get_piece(k)->position.y, want.y);
        }
        for (int fog = 0; fog < 2; ++fog)
        {
            EXPECT_FLOAT_EQ(background.get_piece(9 + fog)->position.x, fogs[fog].x);
            EXPECT_FLOAT_EQ(background.get_piece(9 + fog)->position.y, fogs[fog].y);
        }
        // Piece 7 is the assassin. The light must sit at the centre of its bounds right after
        // add_parallax, with no update in between.
        const Orvane::Rectangle<float> assassin = background.get_piece(7)->get_bounds();
        EXPECT_FLOAT_EQ(background.get_light()->position.x, assassin.x + assassin.width / 2.0f);
        EXPECT_FLOAT_EQ(background.get_light()->position.y, assassin.y + assassin.height / 2.0f);
    }
}

// Unlike the other pieces, the fogs take neither the base point nor the parallax offset, so they
// stand exactly at their keys. The first starts to the right and the second to the left.
TEST_F(DynamicBackgroundTest, FogsKeepTheirKeysAfterTheBaseMovesAndDriftFiftyPixelsASecondTurningAtTheEnds)
{
    write_keys();
    Dynamic_Background background;
    background.move_base(Vector2<float>(640.0f, 640.0f));
    background.add_parallax(Vector2<float>(-10.0f, -5.0f));
    EXPECT_EQ(background.get_piece(9)->position, KEYED_BASE[9]);
    EXPECT_EQ(background.get_piece(10)->position, KEYED_BASE[10]);
    EXPECT_TRUE(background.is_fog_moving_right(0));
    EXPECT_FALSE(background.is_fog_moving_right(1));

    // Elapsed time is in milliseconds, so 1000 moves a fog by its full 50 pixels.
    float second = 1000.0f;
    background.update(second);
    EXPECT_FLOAT_EQ(background.get_piece(9)->position.x, KEYED_BASE[9].x + 50.0f);
    EXPECT_FLOAT_EQ(background.get_piece(10)->position.x, KEYED_BASE[10].x - 50.0f);
    EXPECT_FLOAT_EQ(background.get_piece(9)->position.y, KEYED_BASE[9].y);

    // The first fog turns once past x = 300, the second once past x = -1000; both then come back.
    background.get_piece(9)->position.x = 295.0f;
    background.get_piece(10)->position.x = -995.0f;
    // 200 ms are 10 pixels. The fog is moved first and turned afterwards, so it overshoots its end
    // instead of stopping there: 295 becomes 305 and -995 becomes -1005.
    float step = 200.0f;
    background.update(step);
    EXPECT_FLOAT_EQ(background.get_piece(9)->position.x, 305.0f);
    EXPECT_FLOAT_EQ(background.get_piece(10)->position.x, -1005.0f);
    EXPECT_FALSE(background.is_fog_moving_right(0));
    EXPECT_TRUE(background.is_fog_moving_right(1));
    // The same step with the directions reversed brings both back to where they were put.
    background.update(step);
    EXPECT_FLOAT_EQ(background.get_piece(9)->position.x, 295.0f);
    EXPECT_FLOAT_EQ(background.get_piece(10)->position.x, -995.0f);
}

TEST_F(DynamicBackgroundTest, MissingKeysPutThePiecesAtTheBasePointAndTheFogsAtTheOrigin)
{
    // The file exists but has another section, so every piece key is missing and counts as (0, 0).
    write_layout("[Main_Menu]\nButtons_Start_Pos=0,-60\n");
    Dynamic_Background background;
    const Vector2<float> base(640.0f, 640.0f);
    background.move_base(base);
    background.add_parallax(Vector2<float>(0.0f, 0.0f));
    for (int k : {0, 1, 2, 5, 6, 7, 8})
        EXPECT_EQ(background.get_piece(k)->position, base) << "piece " << k;
    // The pixel-art layers keep their fixed places around the base point.
    EXPECT_EQ(background.get_piece(3)->position, base + Vector2<float>(-170.0f, 140.0f));
    EXPECT_EQ(background.get_piece(4)->position, base + Vector2<float>(-170.0f, 340.0f));
    EXPECT_EQ(background.get_piece(9)->position, Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(background.get_piece(10)->position, Vector2<float>(0.0f, 0.0f));
}

TEST_F(DynamicBackgroundTest, PortraitsAreLargeAndMirroredButTheShamanAndTheVariantTogglesBack)
{
    write_keys();
    Dynamic_Background background;
    struct HeroCase
    {
        int piece;
        const char* portrait;
        bool mirrored;
    };
    // Pieces 7 and 8 are the assassin and the wizard, the reverse of their order in the sheets of
    // SetUp.
    const HeroCase heroes[] = {{5, "warrior_idle_01", true},
                               {6, "shaman_idle_01", false},
                               {7, "assassin_idle_01", true},
                               {8, "wizard_idle_01", true}};
    background.toggle_variant();
    EXPECT_EQ(background.get_variant(), 1);
    for (const HeroCase& hero : heroes)
    {
        SCOPED_TRACE(hero.portrait);
        EXPECT_EQ(sprite(background, hero.piece)->get_sheet_name(), "heroes");
        EXPECT_EQ(sprite(background, hero.piece)->get_area_name(), hero.portrait);
        EXPECT_FLOAT_EQ(background.get_piece(hero.piece)->get_scale().x, 6.0f);
        EXPECT_EQ(background.get_piece(hero.piece)->is_flipped_x(), hero.mirrored);
    }
    // Going back must undo the mirroring as well as the size, or the small warrior, assassin and
    // wizard would stay flipped.
    background.toggle_variant();
    EXPECT_EQ(background.get_variant(), 0);
    for (const HeroCase& hero : heroes)
    {
        EXPECT_FLOAT_EQ(background.get_piece(hero.piece)->get_scale().x, 2.0f);
        EXPECT_FALSE(background.get_piece(hero.piece)->is_flipped_x());
    }
    // The second fog is mirrored and turns about 0.65 of its width, in both variants.
    EXPECT_TRUE(background.get_piece(10)->is_flipped_x());
    // With the fog 300 wide this is 195.
    EXPECT_FLOAT_EQ(background.get_piece(10)->origin.x, 300.0f * 1.3f / 2.0f);
}

// The eyes are tested on their own, without a background or a layout file. The fixed seed makes
// the random intervals the same in each run.
TEST_F(DynamicBackgroundTest, SeededEyesAllHideAtTheFirstUpdateThenToggleEveryFiveToTenSeconds)
{
    Orvane::random_set_seed(58);
    Monster_Eyes eyes(1.0f, "main_menu_background", 0.87f);
    ASSERT_EQ(eyes.get_eyes().size(), static_cast<size_t>(Monster_Eyes::EYE_COUNT));
    for (const Monster_Eyes::Eye& eye : eyes.get_eyes())
        EXPECT_TRUE(eye.sprite->is_visible());

    float frame = 10.0f;
    eyes.update(frame);
    // All eyes were hidden by the update at 10 ms, so the first interval of each is measured from
    // there and starts from the hidden state.
    std::vector<float> last_toggle(Monster_Eyes::EYE_COUNT, 10.0f);
    std::vector<bool> shown(Monster_Eyes::EYE_COUNT, false);
    for (const Monster_Eyes::Eye& eye : eyes.get_eyes())
        EXPECT_FALSE(eye.sprite->is_visible());

    int toggles = 0;
    // Steps of 10 up to 60000 are exact in a float, so the clock gathers no rounding error.
    for (float now = 20.0f; now <= 60000.0f; now += 10.0f)
    {
        frame = 10.0f;
        eyes.update(frame);
        for (int i = 0; i < Monster_Eyes::EYE_COUNT; ++i)
        {
            const bool visible = eyes.get_eyes()[i].sprite->is_visible();
            if (visible == shown[i])
                continue;
            // A toggle is seen at the end of the frame in which its timer runs out. A timer of
            // 7003 ms thus shows as 7010, which is why the upper bound is one frame above ten
            // seconds.
            const float interval = now - last_toggle[i];
            EXPECT_GE(interval, 5000.0f) << "eye " << i;
            EXPECT_LE(interval, 10010.0f) << "eye " << i;
            shown[i] = visible;
            last_toggle[i] = now;
            ++toggles;
        }
    }
    // A minute gives every eye at least five toggles.
    EXPECT_GE(toggles, Monster_Eyes::EYE_COUNT * 5);
}

TEST_F(DynamicBackgroundTest, LightPassesRunOnlyWithTheLightEffectsSetting)
{
    write_keys();
    Dynamic_Background background;
    // Piece 0 has the key (0, -280), so this base puts it at (0, 0).
    background.move_base(Vector2<float>(0.0f, 280.0f));
    background.add_parallax(Vector2<float>(0.0f, 0.0f));
    gfx.current_camera = camera;
    const Orvane::Texture* glow = resources.get_texture("light2.png");
    // A null pointer would compare equal to a draw recorded without a texture and spoil the count.
    ASSERT_NE(glow, nullptr);

    for (const bool lit : {false, true})
    {
        SCOPED_TRACE(lit ? "light effects on" : "light effects off");
        config.light_effects = lit;
        // Draws pile up in the recorder, so the frame before is dropped to count one setting at a
        // time.
        gfx.draws.clear();
        batch.begin_with_matrix(Orvane::BlendMode_Alpha, camera->get_view_matrix());
        background.draw();
        // The batch is closed before the draws are counted, so the frame is complete.
        batch.end_all();
        int light_draws = 0;
        int map_draws = 0;
        for (const RecordingGfx::Draw& draw : gfx.draws)
        {
            // Textures are told apart by address, and each match adds 1. With the setting on, the
            // glow and the light map are each expected once.
            light_draws += draw.texture == glow;
            map_draws += draw.texture == background.get_light_map();
        }
        EXPECT_EQ(light_draws, lit ? 1 : 0);
        EXPECT_EQ(map_draws, lit ? 1 : 0);
        // Without this, the zero counts of the unlit frame would also pass if nothing had been
        // drawn.
        EXPECT_FALSE(gfx.draws.empty()) << "the pieces were drawn";
    }
}
} // namespace
