// The engine log: every line is kept for tests to read, and lines from a chosen level up go to stderr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    // Writes `line` as one log line at `level`. Lines the game quotes exactly are written with Info.
    static void write(LogLevel level, std::string_view line);
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void exception(std::string_view line) { write(LogLevel::Exception, line); }

    // Captured lines, without level prefix, oldest first (the most recent few thousand).
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view line);
    static int count(std::string_view line);
    static void clear();
    // Quiet mode keeps capturing but stops writing to stderr (for tests and fast headless runs).
    static void setEcho(bool echo);
    // The lowest level written to stderr while echo is on (Info: every line; Warning: only problems).
    static void setEchoLevel(LogLevel lowest);
};

}  // namespace engine
