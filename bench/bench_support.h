// Shared pieces of the benchmarks.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench_support {

// The start-up benchmark runs every start in a new process of this binary, given this flag and a data
// directory; the process prints the seconds from the engine's construction to the end of the first
// frame (or -1) and exits.
inline constexpr const char* kStartupChildFlag = "--startup-child";
int runStartupChild(const char* dataDir);

// A temporary directory for the length of one benchmark run.
class TempDir {
public:
    explicit TempDir(const char* prefix = "ivr_bench") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench_support
