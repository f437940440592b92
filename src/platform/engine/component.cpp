// Component helpers that forward to the engine.
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace engine {

// Dereferences owner_, which is null during construction and in a fresh copy, so constructors must
// not call this or engine().
Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

void Component::setEnabled(bool on) {
    // Repeating the current value stops here, so the engine is told only of real changes.
    if (on == enabled_) return;
    enabled_ = on;
    // Comes after the flag is stored, so isActiveAndEnabled() already sees the new value during
    // this call.
    engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // An enabled component still yields false when its owner is inactive; a destroyed one yields
    // false without touching owner_.
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::invoke(std::string name, float delay, std::function<void()> call) {
    engine().scheduleInvoke(*this, std::move(name), delay, std::move(call));
}
bool Component::isInvoking(std::string_view name) const {
    return engine().isInvoking(*this, name);
}
void Component::cancelInvoke(std::string_view name) {
    engine().cancelInvoke(*this, name);
}
void Component::startRoutine(std::string name, Routine r) {
    engine().startRoutine(*this, std::move(name), std::move(r));
}
void Component::stopRoutine(std::string_view name) {
    engine().stopRoutine(*this, name);
}
int Component::runningRoutines(std::string_view name) const {
    return engine().runningRoutines(*this, name);
}

}  // namespace engine
