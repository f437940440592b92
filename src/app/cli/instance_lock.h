// One copy of the game per data directory: two copies would each write their own cached values over
// what the other committed. The lock is an advisory file lock that the kernel drops when the process
// ends in any way, so a killed game never leaves it behind.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class InstanceLock {
public:
    static constexpr const char* kFileName = "iron-viper-raid.lock";
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes <dir>/iron-viper-raid.lock (creating dir when absent). HeldElsewhere when another copy
    // holds it; Unavailable when there is no lock to take (the directory cannot be written), which
    // `error()` explains.
    Result acquire(const std::filesystem::path& dir);
    // The process id written into the lock by the copy that holds it, when known.
    const std::string& holder() const { return holder_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string holder_;
    std::string error_;
};

}  // namespace app
