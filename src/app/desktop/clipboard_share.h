// The desktop's share plugin: puts the shared text and link on the clipboard and says so in the log.
#pragma once

#include "platform/share/share_plugin.h"

namespace app {

class ClipboardSharePlugin : public share::SharePlugin {
public:
    void shareText(const std::string& text, const std::string& link) override;
};

}  // namespace app
