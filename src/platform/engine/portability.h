// The few C++20 library pieces that not every standard library we build with has yet (the libc++ of
// the browser build lacks <coroutine>, std::bit_cast and std::to_chars for floating point), each with
// a stand-in that behaves the same.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif
#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace engine {

template <class To, class From>
To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// The shortest "%g" text of a finite double that reads back as the same double: the stand-in for
// std::to_chars where the library has none for floating point.
inline std::string shortestPrintedDecimal(double v) {
    char buf[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// The shortest decimal text of a finite double that reads back as the same double.
inline std::string shortestDecimal(double v) {
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
#else
    return shortestPrintedDecimal(v);
#endif
}

}  // namespace engine
