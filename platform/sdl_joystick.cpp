/*
 * Opens the first device SDL can use and polls it into a JoystickState with one value convention:
 * axes from 0 to 65535, pressed buttons as 0x80, hats as hundredths of a degree. OpenFirstJoystick
 * tries each device as a game controller and then as a plain joystick; the handles it passes on
 * decide which of two read paths Read takes. One button table serves both polling and
 * PadButtonSlot, so polled states and button events number a pad's buttons alike.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/joystick.h"

namespace platform {
namespace {

// The index is the button number the game sees, so reordering entries renumbers the buttons;
// START, for example, is slot 7. The D-pad is absent because ReadPad reports it as a hat.
constexpr SDL_GameControllerButton kOrder[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,            SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,        SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE};

// Widened before adding, so nothing overflows: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
// 65535.
int32_t ToUnsignedAxis(Sint16 v) { return int32_t(v) + 32768; }

uint32_t HatToPov(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Centred, or a contradictory mix such as up with down, which matches none of the eight
    // directions.
    default: return 0xFFFFFFFFu;
  }
}

class SdlJoystick final : public Joystick {
public:
  SdlJoystick(SDL_Joystick* joy, SDL_GameController* pad) : m_Joy(joy), m_Pad(pad) {
    const char* n = pad ? SDL_GameControllerName(pad) : SDL_JoystickName(joy);
    m_Name = n ? n : "Joystick";
  }
  ~SdlJoystick() override {
    // The pad owns the joystick handle obtained from it, so only one of the two may be closed.
    if (m_Pad) SDL_GameControllerClose(m_Pad);
    else if (m_Joy) SDL_JoystickClose(m_Joy);
  }

  const std::string& Name() const override { return m_Name; }

  bool Read(JoystickState& s) override {
    // An unplugged device leaves `s` untouched; otherwise it is reset first, so controls the
    // device lacks keep their defaults.
    if (!SDL_JoystickGetAttached(m_Joy)) return false;
    s = JoystickState{};
    if (m_Pad) ReadPad(s);
    else ReadRaw(s);
    return true;
  }

private:
  void ReadPad(JoystickState& s) {
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(m_Pad, a); };
    s.axes[0] = ToUnsignedAxis(axis(SDL_CONTROLLER_AXIS_LEFTX));
    s.axes[1] = ToUnsignedAxis(axis(SDL_CONTROLLER_AXIS_LEFTY));
    // Both triggers share Z, the left one pushing it up, the right one down.
    int lt = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), rt = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL triggers run from 0 to 32767: left alone fully pressed gives 65534, right alone gives 0,
    // and equal pressure cancels out to 32767.
    s.axes[2] = std::clamp(32767 + lt - rt, 0, 65535);
    s.axes[3] = ToUnsignedAxis(axis(SDL_CONTROLLER_AXIS_RIGHTX));
    s.axes[4] = ToUnsignedAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    for (size_t i = 0; i < std::size(kOrder); ++i)
      s.buttons[i] = SDL_GameControllerGetButton(m_Pad, kOrder[i]) ? 0x80 : 0;
    bool up = SDL_GameControllerGetButton(m_Pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    bool down = SDL_GameControllerGetButton(m_Pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    bool left = SDL_GameControllerGetButton(m_Pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    bool right = SDL_GameControllerGetButton(m_Pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Uint8 hat = SDL_HAT_CENTERED;
    if (up) hat |= SDL_HAT_UP;
    if (down) hat |= SDL_HAT_DOWN;
    if (left) hat |= SDL_HAT_LEFT;
    if (right) hat |= SDL_HAT_RIGHT;
    s.pov[0] = HatToPov(hat);
  }

  void ReadRaw(JoystickState& s) {
    // Controls past these limits are ignored. SDL reports a failed count as a negative number,
    // which simply runs no iterations.
    int axes = std::min(SDL_JoystickNumAxes(m_Joy), 8);
    for (int i = 0; i < axes; ++i) s.axes[i] = ToUnsignedAxis(SDL_JoystickGetAxis(m_Joy, i));
    int buttons = std::min(SDL_JoystickNumButtons(m_Joy), 128);
    for (int i = 0; i < buttons; ++i) s.buttons[i] = SDL_JoystickGetButton(m_Joy, i) ? 0x80 : 0;
    int hats = std::min(SDL_JoystickNumHats(m_Joy), 4);
    for (int i = 0; i < hats; ++i) s.pov[i] = HatToPov(SDL_JoystickGetHat(m_Joy, i));
  }

  SDL_Joystick* m_Joy;
  SDL_GameController* m_Pad;
  std::string m_Name;
};

}  // namespace

int PadButtonSlot(int sdlControllerButton) {
  for (size_t i = 0; i < std::size(kOrder); ++i)
    if (kOrder[i] == sdlControllerButton) return int(i);
  // Buttons outside the table, such as the D-pad's; the window drops their events.
  return -1;
}

int AddPadMappingsFromFile(const std::string& nativePath) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return -1;
  return SDL_GameControllerAddMappingsFromFile(nativePath.c_str());
}

std::unique_ptr<Joystick> OpenFirstJoystick() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return nullptr;
  SDL_JoystickUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(i)) {
      if (SDL_GameController* pad = SDL_GameControllerOpen(i))
        return std::make_unique<SdlJoystick>(SDL_GameControllerGetJoystick(pad), pad);
    }
    // Also reached when a recognised controller fails to open, so the same index gets a second
    // chance as a plain joystick.
    if (SDL_Joystick* joy = SDL_JoystickOpen(i)) return std::make_unique<SdlJoystick>(joy, nullptr);
  }
  return nullptr;
}

}  // namespace platform
