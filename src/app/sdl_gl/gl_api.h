// The OpenGL 3.3 core entry points the desktop renderer uses, loaded through SDL at start-up. Only
// calls that GLES 3 and WebGL 2 share are listed, so the renderer can later serve a browser build.
#pragma once

#ifdef __EMSCRIPTEN__
// WebGL 2 is GLES 3.0; the entry points are loaded below like the desktop's, not linked by name.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// Lists each GL entry point once, as its pointer type and its name, and lets the macro passed as X
// decide what to make of every pair. The same list is expanded into the extern declarations below,
// into the null-initialised definitions and into the lookups inside load(), so the three cannot
// drift apart. Control starts with load(), which needs a current GL context; until it has run, the
// pointers are null and calling through one is undefined. buildProgram() and the drawing code then
// call them like ordinary functions. To use another GL call, add one pair here, spelled exactly as
// in GL, because the name is also the string looked up.
#define IVR_GL_FUNCTIONS(X)                                                      \
    X(PFNGLGETSTRINGPROC, glGetString)                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                       \
    X(PFNGLGETERRORPROC, glGetError)                                             \
    X(PFNGLVIEWPORTPROC, glViewport)                                             \
    X(PFNGLSCISSORPROC, glScissor)                                               \
    X(PFNGLENABLEPROC, glEnable)                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                               \
    X(PFNGLCLEARPROC, glClear)                                                   \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                           \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
    X(PFNGLCULLFACEPROC, glCullFace)                                             \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
    X(PFNGLFINISHPROC, glFinish)                                                 \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                           \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                 \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                         \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                     \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                       \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                   \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                   \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                       \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                   \
    X(PFNGLCOLORMASKPROC, glColorMask)                                           \
    X(PFNGLUNIFORM2FPROC, glUniform2f)

namespace app::gl {

// Turns a pair such as X(PFNGLFINISHPROC, glFinish) into "extern PFNGLFINISHPROC glFinish;". The
// extern matters: this header can be included from many source files, and a plain definition would
// give the linker one copy from each. The storage itself is defined once, in gl_api.cpp. Because
// these are variables inside app::gl, they do not collide at link time with functions of the same
// name exported by a system GL library. Code outside the namespace has to qualify the names or
// bring them in with a using directive.
#define IVR_GL_DECLARE(type, name) extern type name;
// The pointers are shared by the whole program, so one successful load() serves every user, and a
// later load() overwrites them all. If load() returns false, the entry points that were found are
// set and the others are null, so nothing should be drawn on the strength of a partial load. The
// helper macro is undefined right after this line to keep it out of the including files, while
// IVR_GL_FUNCTIONS stays defined because gl_api.cpp expands it again, once to define the pointers
// and once to load them.
IVR_GL_FUNCTIONS(IVR_GL_DECLARE)
#undef IVR_GL_DECLARE

// Loads every entry point from the current context. False, with the missing names in `missing`, when
// the driver lacks some.
bool load(std::string& missing);

// Compiles and links a program from shader bodies written in the GLSL subset of "#version 330 core"
// and "#version 300 es"; the version line is added here. 0 with the compiler's message on failure.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace app::gl
