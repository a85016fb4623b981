#pragma once
#include "engine/core/Color.h"
#include "engine/core/Object2d.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
class GameObject;

// Chooses the colour of a floating text; kinds not listed are white.
enum IndicationKind : std::int32_t
{
    Indication_Damage = 0,  // red
    Indication_Notice = 1,  // white
    Indication_Gain = 2,    // green
    Indication_Gold = 6,    // yellow
    Indication_LevelUp = 7, // orange: level-ups and experience
    Indication_Ability = 8, // blue: effect and ability names
    Indication_Unique = 9,  // red; at most one such text is alive at a time
};

// One floating text. Positions are in floor pixels; times in milliseconds.
struct Indication
{
    Orvane::Color color = Orvane::Color(255, 255, 255, 255);
    Orvane::Vector2<float> start;
    Orvane::Vector2<float> end;
    Orvane::Vector2<float> position; // where it is now, on the way from start to end
    float elapsed = 0.0f;
    float duration = 0.0f;
    std::string text;
    GameObject* owner = nullptr; // not owned; cleared when the owner goes away
    // The owner as the reference that tells the layer it is going away; kept from when the owner was whole, since
    // by the time it tells, the object is no longer a GameObject.
    Orvane::Reference* owner_link = nullptr;
    IndicationKind kind = Indication_Notice;
    // How far the text has been lifted above its path so that it does not cover a newer one; it only grows.
    float lift = 0.0f;
    Orvane::Vector2<float> text_size; // as drawn, measured once when the text starts
};

// The layer of floating texts over creatures and objects (damage, healing, "Level up!", "EMPTY"): each text rises
// 40 pixels over its life in the colour of its kind and then retires. The in-game screen owns one and updates it
// every frame. At most MAX_TEXTS are alive at once, from a fixed pool of reusable records and one shared font, so a
// burst of hits allocates nothing once the pool has been used.
// The layer listens to the owners of its live texts, so an owner that goes away leaves no pointer behind: its texts
// run out ownerless.
class CharacterIndications : public Orvane::Object2d
{
public:
    static constexpr int MAX_TEXTS = 64;
    // A text over an owner that already has live texts pushes them on by this share of their duration.
    static constexpr float AGE_ON_NEW_TEXT = 0.22f;

    // The interface font of the language, 0.7 of its size, centred.
    CharacterIndications();
    ~CharacterIndications() override;
    CharacterIndications(const CharacterIndications&) = delete;
    CharacterIndications& operator=(const CharacterIndications&) = delete;

    // Forgets an owner that goes away.
    void unlink(Orvane::Reference* other) override;
    // Every live text in creation order, at the layer's depth.
    void draw() override;
    virtual void update(float& elapsed_ms);

    // Starts a text of `duration_ms` at `position` (owner may be null). Returns the record used, or the live
    // kind-9 text when one exists, or null when MAX_TEXTS are alive (logged). The record is the layer's.
    Indication* add(IndicationKind kind, GameObject* owner, const std::string& text,
                    const Orvane::Vector2<float>& position, float duration_ms);

    static Orvane::Color color_of(IndicationKind kind);

    int get_count() const { return count; }
    // Live texts are 0 to get_count() - 1, oldest first.
    const Indication* get_indication(int index) const;
    Orvane::Font* get_font() const { return font; }

private:
    // The newest text keeps its place; an older one that would be drawn over a newer one, as texts of one turn
    // over neighbouring creatures are, is lifted just above it, so that every text of a burst can be read.
    void keep_apart();
    // Where the text at `index` is drawn: `text_size` about its position, the letters rising above the pen line.
    Orvane::Rectangle<float> drawn_box(int index) const;
    // Whether a live text other than the one at `except_index` belongs to `owner`.
    bool owner_has_other_text(const Orvane::Reference* owner, int except_index) const;
    // The text at `index` leaves: the slots after it move down one and its record goes to the last slot.
    void retire(int index);

    // Slots 0 to count - 1 hold the live texts; the slots after them keep retired records for reuse.
    Indication* indications[MAX_TEXTS] = {};
    std::int32_t count = 0;
    Orvane::Font* font = nullptr; // owned
    Orvane::Vector2<float> rise_offset = Orvane::Vector2<float>(0.0f, -40.0f);
};
} // namespace Murkhollow
