// Runs the game binary (on a data directory of the test's own, a TempDir), for end-to-end tests of the
// command line and scripts.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

inline std::string gameBinary() {
    const char* b = std::getenv("IVR_BINARY");
    return b ? b : IVR_BINARY_PATH;
}

// Runs a shell command line, collecting its standard output and standard error.
inline RunResult runCommand(const std::string& commandLine) {
    RunResult r;
    std::string cmd = commandLine + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline RunResult runGame(const std::string& args) {
    return runCommand(gameBinary() + " " + args);
}

}  // namespace testing_support
