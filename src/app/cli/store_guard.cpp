// Output paths checked against the store's files by where they land, not by how they are spelled.
#include "app/cli/store_guard.h"

#include <utility>

#include "app/cli/game_setup.h"
#include "app/cli/instance_lock.h"
#include "platform/engine/prefs_store.h"
#include "state/settings_file.h"

namespace app {
namespace fs = std::filesystem;

std::vector<fs::path> storeFiles(const fs::path& dataDir) {
    std::vector<fs::path> files{dataDir / engine::PrefsStore::kFileName};
    for (const char* suffix : engine::PrefsStore::kCompanionSuffixes)
        files.push_back(dataDir / (std::string(engine::PrefsStore::kFileName) + suffix));
    files.push_back(dataDir / InstanceLock::kFileName);
    files.push_back(dataDir / state::kSettingsFileName);
    return files;
}

fs::path landing(const fs::path& path) {
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    if (ec) return path.lexically_normal();
    // A loop of links ends somewhere after this many hops, as the kernel's own limit does.
    for (int hop = 0; hop < 40; ++hop) {
        const fs::path real = fs::weakly_canonical(at, ec);
        if (ec) return at.lexically_normal();
        if (!fs::is_symlink(fs::symlink_status(real, ec))) return real;
        const fs::path target = fs::read_symlink(real, ec);
        if (ec) return real;
        at = target.is_absolute() ? target : real.parent_path() / target;
    }
    return at.lexically_normal();
}

namespace {

// Whether writing `output` would write `storeFile`: the same place, or one file under two names.
bool writesOver(const fs::path& output, const fs::path& storeFile) {
    if (landing(output) == landing(storeFile)) return true;
    std::error_code ec;
    return fs::equivalent(output, storeFile, ec) && !ec;
}

}  // namespace

std::string outputOverStore(const Options& options) {
    const fs::path dir = dataDirectory(options);
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--frame-digests", &options.frameDigestsPath},
        {"--record", &options.recordPath},
        {"--screenshot", &options.screenshotPath}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        for (const fs::path& file : storeFiles(dir)) {
            if (writesOver(*path, file))
                return std::string(option) + " " + *path + " would write over " + file.string() +
                       ", a file of the saved progress; give it a file outside the store";
        }
    }
    return {};
}

}  // namespace app
