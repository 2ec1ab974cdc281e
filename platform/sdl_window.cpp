/*
 * Runs the game's window on SDL with an OpenGL 3.3 core context, and turns SDL's event queue into
 * WindowEvents for registered listeners. CreateSdlWindow hands out a window only after Open has
 * succeeded. From then on Pump drains the queue through Dispatch, which updates the held-key table
 * and quit flag before Emit calls the listeners. SwapBuffers records whether the display made it
 * wait, and PaceFrame, called after it, uses that to decide whether to sleep. The Push functions
 * feed synthetic events into the same queue, so they take the same path as real input.
 */
#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/joystick.h"
#include "platform/sdl_injected.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "platform/x11_focus.h"

namespace {
// Mesa's driver is unloaded at exit, which leaves LeakSanitizer with unreadable stacks for
// the driver's own leftovers so the suppressions cannot match them. Keeping the driver
// mapped for the life of the process lets them be recognised as the driver's.
void PinGlDriver() {
  // RTLD_NOLOAD only finds libraries that are already mapped, so this has to run after the context
  // has brought the driver in. Names that are not loaded yield null, which is ignored;
  // RTLD_NODELETE then keeps the others mapped.
  for (const char* lib : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "libGLX_mesa.so.0", "libEGL_mesa.so.0"})
    dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

namespace platform {
namespace {

constexpr const char* kNoDisplay =
    "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); "
    "start the game from a desktop session, or try it headless with: xvfb-run -a ./run.sh";

class SdlWindow final : public IWindow {
public:
  ~SdlWindow() override {
    // Goes in reverse order of creation: the context needs its window, and the window needs the
    // video subsystem. The null checks matter because a failed Open also ends here, possibly
    // before either handle exists.
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    ReleaseX11Focus(m_Window);
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
  }

  bool Open(const WindowDesc& desc, std::string* error) {
    // Our own handlers turn SIGINT/SIGTERM into a flag; SDL's would only duplicate them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Joystick input keeps arriving while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Left to itself SDL falls back to an invisible off-screen window when there is no
    // display, and the game would run unseen; only an explicit SDL_VIDEODRIVER gets that.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset, and so do empty display variables below.
    const bool chosen = driver && *driver;
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
      if (error) *error = kNoDisplay;
      return false;
    }
    // With an explicitly chosen driver the caller gets SDL's own error; otherwise a failure is
    // reported as a missing display. The comma expression writes the message only if `error` is
    // non-null and yields false either way.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
      return chosen ? Fail(error, "SDL_Init") : (error && (*error = kNoDisplay, true), false);
    // The variables can be set and still name an unreachable display, so the driver SDL really
    // picked is checked as well.
    if (const char* used = SDL_GetCurrentVideoDriver();
        !chosen && used && (std::string(used) == "offscreen" || std::string(used) == "dummy")) {
      if (error) *error = kNoDisplay;
      return false;
    }
    if (!desc.padMappingFile.empty()) SDL_GameControllerAddMappingsFromFile(desc.padMappingFile.c_str());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Multisampling is given up step by step until a context can be made: a request for 8 tries 8,
    // 4, 2 and then 0, since halving 2 gives 1, which is turned into 0. Requests of 1 or less
    // start at 0.
    for (int samples = desc.samples > 1 ? desc.samples : 0;; samples /= 2) {
      if (samples < 2) samples = 0;
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      m_Window = SDL_CreateWindow(desc.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  desc.width, desc.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                                      SDL_WINDOW_ALLOW_HIGHDPI);
      if (m_Window) m_Context = SDL_GL_CreateContext(m_Window);
      if (m_Context) break;
      // Even a plain window failed, so there is nothing left to try. A window that did open is
      // left to the destructor.
      if (samples == 0) return Fail(error, m_Window ? "SDL_GL_CreateContext" : "SDL_CreateWindow");
      // The sample count is fixed when a window is created, so the next try needs a new one.
      // Clearing the pointer keeps the destructor from destroying it twice.
      if (m_Window) SDL_DestroyWindow(m_Window);
      m_Window = nullptr;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    PinGlDriver();
    m_Scripted = desc.scripted;
    SDL_ShowCursor(desc.showCursor ? SDL_ENABLE : SDL_DISABLE);
    // Counts as vsync only if the driver accepts the interval; PaceFrame keeps time otherwise.
    m_Vsync = desc.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!m_Vsync) SDL_GL_SetSwapInterval(0);
    m_LastPace = SDL_GetPerformanceCounter();
    return true;
  }

  void Pump() override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Dispatch(ev);
    // Latches the signal into m_Quit, which nothing in this class clears again.
    if (QuitSignalled()) m_Quit = true;
  }

  // Asks for the signal directly too, so one that arrives between two Pump calls is seen at once.
  bool QuitRequested() const override { return m_Quit || QuitSignalled(); }
  bool CursorShown() const override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
  void RequestQuit() override { m_Quit = true; }

  bool Minimized() const override {
    return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
  }
  bool ContextValid() const override { return m_Context != nullptr; }
  int ClientWidth() const override {
    // Drawable size is in pixels, while WindowWidth and WindowHeight use desktop units. On a
    // high-DPI display scaled by two, a window 800 units wide can have a drawable 1600 pixels
    // wide, so the two must not be mixed.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return w;
  }
  int ClientHeight() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return h;
  }
  void SetClientSize(int width, int height) override {
    SDL_SetWindowSize(m_Window, width, height);
    SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  void SwapBuffers() override {
    uint64_t before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(m_Window);
    uint64_t took = SDL_GetPerformanceCounter() - before;
    m_Swapped = true;
    // A swap that returns within a millisecond did not wait for the display (Xvfb, some
    // drivers ignore the interval); count it as no vsync for pacing.
    m_SwapWaited = m_Vsync && took * 1000 >= SDL_GetPerformanceFrequency();
  }

  void PaceFrame() override {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // A pass that swapped nothing, for example while the game skips drawing, is paced as well;
    // otherwise the loop would spin.
    if (!(m_Swapped && m_SwapWaited)) {
      // No vsync to wait on: hold the loop to about 60 passes per second.
      const uint64_t due = m_LastPace + freq / 60;
      uint64_t now = SDL_GetPerformanceCounter();
      // The remaining ticks become whole milliseconds, rounded down and capped at 20. With a
      // counter of 1,000,000,000 ticks per second a pass is 16,666,666 ticks; if 5,000,000 are
      // used, 11,666,666 remain and the delay is 11 ms.
      if (now < due) SDL_Delay(uint32_t(std::min<uint64_t>((due - now) * 1000 / freq, 20)));
    }
    // Taken after the sleep, so a late pass is not made up for by shorter ones later. Clearing the
    // flags makes each pass prove anew that its swap waited.
    m_LastPace = SDL_GetPerformanceCounter();
    m_Swapped = false;
    m_SwapWaited = false;
  }

  GLInfo GetGLInfo() const override {
    GLInfo info;
    // Without a context the defaults are returned, as the GL queries below need a current one.
    if (!m_Context) return info;
    auto str = [](GLenum e) {
      const GLubyte* s = glGetString(e);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    info.vendor = str(GL_VENDOR);
    info.renderer = str(GL_RENDERER);
    info.version = str(GL_VERSION);
    info.shadingLanguage = str(GL_SHADING_LANGUAGE_VERSION);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &info.alphaBits);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &info.depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &info.stencilBits);
    // Only some drivers tell how much video memory there is.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
      GLint kb = 0;
      glGetIntegerv(0x9048 /* GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX */, &kb);
      // The extension reports kilobytes: 8388608 becomes 8192 MB.
      info.totalVramMb = kb / 1024;
      glGetIntegerv(0x9049 /* GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX */, &kb);
      info.availableVramMb = kb / 1024;
    }
    return info;
  }

  void AddListener(IWindowListener* l) override {
    // Null and duplicates are ignored, so a listener gets each event once. The pointers are not
    // owned: a listener has to be removed before it is destroyed.
    if (l && std::find(m_Listeners.begin(), m_Listeners.end(), l) == m_Listeners.end()) m_Listeners.push_back(l);
  }
  void RemoveListener(IWindowListener* l) override {
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), l), m_Listeners.end());
  }

  bool KeyHeld(int scancode) const override {
    // The table holds one-byte bools, so its sizeof is also its number of entries; scancodes
    // outside it read as not held.
    return scancode >= 0 && scancode < int(sizeof m_Keys) && m_Keys[scancode];
  }

  int WindowWidth() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return w;
  }
  int WindowHeight() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return h;
  }
  bool FullScreenDesktop() const override {
    // The desktop flag is made of several bits and includes the ordinary full-screen bit, so the
    // whole mask is compared; a non-zero test would also accept exclusive full screen.
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  bool SetFullScreenDesktop(bool on) override {
    if (on == FullScreenDesktop()) return true;
    // Without a window manager nothing gives the window its old size back: keep it.
    if (on) SDL_GetWindowSize(m_Window, &m_WindowedW, &m_WindowedH);
    if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // The saved size is still zero if full screen was never entered through this method; the
    // window then keeps what SDL gives it.
    if (!on && m_WindowedW > 0 && m_WindowedH > 0) SDL_SetWindowSize(m_Window, m_WindowedW, m_WindowedH);
    return true;
  }

private:
  static bool Fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  void Emit(const WindowEvent& e) {
    // Listeners may remove themselves while handling an event.
    std::vector<IWindowListener*> copy = m_Listeners;
    for (IWindowListener* l : copy) {
      // Checked against the live list, since an earlier listener may have removed, and even
      // destroyed, this one. Listeners added during the call first hear the next event.
      if (std::find(m_Listeners.begin(), m_Listeners.end(), l) != m_Listeners.end()) l->OnWindowEvent(e);
    }
  }

  // SDL numbers the middle button before the right one, while the game wants left 0, right 1,
  // middle 2. All further buttons share 3.
  static int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      default: return 3;
    }
  }

  void Dispatch(const SDL_Event& ev) {
    // Comes before any state changes, so ignored desktop keys do not reach m_Keys either.
    if (m_Scripted && !injected::ScriptedWindowTakes(ev)) return;
    WindowEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        m_Quit = true;
        e.type = EventType::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = ev.type == SDL_KEYDOWN;
        e.type = down ? EventType::KeyDown : EventType::KeyUp;
        e.scancode = ev.key.keysym.scancode;
        e.keycode = ev.key.keysym.sym;
        e.repeat = ev.key.repeat != 0;
        // Updated before the Alt+Enter test, which reads the Alt keys from this same table.
        if (e.scancode >= 0 && e.scancode < int(sizeof m_Keys)) m_Keys[e.scancode] = down;
        // Alt+Enter is the window's own: full screen and back. The game never sees it.
        if ((e.scancode == SDL_SCANCODE_RETURN || e.scancode == SDL_SCANCODE_KP_ENTER) &&
            (m_Keys[SDL_SCANCODE_LALT] || m_Keys[SDL_SCANCODE_RALT])) {
          // Auto-repeat is skipped, or holding the keys would flip the mode back and forth.
          if (down && !e.repeat) SetFullScreenDesktop(!FullScreenDesktop());
          return;
        }
        break;
      }
      case SDL_TEXTINPUT: {
        // One event per typed character, in the game's 8-bit code page (so the euro sign
        // and the other characters at 0x80..0x9F survive); what it cannot hold is dropped.
        for (char c : Utf8ToCp1252(ev.text.text)) {
          WindowEvent t;
          t.type = EventType::TextInput;
          t.text = c;
          Emit(t);
        }
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        e.button = MouseButton(ev.button.button);
        e.x = ev.button.x;
        e.y = ev.button.y;
        break;
      case SDL_MOUSEMOTION:
        e.type = EventType::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        e.dx = ev.motion.xrel;
        e.dy = ev.motion.yrel;
        break;
      case SDL_MOUSEWHEEL:
        e.type = EventType::MouseWheel;
        e.wheel = ev.wheel.y;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        int slot = PadButtonSlot(ev.cbutton.button);
        // Buttons without a slot, such as the D-pad's, send no event; the D-pad is read by
        // polling.
        if (slot < 0) return;
        e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? EventType::JoyButtonDown : EventType::JoyButtonUp;
        e.button = slot;
        break;
      }
      case SDL_JOYDEVICEADDED: e.type = EventType::PadAdded; break;
      case SDL_JOYDEVICEREMOVED: e.type = EventType::PadRemoved; break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        // A gamepad's buttons come as controller events in the pad layout.
        if (SDL_GameControllerFromInstanceID(ev.jbutton.which)) return;
        e.type = ev.type == SDL_JOYBUTTONDOWN ? EventType::JoyButtonDown : EventType::JoyButtonUp;
        // A plain joystick's buttons keep the device's own numbering, the same as in its polled
        // state.
        e.button = ev.jbutton.button;
        break;
      case SDL_JOYAXISMOTION:
        e.type = EventType::JoyAxis;
        e.joyAxis = ev.jaxis.axis;
        e.joyValue = ev.jaxis.value;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED: e.type = EventType::Minimized; break;
          case SDL_WINDOWEVENT_RESTORED: e.type = EventType::Restored; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = EventType::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            e.type = EventType::FocusLost;
            // Keys released while another window had focus would otherwise stay held.
            std::fill(std::begin(m_Keys), std::end(m_Keys), false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.type = EventType::Resized;
            // These are window units, not drawable pixels; ClientWidth and ClientHeight give the
            // latter.
            e.width = ev.window.data1;
            e.height = ev.window.data2;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            m_Quit = true;
            e.type = EventType::Quit;
            break;
          default: return;
        }
        break;
      default: return;
    }
    Emit(e);
  }

  SDL_Window* m_Window = nullptr;
  SDL_GLContext m_Context = nullptr;
  bool m_Vsync = false;
  bool m_Scripted = false;
  bool m_Quit = false;
  // Set by SwapBuffers and cleared by PaceFrame, like m_SwapWaited.
  bool m_Swapped = false;
  bool m_SwapWaited = false;
  // Performance counter value at the end of the last PaceFrame, first set by Open.
  uint64_t m_LastPace = 0;
  // Indexed by SDL scancode. Losing focus clears it without sending KeyUp events, so listeners
  // tracking keys themselves have to handle FocusLost.
  bool m_Keys[512] = {};
  int m_WindowedW = 0, m_WindowedH = 0;
  std::vector<IWindowListener*> m_Listeners;
};

}  // namespace

// Queues a key event that takes effect at the next Pump. Unless `fromDesktop` is set it carries
// the mark a scripted window requires; without the mark such a window ignores it. False means SDL
// filtered the event out or could not queue it.
bool PushKeyEvent(int scancode, int keycode, bool down, bool fromDesktop) {
  SDL_Event ev = {};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.scancode = SDL_Scancode(scancode);
  ev.key.keysym.sym = SDL_Keycode(keycode);
  if (!fromDesktop) injected::Mark(ev);
  return SDL_PushEvent(&ev) == 1;
}

bool PushQuitEvent() {
  SDL_Event ev = {};
  // Needs no mark, as scripted windows let quit events through.
  ev.type = SDL_QUIT;
  return SDL_PushEvent(&ev) == 1;
}

std::unique_ptr<IWindow> CreateSdlWindow(const WindowDesc& desc, std::string* error) {
  auto w = std::make_unique<SdlWindow>();
  // On failure the half-opened window is destroyed on return, which releases whatever Open had
  // acquired.
  if (!w->Open(desc, error)) return nullptr;
  return w;
}

}  // namespace platform
