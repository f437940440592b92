// Shared pieces of the benchmarks.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench_support {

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
