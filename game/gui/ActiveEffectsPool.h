#pragma once
#include "game/gui/BaseMenu.h"
#include "game/gui/SpriteProgressIndicator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class LiveObject;
class StatusEffect;

// The column of icons of the status effects on the hero. Each icon darkens from the top as the effect's turns run
// out and counts the turns left; the turn handler refreshes the counts at the end of every round, and the hero
// tells it when effects start and end. Browsing the descriptions with a pad joins later.
class ActiveEffectsPool : public BaseMenu
{
public:
    // One icon; reused through its free flag rather than deleted.
    class ButtonEffect : public SpriteProgressIndicator
    {
    public:
        ButtonEffect();
        // Nothing while free.
        void draw() override
        {
            if (!free)
                SpriteProgressIndicator::draw();
        }

        std::int32_t largest_turns = 0; // the largest count seen for the current effect: the range's maximum
        bool free = true;
        StatusEffect* effect = nullptr;
        bool description_mode = false;
    };

    static ActiveEffectsPool* instance;
    static constexpr float SPACING = 13.0f;
    static constexpr std::int32_t MAX_SHOWN = 19;
    static constexpr float ICON_SIZE = 64.0f;

    explicit ActiveEffectsPool(const Orvane::Vector2<float>& at);
    ~ActiveEffectsPool() override;
    ActiveEffectsPool(const ActiveEffectsPool&) = delete;
    ActiveEffectsPool& operator=(const ActiveEffectsPool&) = delete;

    // Every icon shows the hero's turns left of its effect: none darkened for a permanent effect, all of it once
    // the hero has lost the effect. A count above the largest seen widens the range to it.
    void update_durations();
    // Shows the effect of that name, or refreshes the icon already showing it. An unknown effect, or one that
    // is not meant to be shown, adds nothing.
    void add_effect(const std::string& effect_name);
    // Every effect the creature has, in the order it got them; used when a game is restored.
    virtual void add_effects_of(LiveObject* creature);
    // The first icon showing the definition is freed for reuse.
    void remove_effect(StatusEffect* definition);
    // Active icons first, in their order, as a column from the row's position down.
    void layout();
    // The first `shown` icons, stopping at a free one.
    void draw() override;

    float spacing = SPACING;
    std::vector<ButtonEffect*> buttons; // owned
    std::int32_t max_shown = MAX_SHOWN;
    std::int32_t shown = 0;
    bool browsing = false;
    float scroll_offset = 0.0f;
    float total_length = 0.0f;
    float icon_size = ICON_SIZE;
};
} // namespace Murkhollow
