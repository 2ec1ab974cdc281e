#pragma once
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window.h"

// A real window on the X display the end-to-end tests run under (xvfb-run), without vsync
// so frames are not held to the display. Null, with `error` filled, when it cannot be made.
inline std::unique_ptr<platform::IWindow> OpenTestWindow(int width, int height, std::string* error,
                                                         const char* caption = nullptr) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  platform::WindowDesc desc;
  if (caption) desc.caption = caption;
  desc.width = width;
  desc.height = height;
  desc.vsync = false;
  return platform::CreateSdlWindow(desc, error);
}

// Mesa's driver is unloaded at exit, which leaves LeakSanitizer with unreadable stacks for
// the driver's own leftovers, so the suppressions cannot match them. Keeping the driver
// mapped lets them be recognised as the driver's. Call once a GL context exists.
inline void KeepGLDriverMapped() {
  for (const char* lib : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0"})
    dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
