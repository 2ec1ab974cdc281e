/*
 * Answers queries about display 0 and switches the window that owns the current GL context between
 * fullscreen and windowed. The queries give an empty or default result while SDL's video subsystem
 * is down. The switch needs a GL context current on the calling thread and returns false without
 * one.
 */
#include <SDL.h>

#include "platform/display.h"

namespace platform {
namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode d;
  d.width = m.w;
  d.height = m.h;
  d.bitsPerPixel = int(SDL_BITSPERPIXEL(m.format));
  d.refreshRate = m.refresh_rate;
  return d;
}

}  // namespace

std::vector<DisplayMode> ListDisplayModes() {
  std::vector<DisplayMode> out;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return out;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) out.push_back(FromSdl(m));
  }
  return out;
}

DisplayMode DesktopDisplayMode() {
  SDL_DisplayMode m;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return FromSdl(m);
}

std::string DisplayName() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
  const char* name = SDL_GetDisplayName(0);
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(name ? name : "Display 0") + " (" + (driver ? driver : "?") + ")";
}

bool SetCurrentWindowFullScreen(bool fullScreen, int width, int height) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (!w) return false;
  if (fullScreen) {
    SDL_DisplayMode want{}, got{};
    want.w = width;
    want.h = height;
    // SDL picks the closest mode at least as large as the request, on the display the window
    // occupies, which need not be display 0. If every mode is too small, the window stays as it
    // was.
    if (!SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(w), &want, &got)) return false;
    if (SDL_SetWindowDisplayMode(w, &got) != 0) return false;
    return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0;
  }
  // Fullscreen has to end first, because a fullscreen window takes its size from the display mode.
  if (SDL_SetWindowFullscreen(w, 0) != 0) return false;
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  return true;
}

}  // namespace platform
