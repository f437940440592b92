// A folder of a test's own under the system's temporary directory, made fresh and removed with all it
// holds when the object goes: at the end of the test's scope, also when a failed assertion returns
// early. IVR_KEEP_TEST_DIRS=1 keeps it, for looking at what a failed run left.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class TempDir {
public:
    // `label` shows in the folder's name (/tmp/ivr-LABEL-XXXXXX); anything but letters, digits and
    // '-' becomes '-'.
    explicit TempDir(std::string_view label = "test") {
        std::string safe;
        for (char c : label) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
        std::string pattern = (std::filesystem::temp_directory_path() / ("ivr-" + safe + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        if (const char* keep = std::getenv("IVR_KEEP_TEST_DIRS"); keep && *keep && *keep != '0') {
            std::fprintf(stderr, "kept %s\n", path_.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& part) const { return path_ / part; }
    std::string string() const { return path_.string(); }
    const char* c_str() const { return path_.c_str(); }
    // Empties the folder (the folder itself stays), as for a second game on fresh data.
    void clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
