/*
 * Triggers hazards on a running game screen and looks at what comes out: the floating text, the
 * request for a sound and the statistic. The screen supplies the layer of texts, the store catches
 * the statistic, and the sound is recognised by its name in the captured log, as the device is
 * silent. The cases share all three, so the log and the store are emptied and the texts counted
 * before each trigger.
 */
#include "game/world/Hazard.h"

#include "engine/sound/SoundManager.h"
#include "game/data/GameSound.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/LiveObject.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/world/HazardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Keeps the statistics it is asked to add.
class HazardStatisticsStore : public LeaderboardsAPI
{
public:
    // A key not seen before starts at 0, so repeated calls add up.
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }

    std::map<std::string, int> added;
};

// A hazard on a run's screen: where its message rises is the screen's floating-text layer's to say.
class HazardOnScreenTest : public HazardFixture
{
protected:
    HazardOnScreenTest()
    {
        screen.enter_scenes();
        // Lines written while the screen was being entered must not count for a test.
        logger.lines.clear();
    }
    ~HazardOnScreenTest() override
    {
        // A hazard a failed check left lying there goes while the run's screen still stands.
        release_left_hazards();
        screen.shutdown();
    }

    int text_count() const { return screen.get_indications()->get_count(); }
    // The floating texts added since the layer held `before` of them.
    std::vector<const Indication*> texts_from(int before) const
    {
        std::vector<const Indication*> out;
        for (int i = before; i < text_count(); ++i)
            out.push_back(screen.get_indications()->get_indication(i));
        return out;
    }

    GameScreen screen;
};

TEST_F(HazardOnScreenTest, AHurtingHazardSoundsShowsItsMessageAndOnlyTheDeathSignCounts)
{
    Orvane::SoundManager sounds(new TestSupport::SilentSoundDevice());
    GameSound game_sound;
    HazardStatisticsStore store;
    struct Case
    {
        const char* name;
        const char* sound;
        const char* message;
        int pressed;
    };
    const Case CASES[] = {
        {Hazard::DEATH_SIGN, "", "", 1},
        {"hazard_spikes", "spikes_hit", "Spikes!", 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        HazardVictim victim(100, 100, 0);
        Hazard* hazard = lay(10.0f, false);
        hazard->name = c.name;
        hazard->sound_use = c.sound;
        hazard->message_on_use = c.message;
        hazard->position = Vector2<float>(40.0f, 60.0f);
        hazard->set_height(16.0f);
        store.added.clear();
        logger.lines.clear();
        // Texts of an earlier case may still be in the layer, so only those from this index on are
        // looked at.
        const int before = text_count();

        hazard->trigger(&victim);

        // Looking up a key that was never added gives 0, which is what the spikes need.
        EXPECT_EQ(store.added[Hazard::DEATH_SIGN_STATISTIC], c.pressed);
        const bool asked_for_sound =
            std::any_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line)
                        { return line.find("spikes_hit") != std::string::npos; });
        EXPECT_EQ(asked_for_sound, std::string(c.sound) == "spikes_hit");
        const std::vector<const Indication*> added = texts_from(before);
        if (std::string(c.message).empty())
        {
            EXPECT_TRUE(added.empty());
        }
        else
        {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0]->text, c.message);
            EXPECT_EQ(added[0]->owner, hazard);
            EXPECT_EQ(added[0]->kind, Indication_Notice);
            EXPECT_FLOAT_EQ(added[0]->duration, 1000.0f);
            // The text starts at the hazard's top: 60 - 16 = 44.
            EXPECT_EQ(added[0]->start, Vector2<float>(40.0f, 60.0f - 16.0f));
        }
        // The hazard leaves its tile before it is released, so the floor keeps no pointer to it. A
        // failed ASSERT above returns early and skips this; the fixture's destructor covers that
        // case.
        floor->remove_object_at(AT.x, AT.y, hazard);
        hazard->release();
    }
}
} // namespace
