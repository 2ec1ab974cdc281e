#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window.h"

// A real window on the X display the end-to-end tests run under (xvfb-run), without vsync
// so frames are not held to the display. The window keeps Mesa's driver mapped itself, so
// leak reports from the driver stay matchable by tests/lsan.supp. Null, with `error`
// filled, when it cannot be made.
inline std::unique_ptr<platform::IWindow> OpenTestWindow(int width, int height, std::string* error,
                                                         const char* caption = nullptr,
                                                         bool scripted = false) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  platform::WindowDesc desc;
  if (caption) desc.caption = caption;
  desc.width = width;
  desc.height = height;
  desc.vsync = false;
  desc.scripted = scripted;
  return platform::CreateSdlWindow(desc, error);
}
