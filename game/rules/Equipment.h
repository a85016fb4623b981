#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Murkhollow
{
class Equipment_Item;
class Item;
class LiveObject;

enum EquipmentSlot : std::int32_t
{
    EquipmentSlot_Head = 0,
    EquipmentSlot_Weapon = 1,
    EquipmentSlot_Shield = 2,
    EquipmentSlot_Boots = 3,
    EquipmentSlot_BodyArmor = 4,
    EquipmentSlot_Pants = 5,
    EquipmentSlot_Ring = 6,
};
constexpr int EQUIPMENT_SLOT_COUNT = 7;

// What a creature wears: seven slots of at most one equipment item each. Putting items in and taking them out
// applies and removes their effects on the wearer, and every change is told to the listeners (the inventory and
// character menus). Owns the items in its slots; each of them and the equipment are linked both ways, so an item
// released elsewhere leaves its slot and the equipment going away releases what it holds. The wearer is not owned
// and must outlive the equipment.
class Equipment : public Orvane::Reference
{
public:
    using Listener = cb::Callback1<void, Equipment*>;

    explicit Equipment(LiveObject* owner_value);
    // Releases every worn item without unequipping it: the wearer is going away too.
    ~Equipment() override;
    Equipment(const Equipment&) = delete;
    Equipment& operator=(const Equipment&) = delete;

    // An armour fits only the slot of its type, a weapon only the weapon slot.
    static bool fits_slot(int slot, const Item* item);
    // Puts `item` into `slot`, unequipping whatever was there (always, even with apply false) and returning it to
    // the caller, who owns it now. The new item's effects reach the wearer only with apply; a saved game and the
    // factories put items in without, because the wearer's stats already hold them. An item that does not fit,
    // or is already in that slot, is refused with null and nothing changes.
    Equipment_Item* equip(int slot, Equipment_Item* item, bool apply);
    // Takes the item out of the slot, its effects off the wearer, and hands it to the caller; null (nothing
    // changes) for an empty slot or a number outside the slots.
    Equipment_Item* unequip(int slot);
    // The item now in the slot that `item` would occupy; null for an empty slot or an item that fits none.
    Equipment_Item* equipped_for(const Item* item) const;
    // Null for an empty slot or a number outside the slots.
    Equipment_Item* get_slot(int slot) const;
    // Tells every equipment listener, in registration order. It hides Reference's notify_listeners, which only the
    // Reference part itself calls (on release and destruction) to tell the linked items.
    void notify_listeners();
    // A worn item released elsewhere leaves its slot (its effects go) and the listeners are told; then the base
    // forgets the link.
    void on_released(Orvane::Reference* released);
    void unlink(Orvane::Reference* other) override { on_released(other); }

    std::array<Equipment_Item*, EQUIPMENT_SLOT_COUNT> slots{};
    std::vector<Listener> listeners;
    LiveObject* owner;

private:
    void link(Equipment_Item* item);
    void drop_links(Equipment_Item* item);
};
} // namespace Murkhollow
