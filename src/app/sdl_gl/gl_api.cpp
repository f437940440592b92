// Loading the GL entry points and building shader programs.
#include "app/sdl_gl/gl_api.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace app::gl {

// Defines the GL function pointers, fills them from the driver and builds shader programs with
// them. The pointers start out null, so load() must succeed, with a context current, before
// buildProgram() or any other GL call. Shader errors travel back as text through `error`.
#define IVR_GL_DEFINE(type, name) type name = nullptr;
IVR_GL_FUNCTIONS(IVR_GL_DEFINE)
#undef IVR_GL_DEFINE

bool load(std::string& missing) {
    missing.clear();
// Does not stop at the first gap, so the message names them all, as in "glFinish,
// glBlitFramebuffer".
#define IVR_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    IVR_GL_FUNCTIONS(IVR_GL_LOAD)
#undef IVR_GL_LOAD
    return missing.empty();
}

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kVersionLine = "#version 300 es\n";
#else
constexpr const char* kVersionLine = "#version 330 core\n";
#endif

// The info log of a shader or program that did not compile or link, read through the entry points of
// its kind; nothing when it did.
template <class GetParameter, class GetInfoLog>
std::optional<std::string> failureLog(GLuint object, GLenum status, GetParameter getParameter,
                                      GetInfoLog getInfoLog) {
    GLint ok = 0;
    getParameter(object, status, &ok);
    if (ok) return std::nullopt;
    // Zero-filled, so the text is a valid, empty string even if the driver writes nothing; longer
    // logs are cut to fit.
    char log[2048] = {};
    getInfoLog(object, sizeof log, nullptr, log);
    return log;
}

GLuint compile(GLenum kind, const char* body, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {kVersionLine, body};
    // GL joins the two strings, which puts the version line first, as GLSL requires.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    if (auto log = failureLog(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + *log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion, so they live until the program is deleted, on
    // either path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (auto log = failureLog(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        error = "shader link: " + *log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace app::gl
