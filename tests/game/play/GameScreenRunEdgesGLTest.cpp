// The edges of a run entered over the shipped content and drawn for real: the preview frame of a save and the
// interface a loaded game puts back.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/DialogBalloon.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/Main_Bar.h"
#include "game/rules/Ability.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "tests/game/play/GameScreenContentFixture.h"
#include "game/play/Profile.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Pet.h"
#include "game/rules/QuestManager.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class GameScreenRunEdgesGLTest : public GameScreenContentFixture
{
protected:
    Orvane::SpriteBatch batch;
};
} // namespace

// Finds the magnification by comparing two frames of the same scene point by point, so no stored
// picture is needed.
TEST_F(GameScreenRunEdgesGLTest, ThePreviewFrameShowsTheFloorTwoAndAHalfTimesMagnified)
{
    batch.set_shader(load_program("base_sprite"));
    ASSERT_TRUE(screen.enter());
    ASSERT_NE(screen.camera, nullptr);
    const int width = WIDTH;
    const int height = HEIGHT;
    // Each frame is read back right after it is drawn, since both are read from the same area and
    // the second drawing replaces the first.
    screen.draw();
    const std::vector<uint32_t> normal = read_pixels(0, 0, width, height);
    screen.render_thumbnail_frame();
    const std::vector<uint32_t> preview = read_pixels(0, 0, width, height);

    // A point q of the preview shows what the normal frame shows at o + (q - o) * zoom / scale, o being the
    // camera's origin on screen: counted for the right scale and two wrong ones, around the hero and inside the
    // floor, away from the interface.
    const float zoom = screen.camera->zoom;
    const Vector2<float> o = screen.camera->origin;
    // Counts the sample points of the preview that agree with the normal frame if the preview were
    // drawn at the given scale. With a zoom of 1 and a scale of 2.5, the preview point 50 pixels
    // right of the origin is compared with the normal point 20 pixels right of it.
    auto matches = [&](float scale)
    {
        int found = 0;
        for (int dy = -90; dy <= 90; dy += 5)
        {
            for (int dx = -90; dx <= 90; dx += 5)
            {
                const int qx = static_cast<int>(o.x) + dx;
                const int qy = static_cast<int>(o.y) + dy;
                const int px = static_cast<int>(o.x + static_cast<float>(dx) * zoom / scale);
                const int py = static_cast<int>(o.y + static_cast<float>(dy) * zoom / scale);
                // Rows lie one after another, so a point is at y * width + x. Nothing checks the
                // index: the camera's origin must be at least 90 pixels from each edge of the
                // frame.
                const uint32_t shown = preview[static_cast<size_t>(qy * width + qx)];
                if (pixel_near(shown, normal[static_cast<size_t>(py * width + px)], 24))
                    ++found;
            }
        }
        return found;
    };
    // From -90 to 90 in steps of 5 makes 37 values on each axis, 1369 points in all. The first
    // check therefore needs more than 1232 of them to agree.
    const int samples = 37 * 37;
    const int right = matches(2.5f);
    EXPECT_GT(right, samples * 9 / 10);
    // A plain stretch of floor would agree at nearly any scale, so a high count proves little
    // alone: the right scale must also beat its neighbours on both sides. With the scale equal to
    // the zoom, each point is compared with itself, which rules out a preview that was not
    // magnified.
    EXPECT_GT(right, matches(2.0f));
    EXPECT_GT(right, matches(3.2f));
    EXPECT_GT(right, matches(zoom)) << "not the normal frame";
}

TEST_F(GameScreenRunEdgesGLTest, ALoadedGameGetsItsSelectionAndRowModeBack)
{
    ASSERT_TRUE(screen.enter());
    Main_Bar* bar = Main_Bar::instance;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->ability_menu, nullptr);
    // A second active ability, so that the one put back is not the one the bar picked first.
    ASSERT_TRUE(screen.hero->learn_skill(database->find_skill("warrior_veteran")));
    std::vector<std::string> active;
    for (const CharStats::LearnedAbility& learned : screen.hero->abilities)
    {
        if (learned.ability != nullptr && learned.ability->kind != AbilityKind_Passive)
            active.push_back(learned.ability->get_name());
    }
    ASSERT_GE(active.size(), 2u);
    // The bar must not have this ability selected already, or the check after the restore would
    // pass without anything being put back.
    ASSERT_NE(bar->saved_selection().name, active.back());

    PendingRestore& pending = profile->pending_restore;
    pending.compact_rows = 1;
    pending.selected_ability = active.back();
    screen.restore_loaded_game();
    EXPECT_EQ(bar->ability_menu->compact_rows, 1);
    Main_Bar::SavedSelection selection = bar->saved_selection();
    EXPECT_EQ(selection.kind, Main_Bar::SELECTION_ABILITY);
    EXPECT_EQ(selection.name, active.back());

    // The same record serves the second restore, so the ability's name is emptied to leave the
    // item as the one saved choice. The row mode goes from 1 back to 0, which shows that both
    // values are applied.
    pending.compact_rows = 0;
    pending.selected_ability.clear();
    pending.selected_item = "hp_tube";
    screen.restore_loaded_game();
    EXPECT_EQ(bar->ability_menu->compact_rows, 0);
    selection = bar->saved_selection();
    EXPECT_EQ(selection.kind, Main_Bar::SELECTION_ITEM);
    EXPECT_EQ(selection.name, "hp_tube");
}
