// The settings file reader.
#include "state/settings_file.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/engine/log.h"

namespace state {
namespace {
// Turns a settings file into key and value entries in file order. The reader checks the path,
// loads the whole text and hands it to the parser, which goes line by line and skips what it
// cannot use instead of failing. Keys are not compared with a list or merged, so repeated ones all
// reach the caller.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Blank input must leave here, because substr throws when its start is npos.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

std::vector<SettingEntry> parseSettings(const std::string& text, const std::string& source) {
    std::vector<SettingEntry> out;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first key.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream lines(std::string_view(text).substr(0, kBom.size()) == kBom ? text.substr(kBom.size())
                                                                                   : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string_view line = trim(raw);
        // The empty test comes first, since front() needs at least one character.
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
        std::string where = source + ":" + std::to_string(lineNo) + ": ";
        // Only the first = splits the line: "a = b = c" gives key "a" and value "b = c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
            engine::Log::warning(where + "ignored, expected key = value");
            continue;
        }
        std::string key(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));
        if (value.size() > kMaxSettingValueBytes) {
            engine::Log::warning(where + key + " ignored: its value is " + std::to_string(value.size()) +
                                 " bytes long, more than the " + std::to_string(kMaxSettingValueBytes) +
                                 " a setting may hold");
            continue;
        }
        // The value is copied because its view points into raw, which the next getline overwrites.
        out.push_back({std::move(key), std::string(value), where});
    }
    return out;
}

std::vector<SettingEntry> readSettingsFile(const std::filesystem::path& path) {
    // Only a regular file (also through a link) is opened: a FIFO would block the start.
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    if (type != std::filesystem::file_type::regular) {
        // A missing file and a failed status query stay silent; a directory or a FIFO is reported.
        if (type != std::filesystem::file_type::not_found && !ec) {
            engine::Log::warning(path.string() + " is not a regular file" +
                                 (type == std::filesystem::file_type::fifo ? " (a FIFO)" : "") +
                                 "; using the default settings");
        }
        return {};
    }
    // Binary mode leaves line ends untouched; trim later drops the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), path.string());
}

}  // namespace state
