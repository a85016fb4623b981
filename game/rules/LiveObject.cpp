/*
 * Builds and tears down a creature, turns it toward tiles, and shows what surrounds its sprite:
 * shadow, speech balloon and tip icons. Each update starts a requested idle, advances the current
 * animation and fades the icons before the walker moves; draw then places everything from the
 * position plus stored offsets. Icons wander between a shown list and a spare list, so their
 * sprites are reused. Animations and balloons can go away on their own, and unlink then clears the
 * pointers to them.
 */
#include "game/rules/LiveObject.h"

#include "engine/core/LogManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/rules/Equipment.h"
#include "game/rules/SpeechBalloon.h"
#include "game/world/Floor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Murkhollow
{
namespace
{
// Indexed by ActionCode, so the order must match the enum: entry 6, "attack_sword", is
// Action_AttackSword. A code added without a name would leave a null pointer here for
// action_code_from_name to compare with.
constexpr std::array<const char*, ACTION_CODE_COUNT> ACTION_NAMES = {
    "idle",         "bored",        "walk",        "attack",       "die",   "none",  "attack_sword",
    "attack_bow",   "attack_magic", "attack_mace", "attack_staff", "throw", "eat",   "drink",
};

constexpr const char* STATUS_ICON_SHEET = "alert_icons";
constexpr const char* STATUS_ICON_NAMES[] = {"alerted", "sleeping"};
} // namespace

LiveObject::LiveObject(CreatureKind kind_value) : kind(kind_value)
{
    direction = Direction_Down;
    shadow = new Orvane::Sprite("shadow", "shadow");
    shadow->color.a = SHADOW_ALPHA;
    shadow->depth = SHADOW_DEPTH;
}

LiveObject::~LiveObject()
{
    if (equipment != nullptr)
    {
        // The field is cleared before the release, so code reached from it cannot find the dying
        // equipment through this creature. The shadow below is handled the same way.
        Equipment* owned = equipment;
        equipment = nullptr;
        owned->release();
    }
    Orvane::Sprite* owned_shadow = shadow;
    shadow = nullptr;
    owned_shadow->release();
    drop_balloon();
    // An icon is in exactly one of the two lists, so freeing both lists deletes each icon once.
    for (TipIcon* icon : tip_icons)
    {
        icon->sprite->release();
        delete icon;
    }
    tip_icons.clear();
    for (TipIcon* icon : free_tip_icons)
    {
        icon->sprite->release();
        delete icon;
    }
    free_tip_icons.clear();
    for (ActionVisual* visual : actions)
        delete visual;
    actions.clear();
    current_animation = nullptr;
    // unlink erases from animation_cache. Walking a swapped-out copy keeps this loop valid should
    // a release call back into it.
    std::vector<Orvane::SpriteAnimation*> cached;
    cached.swap(animation_cache);
    for (Orvane::SpriteAnimation* animation : cached)
        animation->release();
}

ActionCode LiveObject::action_code_from_name(const std::string& action_name)
{
    for (int code = 0; code < ACTION_CODE_COUNT; ++code)
    {
        if (action_name == ACTION_NAMES[static_cast<size_t>(code)])
            return static_cast<ActionCode>(code);
    }
    Orvane::log_message(Orvane::LogLevel_Warning, Orvane::format_string("Unknown action (%s)", action_name.c_str()));
    return Action_Idle;
}

std::string LiveObject::action_name_from_code(int code)
{
    // Codes can come in as plain ints, so the range is checked before the table is indexed.
    if (code < 0 || code >= ACTION_CODE_COUNT)
        return "Unknown_action";
    return ACTION_NAMES[static_cast<size_t>(code)];
}

void LiveObject::unlink(Orvane::Reference* other)
{
    if (other != nullptr)
    {
        if (balloon != nullptr && other == static_cast<Orvane::Reference*>(balloon))
            balloon = nullptr;
        auto cached = std::find_if(animation_cache.begin(), animation_cache.end(), [other](auto* animation) {
            return static_cast<Orvane::Reference*>(animation) == other;
        });
        if (cached != animation_cache.end())
        {
            // current_animation only borrows from the cache, so it must be cleared together with
            // its entry, or update would run an animation that is gone.
            if (current_animation == *cached)
                current_animation = nullptr;
            animation_cache.erase(cached);
        }
    }
    WalkableObject::unlink(other);
}

void LiveObject::drop_balloon()
{
    if (balloon == nullptr)
        return;
    SpeechBalloon* shown = balloon;
    balloon = nullptr;
    // Off the list first: without a pool the balloon deletes itself, and must not be told again afterwards.
    remove_listener(shown);
    shown->unlink(this);
}

Orvane::Vector2<float> LiveObject::get_display_position() const
{
    return position + sprite_offset;
}

bool LiveObject::contains(const Orvane::Vector2<float>& point) const
{
    // Shifts the point back instead of moving the bounds: with a sprite_offset of (0, -20), a
    // point at y 80 is tested as y 100.
    return WalkableObject::contains(point - sprite_offset);
}

bool LiveObject::contains(float x, float y) const
{
    return contains(Orvane::Vector2<float>(x, y));
}

void LiveObject::set_direction(Direction value)
{
    WalkableObject::set_direction(value);
    if (value == Direction_Right)
        set_flip_x(true);
    else if (value == Direction_Left)
        set_flip_x(false);
}

void LiveObject::face_tile(const Orvane::Vector2<int>& target)
{
    const int dx = target.x - tile.x;
    const int dy = target.y - tile.y;
    if (dx == 0 && dy == 0)
        return;
    // From tile (5, 5), a target at (7, 2) gives dx 2 and dy -3, so the creature faces up; at (8,
    // 2) the distances tie and it faces right.
    if (std::abs(dy) > std::abs(dx))
        set_direction(dy > 0 ? Direction_Down : Direction_Up);
    else
        set_direction(dx > 0 ? Direction_Right : Direction_Left);
}

void LiveObject::face_object(GameObject* object)
{
    if (object != nullptr)
        face_tile(object->get_tile_position());
}

bool LiveObject::can_see(int x, int y) const
{
    const int radius = get_stat(Stat_SightRadius);
    if (radius < 1 || Floor::instance == nullptr)
        return false;
    return Floor::instance->has_line_of_sight(tile.x, tile.y, x, y, radius);
}

SpeechBalloon* LiveObject::say(const std::string& words)
{
    // A balloon still on show is reused, so new words replace the old ones instead of opening a
    // second balloon.
    SpeechBalloon* shown = balloon;
    if (shown == nullptr)
        shown = SpeechBalloon::take();
    if (shown == nullptr)
        return nullptr;
    float duration = SPEECH_MS;
    // The balloon links itself and this creature both ways, so either going away is noticed.
    shown->show(words, this, duration, SPEECH_SCALE);
    balloon = shown;
    // Worked out once per speech; draw adds it to the position each frame, so the balloon follows
    // a walking creature. With no sprite offset and a height of 64 it is (0, -79).
    balloon_offset = sprite_offset - Orvane::Vector2<float>(0.0f, get_height() + 15.0f);
    balloon->depth = BALLOON_DEPTH;
    return balloon;
}

void LiveObject::show_status_icon(int duration_ms, int which)
{
    // Keeps the index inside STATUS_ICON_NAMES, which has two entries.
    if (which < 0 || which > 1)
        return;
    show_tip_icon(duration_ms, STATUS_ICON_SHEET, STATUS_ICON_NAMES[which]);
}

void LiveObject::show_tip_icon(int duration_ms, const std::string& sheet, const std::string& image)
{
    // Sheet and image together identify a shown icon. Asking for the same one again restarts its
    // time rather than adding a second icon. A duration of 0 or less is never counted down, so
    // such an icon stays until remove_tip_icon takes it or it is shown again with a positive time.
    const std::string icon_name = sheet + image;
    const float duration = static_cast<float>(duration_ms);
    for (TipIcon* icon : tip_icons)
    {
        if (icon->sprite->name == icon_name)
        {
            icon->remaining_ms = duration;
            icon->total_ms = duration;
            icon->active = true;
            return;
        }
    }
    TipIcon* icon = free_tip_icons.take_back();
    if (icon == nullptr)
    {
        icon = new TipIcon();
        icon->sprite = new Orvane::Sprite();
    }
    // A spare still carries the scale, alpha and name of its last use, so all of them are set
    // anew.
    Orvane::Sprite* sprite = icon->sprite;
    sprite->depth = depth - 0.00001f;
    sprite->set_scale(1.0f);
    sprite->set_sprite(sheet, image);
    sprite->scale_to_fit(Orvane::Vector2<float>(TIP_ICON_SIZE, TIP_ICON_SIZE));
    sprite->origin = Orvane::Vector2<float>(sprite->size.x / 2.0f, sprite->size.y / 2.0f);
    sprite->color.a = 255;
    sprite->name = icon_name;
    icon->remaining_ms = duration;
    icon->total_ms = duration;
    icon->active = true;
    tip_icons.push_back(icon);
}

void LiveObject::remove_tip_icon(const std::string& image)
{
    // Matches the image name alone, whatever the sheet, and removes only the first match.
    auto found = std::find_if(tip_icons.begin(), tip_icons.end(),
                              [&image](const TipIcon* icon) { return icon->sprite->get_area_name() == image; });
    if (found == tip_icons.end())
        return;
    TipIcon* icon = *found;
    tip_icons.erase(found);
    icon->active = false;
    free_tip_icons.push_back(icon);
}

void LiveObject::update_tip_icons(float elapsed_ms)
{
    for (TipIcon* icon : tip_icons)
    {
        if (!icon->active || icon->remaining_ms <= 0.0f)
            continue;
        icon->remaining_ms -= elapsed_ms;
        // With 500 of 1000 ms left the share is 0.5 and the alpha 255 - 112.5, cut to 142. A long
        // frame can push the remaining time below 0, which is why the result is clamped before the
        // cast to a byte.
        const float shown_share = icon->total_ms > 0.0f ? icon->remaining_ms / icon->total_ms : 0.0f;
        // Fades from 255 toward 30 over its time.
        const float alpha = std::clamp(255.0f - (1.0f - shown_share) * 225.0f, 0.0f, 255.0f);
        icon->sprite->color.a = static_cast<std::uint8_t>(std::trunc(alpha));
        if (icon->remaining_ms <= 0.0f)
            icon->active = false;
    }
    // The index moves on only past a kept icon, because erasing shifts the next one into the same
    // slot.
    for (size_t i = 0; i < tip_icons.size();)
    {
        if (tip_icons[i]->active)
        {
            ++i;
            continue;
        }
        free_tip_icons.push_back(tip_icons[i]);
        tip_icons.erase(tip_icons.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void LiveObject::update(float& elapsed_ms)
{
    if (idle_requested)
    {
        // The flag is cleared after the call, so play_action still sees it set.
        play_action(Action_Idle, ActionCallback());
        idle_requested = false;
    }
    if (current_animation != nullptr && current_animation->is_enabled())
        current_animation->update(elapsed_ms);
    update_tip_icons(elapsed_ms);
    WalkableObject::update(elapsed_ms);
}

void LiveObject::draw()
{
    if (!visible)
        return;
    Orvane::Sprite::draw_at(position + sprite_offset);
    if (draw_shadow)
        draw_shadow_sprite();
    if (balloon != nullptr)
    {
        balloon->position = position + balloon_offset;
        balloon->draw();
    }
    if (!tip_icons.empty())
        draw_tip_icons();
}

void LiveObject::draw_shadow_sprite()
{
    Floor* floor = Floor::instance;
    if (!hopping || walk_state != WALK_STATE_WALKING || floor == nullptr)
    {
        shadow->position = position;
        shadow->draw();
        return;
    }
    // A hopper's shadow keeps to the ground while the sprite rises and falls.
    const float tile_height = static_cast<float>(floor->tile_size.y);
    const Orvane::Vector2<float> anchor = floor->tile_to_character_position(tile.x, tile.y);
    if (direction == Direction_Right || direction == Direction_Left)
    {
        // Only x follows a sideways hop; y keeps its last value, so the shadow does not bob with
        // the sprite.
        shadow->position.x = position.x;
    }
    else
    {
        // The distance to the anchor of the creature's tile sets how far the shadow runs below the
        // position: nothing at a full tile away, the whole 8 (7 when going up) at the anchor.
        const float remaining = std::fabs(anchor.y - position.y);
        if (direction == Direction_Down)
        {
            // With a tile height of 64 and the anchor at y 200, position 168 puts the shadow at
            // 172; position 196 would give 203.5, which is held at 200.
            shadow->position.y = std::min(position.y + 8.0f - 8.0f * remaining / tile_height, anchor.y);
        }
        else
        {
            const float below = floor->tile_to_character_position(tile.x, tile.y + 1).y;
            // Kept between this tile's anchor and that of the tile below. With those at 200 and
            // 264, position 232 gives 235.5.
            shadow->position.y = std::clamp(position.y + 7.0f - 7.0f * remaining / tile_height, anchor.y, below);
        }
        shadow->position.x = position.x;
    }
    shadow->draw();
}

void LiveObject::draw_tip_icons()
{
    // (-1, -1) marks an offset not yet worked out. Once set it is kept, so a later change of
    // height or sprite_offset does not move the icons unless the marker is put back.
    if (tip_offset.x == -1.0f && tip_offset.y == -1.0f)
        tip_offset = sprite_offset - Orvane::Vector2<float>(0.0f, get_height() + 5.0f);
    const int count = static_cast<int>(tip_icons.size());
    const int in_row = std::min(TIP_ICONS_PER_ROW, count);
    const Orvane::Vector2<float> anchor = position + tip_offset;
    // One icon lands at anchor.x - 3; three land at -29, -3 and +23 from the anchor. Later rows
    // start at the same x as the first.
    const float first_x =
        anchor.x - (static_cast<float>(in_row - 2) * 10.0f + TIP_ICON_SIZE * static_cast<float>(in_row)) / 2.0f;
    for (int i = 0; i < count; ++i)
    {
        Orvane::Sprite* sprite = tip_icons[static_cast<size_t>(i)]->sprite;
        sprite->position.x = first_x + static_cast<float>(i % TIP_ICONS_PER_ROW) * TIP_ICON_SPACING;
        // Rows stack upward: the fourth icon (i = 3) returns to the first column, 26 higher.
        sprite->position.y = anchor.y - static_cast<float>(i / TIP_ICONS_PER_ROW) * TIP_ICON_SPACING;
        // Taken from the creature every frame, so the icons stay just off its depth when that
        // changes.
        sprite->depth = depth - 0.000001f;
        sprite->draw();
    }
}
} // namespace Murkhollow
