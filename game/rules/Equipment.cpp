/*
 * Keeps the worn items in their slots and moves their effects on and off the wearer. Each item
 * maps to at most one slot, and both equipping and lookup rest on that mapping. A change runs in a
 * fixed order: effects and links of the old item go, the slot is updated, and the listeners are
 * told last, so they see the finished state. An item released elsewhere takes the same way out
 * through on_released.
 */
#include "game/rules/Equipment.h"

#include "game/rules/Armor.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Weapon.h"

namespace Murkhollow
{
namespace
{
bool is_slot(int slot)
{
    return slot >= 0 && slot < EQUIPMENT_SLOT_COUNT;
}

// The one slot an equipment item fits, or -1.
int slot_for(const Item* item)
{
    const auto* equipment = dynamic_cast<const Equipment_Item*>(item);
    if (equipment == nullptr)
        return -1;
    if (equipment->kind == EquipmentKind_Weapon)
        return EquipmentSlot_Weapon;
    // Both the kind and the class must say armour, since the slot is read from the armour's own
    // type.
    const auto* armor = dynamic_cast<const Armor*>(equipment);
    if (equipment->kind != EquipmentKind_Armor || armor == nullptr)
        return -1;
    switch (armor->armor_type)
    {
    case ArmorType_Head:
        return EquipmentSlot_Head;
    case ArmorType_Shield:
        return EquipmentSlot_Shield;
    case ArmorType_Boots:
        return EquipmentSlot_Boots;
    case ArmorType_BodyArmor:
        return EquipmentSlot_BodyArmor;
    case ArmorType_Pants:
        return EquipmentSlot_Pants;
    case ArmorType_Ring:
        return EquipmentSlot_Ring;
    default:
        return -1;
    }
}
} // namespace

Equipment::Equipment(LiveObject* owner_value) : owner(owner_value)
{
}

Equipment::~Equipment()
{
    for (Equipment_Item*& item : slots)
    {
        Equipment_Item* worn = item;
        if (worn == nullptr)
            continue;
        // The slot is emptied and the links are cut before the release, so the release cannot come
        // back through on_released and unequip from a wearer that is going away.
        item = nullptr;
        drop_links(worn);
        worn->release();
    }
    listeners.clear();
}

bool Equipment::fits_slot(int slot, const Item* item)
{
    // The range check matters beyond the array: without it, slot -1 would match the -1 that
    // slot_for gives for an unfit or null item.
    return is_slot(slot) && slot_for(item) == slot;
}

Equipment_Item* Equipment::equip(int slot, Equipment_Item* item, bool apply)
{
    // A null item is refused here too. Null also comes back after filling an empty slot, so the
    // result alone does not tell the two apart.
    if (!fits_slot(slot, item) || slots[slot] == item)
        return nullptr;
    Equipment_Item* previous = slots[slot];
    if (previous != nullptr)
    {
        // The old effects come off before the new ones go on, so the two items' modifiers are
        // never on the wearer together.
        previous->unequip(owner);
        drop_links(previous);
    }
    slots[slot] = item;
    if (apply)
        item->equip(owner);
    link(item);
    notify_listeners();
    return previous;
}

Equipment_Item* Equipment::unequip(int slot)
{
    if (!is_slot(slot) || slots[slot] == nullptr)
        return nullptr;
    Equipment_Item* item = slots[slot];
    item->unequip(owner);
    drop_links(item);
    slots[slot] = nullptr;
    notify_listeners();
    return item;
}

Equipment_Item* Equipment::equipped_for(const Item* item) const
{
    // An item that fits nowhere gives -1, which get_slot turns into null.
    return get_slot(slot_for(item));
}

Equipment_Item* Equipment::get_slot(int slot) const
{
    return is_slot(slot) ? slots[slot] : nullptr;
}

void Equipment::notify_listeners()
{
    // A copy: a listener may register or drop listeners while it is told.
    const std::vector<Listener> told = listeners;
    for (const Listener& listener : told)
        listener(this);
}

void Equipment::on_released(Orvane::Reference* released)
{
    for (Equipment_Item*& item : slots)
    {
        if (item == nullptr || item != released)
            continue;
        item->unequip(owner);
        item = nullptr;
        notify_listeners();
        break;
    }
    // Runs even when no slot held the object, so the base drops its link in either case.
    Reference::unlink(released);
}

void Equipment::link(Equipment_Item* item)
{
    // Both directions are needed, and drop_links must undo both.
    item->add_listener(this);
    add_listener(item);
}

void Equipment::drop_links(Equipment_Item* item)
{
    item->remove_listener(this);
    remove_listener(item);
}
} // namespace Murkhollow
