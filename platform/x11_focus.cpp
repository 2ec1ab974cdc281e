// Kept apart from the window code: the X headers SDL_syswm.h pulls in define macros
// (None, Status, Bool) that clash with ordinary names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/x11_focus.h"

namespace platform {

// Without a window manager the X server's focus stays on a window that took it until
// that window is gone, then falls to None, and the next program on the display gets no
// keys. Before our window closes, a focus it holds goes back to the pointer's window.
void ReleaseX11Focus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads the X library itself; so do we, and only when it is already there.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using GetFocus = int (*)(Display*, ::Window*, int*);
  using SetFocus = int (*)(Display*, ::Window, int, Time);
  using Sync = int (*)(Display*, int);
  auto get = reinterpret_cast<GetFocus>(dlsym(x11, "XGetInputFocus"));
  auto set = reinterpret_cast<SetFocus>(dlsym(x11, "XSetInputFocus"));
  auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
  Display* dpy = info.info.x11.display;
  if (get && set && sync && dpy) {
    ::Window focus = 0;
    int revert = 0;
    get(dpy, &focus, &revert);
    if (focus == info.info.x11.window) {
      set(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
      sync(dpy, False);
    }
  }
  dlclose(x11);
#else
  (void)window;
#endif
}

}  // namespace platform
