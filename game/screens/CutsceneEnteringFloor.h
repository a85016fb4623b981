#pragma once
#include "engine/core/AnimationController.h"
#include "game/screens/Cutscene.h"
#include "game/screens/Page.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// The banner shown over a floor the hero enters for the first time: a dark veil, one sentence and the hero's idle
// animation under it, for a while; then the in-game screen goes back to playing. The in-game screen makes one for
// its run and holds it while the banner is off. Its timer starts disabled.
class CutsceneEnteringFloor : public Cutscene, public Orvane::AnimationController
{
public:
    class Page1;

    static constexpr float HERO_ANIMATION_SPEED = 2.0f;
    static constexpr float HERO_SCALE = 3.0f;

    CutsceneEnteringFloor(const Orvane::Vector2<float>& screen_size, float depth_value);

    // Shows `text` for duration_ms, counted by the frame's elapsed time; a call while shown starts over.
    void show_message(const std::string& text, float duration_ms);
    void update(float& elapsed_ms) override;
    // Hides the page, stops the timer, plays again and resumes the music.
    void finish() override;
    Page1* banner_page() const;

    std::string message; // the text shown last
    float time_left_ms = 0.0f;
};

class CutsceneEnteringFloor::Page1 : public Page
{
public:
    static constexpr float WRAP_SHARE = 0.94f;
    static constexpr float WRAP_MAX = 600.0f;
    static constexpr float HERO_BELOW_TEXT = 100.0f;

    Page1(const Orvane::Vector2<float>& size, float depth);
    // Joins the text into one line again, wraps it to the screen and centres it, the hero under it.
    void resize(int width, int height) override;
    // The hero's idle animation plays ("warrior_idle" without a hero).
    void show() override;
    void hide() override;

    Orvane::Font* message = nullptr;
    Orvane::Sprite* backdrop = nullptr;
    Orvane::Sprite* hero_sprite = nullptr;
};
} // namespace Murkhollow
