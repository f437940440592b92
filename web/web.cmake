# The browser build (emcmake): the same program as a WebAssembly module with its page, linked with the
# flags of web/link_flags.rsp (a response file, since CMake would mangle their `$`). scripts/web.sh
# passes where SDL2, SQLite and the font built for wasm are.
set(IVR_WEB_FONT "" CACHE FILEPATH "TrueType font packed into the page's file system")
# For every target of this directory (these are read once it is all configured): C++ exceptions are
# caught (a failing script must not end the game), with wasm's own exceptions; the coroutine support
# of this libc++ is still the experimental one.
string(APPEND CMAKE_CXX_FLAGS " -fwasm-exceptions -Wno-deprecated-experimental-coroutine")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fwasm-exceptions")

set_target_properties(iron-viper-raid PROPERTIES SUFFIX ".js")
target_link_options(iron-viper-raid PRIVATE
  "@${CMAKE_CURRENT_LIST_DIR}/link_flags.rsp"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/pre.js"
  "SHELL:--preload-file ${IVR_WEB_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set_property(TARGET iron-viper-raid APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/link_flags.rsp" "${CMAKE_CURRENT_LIST_DIR}/pre.js" "${IVR_WEB_FONT}")
# WebGL comes with the module's own JS: nothing to link for OpenGL.
if(NOT TARGET OpenGL::GL)
  add_library(OpenGL::GL INTERFACE IMPORTED)
endif()
