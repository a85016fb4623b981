/*
 * Runs the monster spawner on small maps and checks when waves come, which monsters are drawn,
 * where they land and how they arrive. A wave draws entries by weight, puts each monster on a free
 * tile and starts a fade or a drop; the monster joins the turn handler when that animation ends.
 * An arrival in view also holds an action lock meanwhile, so the tests watch the lock count, the
 * pending list and the actors together. The arrivals are moved on by updating the animation
 * manager by hand.
 */
#include "game/rules/MonsterSpawner.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Gfx.h"
#include "engine/sound/SoundManager.h"
#include "game/data/GameSound.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/rules/Enemy.h"
#include "game/rules/TurnHandler.h"
#include "game/world/FloorMapFixture.h"
#include "support/SilentSoundDevice.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr const char* THEME = "crypt";

class MonsterSpawnerTest : public FloorMapFixture
{
protected:
    MonsterSpawnerTest()
    {
        // A fixed seed makes the drawn countdowns, monsters and tiles the same on every run, so a
        // failure can be repeated.
        Orvane::random_set_seed(1234);
        for (const char* name : {"rat", "imp"})
        {
            auto* definition = new EntityDefinition();
            definition->name = name;
            definition->kind = Creature_Enemy;
            database.entities.push_back(definition);
        }
        theme = new FloorTheme();
        theme->name = THEME;
        theme->monsters = {FloorMonster{"rat", nullptr, 90, nullptr}, FloorMonster{"imp", nullptr, 30, nullptr}};
        database.floor_themes.push_back(theme);
    }

    ~MonsterSpawnerTest() override { release_enemies(); }

    void release_enemies()
    {
        // The loop runs over a copy because a release takes the enemy out of floor->enemies, which
        // would upset a loop over the list itself.
        for (LiveObject* enemy : std::vector<LiveObject*>(floor->enemies))
        {
            // The tile is cleared first, while the enemy can still be asked for its position;
            // afterwards the tile would keep a pointer to a released creature.
            floor->get_tile(enemy->get_tile_position().x, enemy->get_tile_position().y)->occupant = nullptr;
            enemy->release();
        }
    }

    void build_room()
    {
        build(FloorMapFixture::open_room());
        // The spawner finds its monsters through the theme's name, so a test that builds its own
        // map and spawns on it has to set this too.
        descriptor.theme_name = THEME;
    }

    // Arrivals lock the turn just where the player can see them, so tests of the lock call this
    // before they spawn.
    void show_everything()
    {
        for (auto& column : floor->tiles)
            for (Tile* tile : column)
                tile->in_view = true;
    }

    bool takes_turns(LiveObject* creature) const
    {
        return std::find(handler.actors.begin(), handler.actors.end(), creature) != handler.actors.end();
    }

    MonsterSpawner& spawner() { return *floor->spawner; }

    RecordingGfx gfx;
    Database database{Database::EMPTY};
    TurnHandler handler;
    Orvane::AnimationManager animation;
    FloorTheme* theme = nullptr;
};

TEST_F(MonsterSpawnerTest, WavesComeEveryCountdownOfThreeHundredToFourHundredFiftyRounds)
{
    build_room();
    spawner().restart(MonsterSpawner::roll_countdown());
    for (int wave = 0; wave < 3; ++wave)
    {
        SCOPED_TRACE(wave);
        const std::size_t before = floor->enemies.size();
        int rounds = 0;
        // The limit of 1000 rounds is well above the longest countdown. A spawner that never acts
        // ends the loop and fails the range check instead of hanging.
        while (floor->enemies.size() == before && rounds < 1000)
        {
            spawner().take_turn();
            ++rounds;
        }
        EXPECT_GE(rounds, MonsterSpawner::MIN_COUNTDOWN);
        EXPECT_LE(rounds, MonsterSpawner::MAX_COUNTDOWN);
        EXPECT_LE(floor->enemies.size() - before, 4u);
        // The wave must have drawn a new countdown within the same range, or the next pass of this
        // loop would have nothing to count.
        EXPECT_GE(spawner().countdown, MonsterSpawner::MIN_COUNTDOWN);
        EXPECT_LE(spawner().countdown, MonsterSpawner::MAX_COUNTDOWN);
    }
}

TEST_F(MonsterSpawnerTest, WavesAroundAHeroInACornerKeepClearOfTheBorders)
{
    build_room();
    int seen = 0;
    for (int wave = 0; wave < 30; ++wave)
    {
        // The centre (1, 1) is a corner, so many of the tiles around it lie in the border or
        // outside the map. These are the places the checks below must never see.
        spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 4, Vector2<int>(1, 1), 20, true, 1);
        for (LiveObject* enemy : floor->enemies)
        {
            const Vector2<int> at = enemy->get_tile_position();
            EXPECT_GE(at.x, MonsterSpawner::BORDER);
            EXPECT_GE(at.y, MonsterSpawner::BORDER);
            EXPECT_LE(at.x, 20 - MonsterSpawner::BORDER);
            EXPECT_LE(at.y, 12 - MonsterSpawner::BORDER);
            EXPECT_EQ(floor->get_tile(at.x, at.y)->occupant, enemy);
            EXPECT_EQ(enemy->level, 1);
            ++seen;
        }
        release_enemies();
    }
    // Thirty waves of four give at most 120 monsters. Asking for more than half of them keeps the
    // checks inside the loop from passing on empty waves.
    EXPECT_GT(seen, 60);
}

TEST_F(MonsterSpawnerTest, ACrowdedFloorGetsFewerMonstersThanAsked)
{
    // One free tile among occupied ones: every attempt lands on it or is lost.
    build({"#########", "#MMMMMMM#", "#MMMMMMM#", "#MMMMMMM#", "#MMM.MMM#", "#MMMMMMM#", "#MMMMMMM#", "#MMMMMMM#",
           "#########"});
    descriptor.theme_name = THEME;
    // After the first monster the single free tile is taken too, so the other three find no place.
    // The return value counts monsters placed, not monsters asked for.
    const int placed = spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 4, Vector2<int>(4, 4), 9, true, 1);
    EXPECT_EQ(placed, 1);
    ASSERT_EQ(floor->enemies.size(), 1u);
    EXPECT_EQ(floor->enemies[0]->get_tile_position(), Vector2<int>(4, 4));
}

TEST_F(MonsterSpawnerTest, EntriesAreDrawnByPositiveWeightAndNoneWhenNoWeightIsPositive)
{
    const auto entries = [](std::vector<int> weights)
    {
        std::vector<FloorMonster> list;
        for (int weight : weights)
            list.push_back(FloorMonster{"rat", nullptr, weight, nullptr});
        return list;
    };
    EXPECT_EQ(MonsterSpawner::pick_monster({}), -1);
    EXPECT_EQ(MonsterSpawner::pick_monster(entries({0, -5, 0})), -1);
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i)
    {
        // The weights add up to 4, so index 0 is due three times in four and index 2 once, while
        // index 1 can never come. Over 4000 draws the share of 0.75 strays by about 0.007, well
        // within the 0.03 allowed.
        const int picked = MonsterSpawner::pick_monster(entries({3, 0, 1}));
        ASSERT_TRUE(picked == 0 || picked == 2) << picked;
        ++counts[picked];
    }
    EXPECT_NEAR(counts[0] / 4000.0, 0.75, 0.03);
    // A negative weight counts as nothing instead of lowering the total, so the 7 is drawn each
    // time.
    EXPECT_EQ(MonsterSpawner::pick_monster(entries({-3, 7})), 1);

    // Content where no monster can ever be drawn: the wave ends with nothing rather than hanging.
    build_room();
    theme->monsters = entries({0, 0});
    // With a countdown of 1 the very next round is due for a wave.
    spawner().restart(1);
    spawner().take_turn();
    EXPECT_TRUE(floor->enemies.empty());
    EXPECT_EQ(spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 4, Vector2<int>(9, 6), 20, false, 1), 0);
    EXPECT_TRUE(floor->enemies.empty());
}

TEST_F(MonsterSpawnerTest, AMonsterFadingInInViewHoldsTheTurnAndActsOnlyAfterwards)
{
    build_room();
    show_everything();
    ASSERT_EQ(spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 1, Vector2<int>(9, 6), 20, false, 1), 1);
    LiveObject* monster = floor->enemies[0];
    // The monster already stands on its tile and in the enemies list, but it is invisible and has
    // no turn yet. The lock keeps the round from going on around it.
    EXPECT_EQ(monster->color.a, 0);
    EXPECT_FALSE(takes_turns(monster));
    EXPECT_EQ(handler.action_turn->count, 1);
    ASSERT_EQ(spawner().pending.size(), 1u);

    animation.update(500.0f);
    EXPECT_FALSE(takes_turns(monster));
    EXPECT_EQ(handler.action_turn->count, 1);
    // The total is now 560 ms and the fade is over. Its end does everything at once: full alpha, a
    // place among the actors, an empty pending list and the lock given back.
    animation.update(60.0f);
    EXPECT_TRUE(takes_turns(monster));
    EXPECT_EQ(monster->color.a, 255);
    EXPECT_TRUE(spawner().pending.empty());
    EXPECT_EQ(handler.action_turn->count, 0);
}

TEST_F(MonsterSpawnerTest, AMonsterDroppedOutOfViewFallsFromTheScreensHeightWithoutLockingTheTurn)
{
    build_room();
    Enemy* monster = database.create_enemy_by_name("imp", nullptr, nullptr, 2);
    ASSERT_NE(monster, nullptr);
    // The tiles are not marked as in view here, so the drop runs without a lock and without a
    // pending entry. The monster still has to wait for its landing before it acts.
    spawner().place_monster(MonsterSpawner::Arrival_Drop, monster, Vector2<int>(5, 5));
    const Vector2<float> home = floor->tile_to_character_position(5, 5);
    const float height = static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height());
    EXPECT_FLOAT_EQ(monster->position.y, home.y - height);
    EXPECT_EQ(handler.action_turn->count, 0);
    EXPECT_TRUE(spawner().pending.empty());
    // The two updates stand on either side of the landing: at 590 ms it is still falling, at 610
    // ms it is exactly on its anchor and among the actors.
    animation.update(590.0f);
    EXPECT_FALSE(takes_turns(monster));
    animation.update(20.0f);
    EXPECT_EQ(monster->position, home);
    EXPECT_TRUE(takes_turns(monster));
}

TEST_F(MonsterSpawnerTest, AMonsterReleasedWhileArrivingGivesItsLockBack)
{
    build_room();
    show_everything();
    ASSERT_EQ(spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 1, Vector2<int>(9, 6), 20, true, 1), 1);
    LiveObject* monster = floor->enemies[0];
    ASSERT_EQ(handler.action_turn->count, 1);
    const Vector2<int> at = monster->get_tile_position();
    floor->get_tile(at.x, at.y)->occupant = nullptr;
    // The end of the fade would normally return the lock. Since it will not come for this monster,
    // the release must do so itself, or the count would stay at 1 and the turn would be held for
    // good.
    monster->release();
    EXPECT_TRUE(spawner().pending.empty());
    EXPECT_EQ(handler.action_turn->count, 0);
    EXPECT_TRUE(floor->enemies.empty());
    animation.update(600.0f); // the fade went with the monster
    EXPECT_TRUE(handler.actors.empty());
}
TEST_F(MonsterSpawnerTest, ASpawnThatPlacedSomethingSoundsUnlessSilent)
{
    Orvane::SoundManager sounds(new TestSupport::SilentSoundDevice());
    GameSound game_sound;
    // A played sound is recognised by its name in the log. Clearing the lines after the count
    // keeps one case out of the next.
    const auto sounded = [&]
    {
        const long played = std::count_if(logger.lines.begin(), logger.lines.end(),
                                          [](const std::string& line)
                                          { return line.find(MonsterSpawner::SPAWN_SOUND) != std::string::npos; });
        logger.lines.clear();
        return played;
    };
    struct Case
    {
        bool silent;
        bool crowded;
        long expected;
    };
    // The sound needs both a monster placed and a call that is not silent. In the crowded map no
    // tile is free, so nothing is placed and nothing is heard.
    const Case CASES[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "silent " << c.silent << ", crowded " << c.crowded);
        if (c.crowded)
            build({"#######", "#MMMMM#", "#MMMMM#", "#MMMMM#", "#MMMMM#", "#MMMMM#", "#######"});
        else
            build_room();
        logger.lines.clear();
        spawner().spawn_monsters(MonsterSpawner::Arrival_Fade, THEME, 2, Vector2<int>(3, 3), 20, c.silent, 1);
        EXPECT_EQ(sounded(), c.expected);
        release_enemies();
    }
}
} // namespace
