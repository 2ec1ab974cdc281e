#pragma once
#include <memory>
#include <string>

#include "platform/window_event.h"

// The game's one window with its OpenGL context, as the engine sees it.
namespace platform {

struct GLInfo {
  std::string vendor, renderer, version, shadingLanguage;
  // Video memory in MiB when the driver tells, else -1.
  int alphaBits = -1, depthBits = -1, stencilBits = -1;
  long totalVramMb = -1;
  long availableVramMb = -1;
};

class IWindow {
public:
  virtual ~IWindow() = default;

  // Handles every pending window, mouse and key event and hands each to the listeners.
  // Never runs a game tick.
  virtual void Pump() = 0;
  // The close button, a quit request or SIGINT/SIGTERM arrived.
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;

  virtual bool Minimized() const = 0;
  virtual bool ContextValid() const = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Resizes the client area and centres the window on the screen.
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SwapBuffers() = 0;
  // Ends one pass of the frame loop: returns at once when a swap this pass waited for
  // vsync, otherwise waits so the loop runs about 60 times per second.
  virtual void PaceFrame() = 0;
  virtual GLInfo GetGLInfo() const = 0;

  // Listeners are called in the order they were added; they must outlive their entry.
  virtual void AddListener(IWindowListener* l) = 0;
  virtual void RemoveListener(IWindowListener* l) = 0;

  // Key state kept from the events (so injected events count), by scancode 0..511.
  virtual bool KeyHeld(int scancode) const = 0;
  // Whether the desktop's mouse pointer shows over the window (the game draws its own).
  virtual bool CursorShown() const = 0;

  // The window's size in the units mouse positions come in; on a HiDPI screen smaller
  // than the drawable size that ClientWidth/ClientHeight give.
  virtual int WindowWidth() const { return ClientWidth(); }
  virtual int WindowHeight() const { return ClientHeight(); }
  // Desktop full screen (no mode switch), toggled by Alt+Enter.
  virtual bool FullScreenDesktop() const { return false; }
  virtual bool SetFullScreenDesktop(bool /*on*/) { return false; }
};

struct WindowDesc {
  std::string caption = "Pelmora II";
  int width = 1024;
  int height = 768;
  bool vsync = true;
  // Multisample count for the default framebuffer (0 or 1: none). A count the display
  // cannot give steps down by halves until one can.
  int samples = 0;
  // Input comes only from the event-injection calls: the desktop's keys, mouse and focus
  // changes are ignored, so a scripted or replayed run cannot be steered (or have its
  // held keys let go) by whatever else happens on the display.
  bool scripted = false;
  // The desktop's mouse pointer over the window; the game hides it and draws its own.
  bool showCursor = true;
  // Gamepad mappings of the player's own (SDL mapping lines), added to SDL's database and
  // SDL_GAMECONTROLLERCONFIG; empty or missing: none.
  std::string padMappingFile;
};

// The real window: SDL2 with an OpenGL 3.3 core context. Returns null and fills `error`
// when the window or the context cannot be made, and at once when there is no display
// (SDL's invisible fallbacks only when SDL_VIDEODRIVER asks for them).
std::unique_ptr<IWindow> CreateSdlWindow(const WindowDesc& desc, std::string* error = nullptr);

// Puts a key event on the real window's event queue, as the keyboard would; for tests and
// tools that drive the game. `scancode`/`keycode` in SDL numbering (see key_codes.h).
// `fromDesktop`: unmarked, as the window system itself would deliver it.
bool PushKeyEvent(int scancode, int keycode, bool down, bool fromDesktop = false);
// Puts a close request (the window's close button) on the queue.
bool PushQuitEvent();

// Installs SIGINT/SIGTERM handlers that only raise a flag; windows report it through
// QuitRequested.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace platform
