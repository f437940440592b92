// The event base's duplicate-subscription report.
#include "events/event.h"

#include <stdexcept>

#include "platform/engine/log.h"

void IEvent::ThrowSubscribeException() const {
    // Built as an exception so the log shows it as one, but never thrown: a duplicate is not refused.
    const std::runtime_error error("Event duplicate subscription detected: " + name);
    engine::Log::exception(error.what());
}
