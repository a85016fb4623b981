#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "game/world/CharacterIndications.h"

#include <string>

namespace Orvane
{
class Camera2d;
}

namespace Murkhollow
{
class Hero;
class GameObject;

// The screen named "GameScreen" on which a whole run is played. GameScreen::instance points to it from enter until
// the end of shutdown, so it doubles as the sign that a run is on screen: whatever would pull the content out from
// under live creatures and items (a language change reloads the whole database) asks it first.
// It marks the run and holds the hero and the camera the floor is drawn with, and the floating-text layer,
// which it owns from enter to shutdown and updates every frame; the run's other objects join enter and shutdown
// as they are built.
class GameScreen : public Orvane::Screen
{
public:
    static GameScreen* instance;
    // Floating texts lie over the floor's objects and under the interface.
    static constexpr float INDICATIONS_DEPTH = 0.1f;

    GameScreen();
    ~GameScreen() override;

    bool enter() override;
    void shutdown() override;

    // The hero of the run; owned by the profile. The floor's own light follows it.
    Hero* hero = nullptr;
    // The camera the floor is drawn with; made by enter and released by shutdown.
    Orvane::Camera2d* camera = nullptr;

    void update(float& elapsed_ms) override;

    // A floating text over `object`: at its display position raised by its height. Nothing without an object or
    // outside a run.
    void show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms);

    // Explores the tiles around `tile` and recomputes the field of view there, as far as the hero sees.
    void reveal_around(const Orvane::Vector2<int>& tile);

    // Null outside a run.
    CharacterIndications* get_indications() const { return indications; }

private:
    void release_indications();

    CharacterIndications* indications = nullptr; // owned from enter to shutdown
};
} // namespace Murkhollow
