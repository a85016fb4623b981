/*
 * Grants a creature one of two status effects and then switches itself off. activate looks the
 * effect up before it changes anything, so a failed lookup leaves the shrine as it was. The
 * disabled flag is what blocks later uses and what goes into the record; the disabled picture is
 * found by adding a suffix to the current image name.
 */
#include "game/world/Shrine.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
namespace
{
constexpr const char* KEY_DISABLED = "disabled";

bool ends_with(const std::string& text, const std::string& suffix)
{
    // The length test must come first: with a text shorter than the suffix the unsigned
    // subtraction would wrap around.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

Shrine::Shrine(const Orvane::Vector2<float>& at, const std::string& sheet, const std::string& image)
    : GameObject(Object_Shrine)
{
    set_sprite(sheet, image);
    position = at;
    auto_register = false;
    cast_shadow = false;
}

void Shrine::activate(GameObject* user)
{
    if (disabled)
        return;
    // A user that is null or not a LiveObject gets nothing and does not use up the shrine.
    auto* creature = dynamic_cast<LiveObject*>(user);
    if (creature == nullptr)
        return;
    const char* effect_name = Orvane::random_int(0, 1) == 0 ? EFFECT_BLESSING : EFFECT_LUCK;
    StatusEffect* effect = Database::instance ? Database::instance->find_status_effect(effect_name) : nullptr;
    if (effect == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Shrine can't find the status effect %s", effect_name));
        return;
    }
    effect->apply(creature);
    disabled = true;
    show_disabled();
    GameSound::play(SOUND_ACTIVATE);
}

void Shrine::update(float& /*elapsed_ms*/)
{
}

// Restoring a record twice, or a record of a shrine that already shows its disabled picture, must not look for a
// "_disabled_disabled" image.
void Shrine::show_disabled()
{
    const std::string image = get_area_name();
    if (ends_with(image, DISABLED_SUFFIX))
        return;
    // The new name is built from the area shown now, so "stone" becomes "stone_disabled" on the
    // same sheet.
    set_sprite(get_sheet_name(), image + DISABLED_SUFFIX);
}

void Shrine::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    out.add(KEY_DISABLED, disabled ? "1" : "0");
}

void Shrine::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    int value = 0;
    // Without the key the shrine keeps its present state; with it, only the value 1 means
    // disabled.
    if (!prop.get_int(KEY_DISABLED, value))
        return;
    disabled = value == 1;
    if (disabled)
        show_disabled();
}
} // namespace Murkhollow
