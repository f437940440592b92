// Writes what the GL framebuffer holds now as a PNG, top row first, alpha forced opaque.
#pragma once

#include <string>

namespace app {

bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace app
