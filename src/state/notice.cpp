// The one notice on screen.
#include "state/notice.h"

#include <utility>

namespace state {

namespace {
Notice& current() {
    static Notice notice;
    return notice;
}
}  // namespace

void notify(std::string text, double now) {
    current() = {std::move(text), now};
}

const Notice& lastNotice() {
    return current();
}

void clearNotice() {
    current() = {};
}

}  // namespace state
