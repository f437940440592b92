// Reads the game's settings file (settings.ini in the data directory): `key = value` lines, with
// comments starting with # or ; and [section] lines ignored. A UTF-8 byte-order mark is skipped.
// Read here rather than with inih: Debian's build of it cuts lines at 200 bytes without a word, takes
// an indented line as more of the previous value, and names only the first bad line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace state {

// The settings file's name in the data directory.
constexpr const char* kSettingsFileName = "settings.ini";

struct SettingEntry {
    std::string key, value;
    std::string where;  // "file:line: ", for messages
};

// Longer values are refused: no address or id is near this long, and the desktop's opener refuses
// arguments of some hundred kilobytes with a misleading complaint.
constexpr size_t kMaxSettingValueBytes = 4096;

// The entries of a settings text; malformed lines and over-long values are logged as warnings and skipped.
std::vector<SettingEntry> parseSettings(const std::string& text, const std::string& source);
// The entries of a settings file; empty (and no message) when there is no such file.
std::vector<SettingEntry> readSettingsFile(const std::filesystem::path& path);

}  // namespace state
