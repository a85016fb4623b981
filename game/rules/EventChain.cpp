#include "game/rules/EventChain.h"

namespace Murkhollow
{
void EventChain::Event::advance()
{
    if (done)
        return;
    ++current_stage;
    if (current_stage > stages)
    {
        // Done only after the end has run: an end that queues the next action must not see this event
        // recycled and its callbacks overwritten while they are still running.
        on_end();
        done = true;
        return;
    }
    on_stage(current_stage);
}

EventChain::EventChain()
{
    name = "EventChain";
    for (int i = 0; i < POOLED_EVENTS; ++i)
        event_pool.push_back(new Event());
}

EventChain::~EventChain()
{
    for (Event* event : events)
        delete event;
    for (Event* event : event_pool)
        delete event;
}

cb::Callback0<void> EventChain::add_event(int stages, cb::Callback1<void, int> on_stage, cb::Callback0<void> on_end)
{
    start_pending();

    for (auto it = events.begin(); it != events.end();)
    {
        if ((*it)->done)
        {
            event_pool.push_back(*it);
            it = events.erase(it);
        }
        else
            ++it;
    }

    Event* event = event_pool.take_back();
    if (event == nullptr)
        event = new Event();
    events.push_back(event);
    pending = event;

    event->stages = stages;
    event->current_stage = 0;
    event->on_stage = on_stage;
    event->on_end = on_end;
    event->done = false;
    return cb::Callback0<void>(event, &Event::advance);
}

void EventChain::start_pending()
{
    if (pending == nullptr)
        return;
    Event* event = pending;
    pending = nullptr;
    event->done = false;
    event->advance();
}
} // namespace Murkhollow
