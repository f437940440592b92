// The saved progress store's own files, which no output option of the command line may write: a
// frame digest or a recording over progress.db would take a player's progress with it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/cli.h"

namespace app {

// The store's files in `dataDir`: progress.db and its journals, the instance lock and settings.ini.
std::vector<std::filesystem::path> storeFiles(const std::filesystem::path& dataDir);
// Where writing `path` lands: from the working folder, with `..` and links (a dangling last one
// too, since writing through it makes its target) resolved.
std::filesystem::path landing(const std::filesystem::path& path);
// A one-line error when an output option (--frame-digests, --record, --screenshot) would write one
// of the store's files of the data directory the options name; empty otherwise.
std::string outputOverStore(const Options& options);

}  // namespace app
