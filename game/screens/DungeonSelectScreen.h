#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"

#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// Where the player chooses the dungeon of a new game. So far its name, by which the flow reaches it, its cards and
// the rule that unlocks them.
class DungeonSelectScreen : public Orvane::Screen
{
public:
    // One dungeon's card: a small looping picture of the place with its caption below, and a frame behind it
    // while selected. A locked card is drawn dark and cannot be selected. Owns its caption and frame.
    class DungeonSelection : public Orvane::Sprite
    {
    public:
        DungeonSelection(const std::string& caption, const std::string& bank, const std::string& animation_name);
        ~DungeonSelection() override;
        DungeonSelection(const DungeonSelection&) = delete;
        DungeonSelection& operator=(const DungeonSelection&) = delete;

        void set_enabled(bool value);
        // The frame behind the card (when shown), the card, then the caption below it, on whole pixels.
        void draw() override;

        Orvane::Font* label = nullptr; // owned
        bool highlighted = false;
        Orvane::Sprite* card_frame = nullptr; // owned
        bool enabled = true;
    };

    DungeonSelectScreen();

    // "mansion" is always open; "rackan" once the game was beaten; "rothar" and "custom_game" once achievement
    // 19 reached its target or a run finished in Rackan. Any other id is locked.
    static bool is_card_unlocked(const std::string& dungeon_id);
};
} // namespace Murkhollow
