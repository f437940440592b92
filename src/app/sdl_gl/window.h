// The game's window: SDL video, an OpenGL 3.3 core context (multisampled where the driver can),
// high-DPI drawable, vsync and the fullscreen switch.
#pragma once

#include <string>

#include "platform/engine/reference_screen.h"

struct SDL_Window;

namespace app {

struct WindowOptions {
    int width = engine::kReferenceWidthPx, height = engine::kReferenceHeightPx;
    bool fullscreen = false;
    std::string title = "Iron Viper Raid";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its context and loads GL. On failure `error` says what is missing and which
    // package provides it.
    bool open(const WindowOptions& options, std::string& error);
    void close();

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Size in window units (mouse coordinates) and in pixels (GL); they differ on high-DPI screens.
    void windowSize(int& w, int& h) const;
    void drawableSize(int& w, int& h) const;
    // Whether the driver accepted vsync; without it the app paces its frames itself.
    bool vsync() const { return vsync_; }
    void swap();
    SDL_Window* sdl() const { return window_; }
    const std::string& rendererName() const { return rendererName_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool videoInit_ = false;
    std::string rendererName_;
};

}  // namespace app
