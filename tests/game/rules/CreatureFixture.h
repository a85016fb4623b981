#pragma once
// A creature that counts what it hears, and CreatureRunFixture: the creatures' floor and art of CreatureArtFixture
// in a run for the rules to find, recording what they tell the player; the interface's tests put a game screen over
// the same floor instead (LiveObjectFixture).
#include "game/rules/LiveObject.h"
#include "game/world/CharacterIndications.h"
#include "support/RecordingRunEvents.h"
#include "support/TestRun.h"
#include "tests/game/world/CreatureArtFixture.h"

#include <string>
#include <vector>

// A creature that counts what its completion callbacks and hooks hear.
class CountingCreature : public Murkhollow::LiveObject
{
public:
    explicit CountingCreature(Murkhollow::CreatureKind kind = Murkhollow::Creature_Enemy) : LiveObject(kind)
    {
        name = "rat";
        set_label("Rat");
        set_base_stat(Murkhollow::Stat_Hp, 20);
        current_hp = 20;
    }
    void done() { ++completions; }
    Murkhollow::LiveObject::ActionCallback completion() { return ActionCallback(this, &CountingCreature::done); }
    int on_status_effect_added(Murkhollow::StatusEffect*) override
    {
        ++effects_added;
        return 0;
    }
    // Adds a visual for `code`: an animation of the bank "hero", or (still) an image of the sheet "hero".
    void give(Murkhollow::ActionCode code, bool animated, const std::string& visual_name)
    {
        auto* visual = new Murkhollow::ActionVisual();
        visual->code = code;
        visual->animated = animated;
        visual->bank = "hero";
        visual->name = visual_name;
        add_action(visual);
    }

    int completions = 0;
    int effects_added = 0;
};

// The creatures' floor in a run with no screen: `test_run.run.hero` is the hero the rules find, and `events` keeps
// what they tell the player. Arrows and thrown items are in the air for their time, as on screen.
class CreatureRunFixture : public CreatureArtFixture
{
protected:
    CreatureRunFixture()
    {
        events.keep_flights = true;
        logger.lines.clear();
    }

    // Runs the frame loop: the tweens through the manager, the flights, and the creature by hand as the floor does.
    void run(Murkhollow::LiveObject& creature, float total_ms, float step_ms = 10.0f)
    {
        for (float spent = 0.0f; spent < total_ms - 0.001f; spent += step_ms)
        {
            animations.update(step_ms);
            float elapsed = step_ms;
            creature.update(elapsed);
            events.fly(step_ms);
        }
    }

    int text_count() const { return static_cast<int>(events.floating_texts.size()); }
    // The floating texts shown since `before` of them were.
    std::vector<std::string> texts_since(int before) const
    {
        std::vector<std::string> out;
        for (size_t i = static_cast<size_t>(before); i < events.floating_texts.size(); ++i)
        {
            const TestSupport::RecordingRunEvents::FloatingText& text = events.floating_texts[i];
            EXPECT_EQ(text.kind, Murkhollow::Indication_Damage);
            EXPECT_FLOAT_EQ(text.duration_ms, Murkhollow::LiveObject::DAMAGE_TEXT_MS);
            out.push_back(text.text);
        }
        return out;
    }

    TestSupport::TestRun test_run;
    TestSupport::RecordingRunEvents events;
};
