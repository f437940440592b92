// Sharing through the clipboard.
#include "app/desktop/clipboard_share.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace app {

// Joins text and link into one clipboard string, adding a space only when the text is non-empty
// and does not already end in one. Failure is only logged, not returned.
void ClipboardSharePlugin::shareText(const std::string& text, const std::string& link) {
    std::string all = text;
    if (!link.empty()) {
        if (!all.empty() && all.back() != ' ') all += ' ';
        all += link;
    }
    if (SDL_SetClipboardText(all.c_str()) == 0)
        engine::Log::info("copied to the clipboard to share: " + all);
    else
        engine::Log::warning(std::string("could not put the shared text on the clipboard (") + SDL_GetError() + "): " + all);
}

}  // namespace app
