#pragma once
// The creatures' floor of CreatureArtFixture with a run on screen over it, for the floating texts and flights the game
// screen shows.
#include "game/play/GameScreen.h"
#include "game/rules/LiveObject.h"
#include "tests/game/rules/CreatureFixture.h"

#include <string>
#include <vector>

class LiveObjectFixture : public CreatureArtFixture
{
protected:
    LiveObjectFixture()
    {
        screen.enter_scenes();
        logger.lines.clear();
    }
    ~LiveObjectFixture() override { screen.shutdown(); }

    // Runs the frame loop: the tweens and flights through the manager, the creature by hand as the floor does.
    void run(Murkhollow::LiveObject& creature, float total_ms, float step_ms = 10.0f)
    {
        for (float spent = 0.0f; spent < total_ms - 0.001f; spent += step_ms)
        {
            animations.update(step_ms);
            float elapsed = step_ms;
            creature.update(elapsed);
            screen.update(elapsed);
        }
    }

    int text_count() const { return screen.get_indications()->get_count(); }
    // The floating texts added since the layer held `before` of them (no time may pass in between). A creature
    // that died let go of its texts, so they are told by their order rather than their owner.
    std::vector<std::string> texts_since(int before) const
    {
        std::vector<std::string> out;
        const Murkhollow::CharacterIndications* layer = screen.get_indications();
        for (int i = before; i < layer->get_count(); ++i)
        {
            const Murkhollow::Indication* text = layer->get_indication(i);
            EXPECT_EQ(text->kind, Murkhollow::Indication_Damage);
            EXPECT_FLOAT_EQ(text->duration, Murkhollow::LiveObject::DAMAGE_TEXT_MS);
            out.push_back(text->text);
        }
        return out;
    }

    Murkhollow::GameScreen screen;
};
