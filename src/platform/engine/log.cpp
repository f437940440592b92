// Log storage and stderr echo.
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Stores every log line in one process-wide vector and also prints those that pass the echo switch
// and level threshold. Storing comes first and filtering touches only the printing, so queries
// also find lines that stderr never showed. The state sits in function-local statics, built on
// first use, so logging works even during static initialisation.
constexpr size_t kMaxLines = 20000;
std::vector<std::string>& store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& echo() {
    static bool on = true;
    return on;
}
LogLevel& echoLevel() {
    static LogLevel lowest = LogLevel::Info;
    return lowest;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Exception:
            return "exception: ";
    }
    return "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& lines = store();
    // At 20000 lines the oldest 10000 go in one erase, so the cost of shifting the vector is paid
    // once per 10000 writes.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(line);
    if (echo() && level >= echoLevel())
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& Log::lines() {
    return store();
}
bool Log::contains(std::string_view line) {
    return count(line) > 0;
}
int Log::count(std::string_view line) {
    return static_cast<int>(std::count(store().begin(), store().end(), line));
}
void Log::clear() {
    store().clear();
}
void Log::setEcho(bool on) {
    echo() = on;
}
void Log::setEchoLevel(LogLevel lowest) {
    echoLevel() = lowest;
}

}  // namespace engine
