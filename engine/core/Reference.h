#pragma once
#include <list>
#include <string>

namespace Orvane
{
// The root of every engine and game object: a name, and listeners that are
// told (through their unlink) when this object is released or destroyed, so
// that nobody keeps a dangling pointer to it.
class Reference
{
public:
    Reference();
    // Tells the listeners still registered: all of them when the object was never
    // released, otherwise only those that registered after the release.
    virtual ~Reference();

    // Forgets `other`; subclasses that hold pointers clear them, then call this.
    virtual void unlink(Reference* other);
    // Tells the listeners and, with auto_delete set, deletes the object.
    virtual void release();

    void add_listener(Reference* other);
    // Stops telling `other`: for a listener that goes away before this object does.
    void remove_listener(Reference* other);
    void notify_listeners();
    // True while the destructor tells the listeners: they may compare the pointer, but the object's own parts are
    // gone, so nothing may be called on it or asked of it.
    bool is_being_destroyed() const { return being_destroyed; }
    std::string get_name() const { return name; }
    const std::list<Reference*>& get_listeners() const { return listeners; }

    std::string name = "UnknownReference";
    bool auto_delete = true;
    bool released = false;

protected:
    bool notifying = false;
    bool being_destroyed = false;
    std::list<Reference*> listeners;
};
}
