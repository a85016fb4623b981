/*
 * Runs a floor object that hands out a quest once, with mode as the single state behind its
 * behaviour and its look. Using it or loading a record changes mode, and update_image then picks
 * the picture to match.
 */
#include "game/world/QuestArtifact.h"

#include "engine/core/StringUtils.h"
#include "game/rules/QuestManager.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
QuestArtifact::QuestArtifact(const std::string& sheet_name, const std::string& image_name,
                             const std::string& used_image_name)
    : GameObject(Object_QuestStone), used_image(used_image_name), image(image_name), sheet(sheet_name)
{
    play_animation(sheet, image, true);
}

void QuestArtifact::activate()
{
    if (mode != MODE_OFFERS)
        return;
    // The mode is spent before the quest manager is called, so a second activation returns at the
    // check above. The stone is spent even without a quest manager.
    mode = MODE_USED;
    if (QuestManager::instance != nullptr)
        QuestManager::instance->add_random_quest();
    update_image();
}

void QuestArtifact::update_image()
{
    // Only a stone that still offers a quest is animated; any other mode read from a record is spent, as
    // activate treats it.
    if (mode == MODE_OFFERS)
    {
        play_animation(sheet, image, true);
        return;
    }
    stop_animation();
    set_sprite(sheet, used_image);
}

void QuestArtifact::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    out.add(QuestArtifactPropKeys::MODE, Orvane::format_string("%i", mode).c_str());
}

void QuestArtifact::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    int value = 0;
    // A record without the key leaves both the mode and the current look alone.
    if (prop.get_int(QuestArtifactPropKeys::MODE, value))
    {
        mode = value;
        update_image();
    }
}
} // namespace Murkhollow
