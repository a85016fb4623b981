#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Sprite.h"
#include "game/rules/SpeechBalloon.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// A light grey box sized to its words, tied to an owner object and shown for a while: what creatures say above
// their heads. Balloon and owner are each other's reference listeners. A balloon whose time runs out, or whose
// owner goes away first, goes back to the end of DialogSystem's free list; with no pool left it releases itself.
class DialogBalloon : public SpeechBalloon, public Orvane::AnimationController
{
public:
    static constexpr float MIN_WIDTH = 50.0f;
    static constexpr float MIN_HEIGHT = 10.0f;

    DialogBalloon(const std::string& font_name, int font_size);
    ~DialogBalloon() override;
    DialogBalloon(const DialogBalloon&) = delete;
    DialogBalloon& operator=(const DialogBalloon&) = delete;

    // A balloon still held tells its previous owner first. The owner places the balloon afterwards.
    void show(const std::string& words, Orvane::Reference* new_owner, float& duration_ms, float scale) override;
    void draw() override;
    void update(float& elapsed_ms) override;
    void unlink(Orvane::Reference* other) override;

    Orvane::Font* get_text() const { return text; }
    Orvane::Reference* get_owner() const { return owner; }
    float get_time_left() const { return time_left; }

    float max_width = 150.0f;

protected:
    // Sets the words at the scale, wrapped to the width; sizes the box around them (never below its least size),
    // places the text and starts the countdown of duration_ms.
    void show_words(const std::string& words, float scale, float wrap_width, float duration_ms);
    // The text at the box position, its top on the box's top.
    void place_text();
    // Drops the owner links and goes back to the pool, or is released when there is none.
    void return_to_pool();

    float time_left = 0.0f;
    Orvane::Font* text = nullptr; // owned
    Orvane::Reference* owner = nullptr;
    Orvane::Vector2<float> last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
};

// The pool of creature balloons, created at the start of a floor and released at its end. It owns the free
// balloons only; balloons out with creatures come back on their own.
class DialogSystem : public Orvane::Reference
{
public:
    static DialogSystem* instance;

    DialogSystem();
    ~DialogSystem() override;
    DialogSystem(const DialogSystem&) = delete;
    DialogSystem& operator=(const DialogSystem&) = delete;

    // The first free balloon, or a new one with the interface font.
    DialogBalloon* get_balloon();
    void give_back(DialogBalloon* balloon);
    const std::vector<DialogBalloon*>& get_free() const { return free_balloons; }

private:
    std::vector<DialogBalloon*> free_balloons;
};
} // namespace Murkhollow
