/*
 * Keeps floating texts in a fixed array ordered from oldest to newest, and moves, separates, draws
 * and recycles them. A new text takes the slot at count; update ages the live ones, retires those
 * that have run out and places the rest. Both paths finish with keep_apart, which depends on the
 * array order to tell older from newer. The layer registers itself with the owners of its texts,
 * and unlink, retire and the destructor keep those registrations and the stored pointers in step.
 */
#include "game/world/CharacterIndications.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "game/data/UiFonts.h"
#include "game/world/GameObject.h"

namespace Murkhollow
{
namespace
{
constexpr float FONT_SCALE = 0.7f;
// Pixels left free between two texts kept apart.
constexpr float TEXT_GAP = 1.0f;

// The comparisons are strict, so boxes that only share an edge do not overlap: in the same column,
// boxes 10 high at y 0 and y 10 are apart, while at y 0 and y 9 they meet.
bool boxes_overlap(const Orvane::Rectangle<float>& a, const Orvane::Rectangle<float>& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

CharacterIndications::CharacterIndications()
{
    name = "CharacterIndications";
    font = new Orvane::Font(ui_font_name(), ui_font_size());
    font->set_scale(FONT_SCALE);
    font->set_alignment(Orvane::TextAlignment_Center);
}

CharacterIndications::~CharacterIndications()
{
    // Owners still alive must forget the layer first, or they would later notify a destroyed
    // object. The live slots are enough, since retired records have no owner link.
    for (int i = 0; i < count; ++i)
    {
        if (indications[i]->owner_link != nullptr)
            indications[i]->owner_link->remove_listener(this);
    }
    // Goes over the whole array, because retired records sit beyond count; slots never used are
    // null, which delete accepts.
    for (Indication*& record : indications)
    {
        delete record;
        record = nullptr;
    }
    count = 0;
    if (font != nullptr)
        font->release();
    font = nullptr;
}

void CharacterIndications::unlink(Orvane::Reference* other)
{
    for (int i = 0; i < count; ++i)
    {
        // Only addresses are compared: the owner is going away and must not be used as an object
        // here. Its texts stay live and keep rising.
        if (other != nullptr && indications[i]->owner_link == other)
        {
            indications[i]->owner = nullptr;
            indications[i]->owner_link = nullptr;
        }
    }
    Object2d::unlink(other);
}

Orvane::Color CharacterIndications::color_of(IndicationKind kind)
{
    switch (kind)
    {
    case Indication_Damage:
    case Indication_Unique:
        return Orvane::Color(255, 0, 0, 255);
    case Indication_Gain:
        return Orvane::Color(0, 255, 0, 255);
    case Indication_Gold:
        return Orvane::Color(240, 240, 5, 255);
    case Indication_LevelUp:
        return Orvane::Color(255, 128, 0, 255);
    case Indication_Ability:
        return Orvane::Color(0, 128, 255, 255);
    default:
        return Orvane::Color(255, 255, 255, 255);
    }
}

Indication* CharacterIndications::add(IndicationKind kind, GameObject* owner, const std::string& text,
                                      const Orvane::Vector2<float>& position, float duration_ms)
{
    if (count >= MAX_TEXTS)
    {
        Orvane::log_message(
            Orvane::LogLevel_Info,
            Orvane::format_string("Exceeded our limit of %i for display the damage amount in game", MAX_TEXTS));
        return nullptr;
    }
    if (kind == Indication_Unique)
    {
        for (int i = 0; i < count; ++i)
        {
            // The live text is returned untouched: the new wording, owner, position and duration
            // are dropped.
            if (indications[i]->kind == Indication_Unique)
                return indications[i];
        }
    }
    Orvane::Reference* owner_link = owner;
    // Texts without an owner stand alone: there is nobody whose earlier texts they should push on.
    if (owner_link != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            // A text of 1000 ms is pushed on by 220 ms for each new text of its owner, so five new
            // ones take it past its end. It is not removed here; the next update retires it.
            if (indications[i]->owner_link == owner_link)
                indications[i]->elapsed += AGE_ON_NEW_TEXT * indications[i]->duration;
        }
        owner_link->add_listener(this);
    }

    // The slot at count is either still empty or holds a retired record. A reused record carries
    // old values, so each field is written again below.
    if (indications[count] == nullptr)
        indications[count] = new Indication();
    Indication* record = indications[count];
    ++count;
    record->duration = duration_ms;
    record->start = position;
    record->position = position;
    record->end = position + rise_offset;
    record->elapsed = 0.0f;
    record->text = text;
    record->owner = owner;
    record->owner_link = owner_link;
    record->kind = kind;
    record->color = color_of(kind);
    record->lift = 0.0f;
    record->text_size = font != nullptr ? font->measure_text(text) : Orvane::Vector2<float>(0.0f, 0.0f);
    // Needs the new text to be counted already and its position and size to be set, since its box
    // is what pushes older texts up.
    keep_apart();
    return record;
}

void CharacterIndications::update(float& elapsed_ms)
{
    for (int i = 0; i < count;)
    {
        Indication* record = indications[i];
        record->elapsed += elapsed_ms;
        // Testing before the division below also covers a duration of 0: an elapsed time of 0 is
        // already enough to retire the text.
        if (record->elapsed >= record->duration)
        {
            // The next text moves into this slot and is handled in this same pass.
            retire(i);
            continue;
        }
        // The position is worked out from the start each time, so the lift must be taken off
        // again. From y 200 to 160, at 250 of 1000 ms, the path gives 190; a lift of 15 makes it
        // 175.
        record->position = record->start + (record->end - record->start) * (record->elapsed / record->duration);
        record->position.y -= record->lift;
        ++i;
    }
    // Texts of different lengths rise at different speeds: a newer one may catch up with an older one.
    keep_apart();
}

Orvane::Rectangle<float> CharacterIndications::drawn_box(int index) const
{
    const Indication* record = indications[index];
    // A text of 40 by 12 at position (100, 50) covers x 80 to 120 and y 38 to 50.
    return Orvane::Rectangle<float>(record->position.x - record->text_size.x * 0.5f,
                                    record->position.y - record->text_size.y, record->text_size.x, record->text_size.y);
}

void CharacterIndications::keep_apart()
{
    // Goes from the second newest back to the oldest, so the newer texts that a text is tested
    // against already have their final places.
    for (int older = count - 2; older >= 0; --older)
    {
        Indication* record = indications[older];
        // Each lift clears the newer text it met for good, so this ends after at most one lift per newer text.
        for (int newer = older + 1; newer < count;)
        {
            const Orvane::Rectangle<float> box = drawn_box(older);
            const Orvane::Rectangle<float> over = drawn_box(newer);
            if (!boxes_overlap(box, over))
            {
                ++newer;
                continue;
            }
            // With the older box ending at y 50 and the newer one starting at 45, the rise is 50 -
            // 45 + 1 = 6, which leaves the older box ending at 44.
            const float rise = box.y + box.height - over.y + TEXT_GAP;
            record->lift += rise;
            record->position.y -= rise;
            // The lift may have moved the text onto a newer one already passed, so the tests start
            // over.
            newer = older + 1;
        }
    }
}

void CharacterIndications::draw()
{
    if (!visible || font == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const Indication* record = indications[i];
        font->draw_text_full(record->position, record->text, record->color, 0.0f, depth);
    }
}

const Indication* CharacterIndications::get_indication(int index) const
{
    return index >= 0 && index < count ? indications[index] : nullptr;
}

bool CharacterIndications::owner_has_other_text(const Orvane::Reference* owner, int except_index) const
{
    for (int i = 0; i < count; ++i)
    {
        if (i != except_index && indications[i]->owner_link == owner)
            return true;
    }
    return false;
}

void CharacterIndications::retire(int index)
{
    Indication* gone = indications[index];
    // Must come before the links are cleared. The leaving text is still in its slot, hence the
    // excluded index; the layer stops listening only when the owner's last text goes.
    if (gone->owner_link != nullptr && !owner_has_other_text(gone->owner_link, index))
        gone->owner_link->remove_listener(this);
    gone->owner = nullptr;
    gone->owner_link = nullptr;
    // The whole tail shifts, not just the live part, so no record is lost or held twice. Retiring
    // slot 0 of three live texts moves slots 1 and 2 to 0 and 1 and puts the old record into slot
    // 63.
    for (int i = index; i < MAX_TEXTS - 1; ++i)
        indications[i] = indications[i + 1];
    indications[MAX_TEXTS - 1] = gone;
    --count;
}
} // namespace Murkhollow
