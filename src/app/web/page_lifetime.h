// In the browser the frames run after main has returned, so what they use must live as long as the
// page: the program's run objects are static there, and ordinary locals everywhere else.
#pragma once

#ifdef __EMSCRIPTEN__
#define IVR_PAGE_LIFETIME static
#else
#define IVR_PAGE_LIFETIME
#endif
