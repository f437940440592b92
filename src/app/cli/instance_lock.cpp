// The data directory's lock: flock on a file beside the store, holding the owner's process id.
#include "app/cli/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/prefs_store.h"

namespace app {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& dir) {
    engine::PrefsStore::createPrivateDirectories(dir);
    const std::filesystem::path path = dir / kFileName;
    // Close-on-exec: a program the game starts (a browser for a link) must not keep the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error_ = path.string() + " cannot be opened (" + std::strerror(errno) + ")";
        return Result::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = path.string() + " is not a regular file";
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            holder_.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
            while (!holder_.empty() && (holder_.back() == '\n' || holder_.back() == ' ')) holder_.pop_back();
        }
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        error_ = path.string() + " cannot be locked (" + std::strerror(err) + ")";
        return Result::Unavailable;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return Result::Acquired;
}

}  // namespace app
