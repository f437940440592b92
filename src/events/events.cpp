// The registry's list of its events, in declaration order.
#include "events/events.h"

const std::vector<IEvent*>& Events::all() {
#define IVR_EVENT_ADDRESS(Type, name) &name,
    static const std::vector<IEvent*> events = {IVR_EVENT_LIST(IVR_EVENT_ADDRESS)};
#undef IVR_EVENT_ADDRESS
    return events;
}

void Events::clearAllSubscribers() {
    for (IEvent* event : all()) event->clearSubscribers();
}
