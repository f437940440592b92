// Step-wise routines as C++20 coroutines: `co_await nextFrame()` waits zero seconds (one frame),
// `co_await waitSeconds(s)` waits game time (at least one frame).
#pragma once

#include <exception>
#include <utility>

#include "platform/engine/portability.h"

namespace engine {

// A coroutine suspends by awaiting a WaitAwaiter, which stores the requested wait in the
// coroutine's promise. The holder of the Routine reads wait(), decides when it is over and calls
// resume() for the next stretch; nothing here measures time. A Routine is the sole owner of its
// coroutine frame, so it can be moved but not copied, and destroying it drops the coroutine
// wherever it stands.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds } kind = Kind::None;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Calling the coroutine runs none of its body; the first resume() does.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so that done() and the promise's
        // error can still be read until destroy() frees it.
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Needs a valid routine: unlike done(), it reads the promise without checking the handle.
    const RoutineWait& wait() const { return handle_.promise().wait; }
    // Runs the routine up to its next wait; rethrows what the routine threw.
    void resume() {
        if (done()) return;
        // Cleared first, so a routine that runs to its end leaves Kind::None and not its last
        // wait.
        handle_.promise().wait = {};
        handle_.resume();
        if (auto err = handle_.promise().error) {
            handle_.promise().error = nullptr;
            std::rethrow_exception(err);
        }
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() {
    return {{RoutineWait::Kind::Frame, 0}};
}
inline WaitAwaiter waitSeconds(float s) {
    return {{RoutineWait::Kind::Seconds, s}};
}

}  // namespace engine
