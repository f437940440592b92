# The browser build's header-only libraries, from the host's Debian packages: CLI11 and stb, each linked
# into a folder of its own so that the wasm build sees them and nothing else of /usr/include.
set(IVR_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${IVR_HOST_HEADERS}/cli11" "${IVR_HOST_HEADERS}")
file(CREATE_LINK /usr/include/CLI "${IVR_HOST_HEADERS}/cli11/CLI" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${IVR_HOST_HEADERS}/stb" SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${IVR_HOST_HEADERS}/cli11")
set(IVR_STB_INCLUDE_DIR "${IVR_HOST_HEADERS}/stb" CACHE PATH "stb headers" FORCE)
