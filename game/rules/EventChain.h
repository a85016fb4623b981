#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"
#include "engine/core/StackVector.h"

#include <cstdint>
#include <list>

namespace Murkhollow
{
// Runs actions that unfold over several frames in numbered stages (an attack's animation, then its hit).
// Whoever drives an action (an animation's end, a visual effect's end) calls the event's advance callback,
// which starts the next stage or, after the last one, the end. Finished events are reused.
class EventChain : public Orvane::Reference
{
public:
    class Event
    {
    public:
        // The next stage, or the end after the last one. A finished event ignores further calls, so a
        // driver that reports its end twice cannot end the action twice.
        void advance();

        std::int32_t stages = 0;
        std::int32_t current_stage = 0; // the last stage started, 0 before the first
        bool done = true;               // set once the end has run; spare events are done
        cb::Callback1<void, int> on_stage;
        cb::Callback0<void> on_end;
    };

    EventChain();
    ~EventChain() override;
    EventChain(const EventChain&) = delete;
    EventChain& operator=(const EventChain&) = delete;

    // Queues an event and returns its advance callback. An event still pending is started first, so the
    // previous action always begins before the next one is queued. Either callback may be empty.
    cb::Callback0<void> add_event(int stages, cb::Callback1<void, int> on_stage, cb::Callback0<void> on_end);
    // Starts stage 1 of the pending event, if any.
    void start_pending();

    std::list<Event*> events;               // not yet recycled, in the order added (owned)
    Orvane::StackVector<Event*> event_pool; // spare events (owned)
    Event* pending = nullptr;               // added last and not started yet

    static constexpr int POOLED_EVENTS = 4;
};
} // namespace Murkhollow
