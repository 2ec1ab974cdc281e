#pragma once
#include <cstdint>

// Key numbering at the window-system boundary. The engine counts keys in DirectInput scan
// codes (the PC set-1 code of the key, plus 0x80 for the extended keys: Up 200, Left 203,
// Right 205, Down 208, right Ctrl 157, right Alt 184 ...), and the window's own key events
// carry Windows virtual-key codes. The window layer reports SDL scancodes (USB HID usage
// ids) and SDL keycodes; these tables bridge the two.
namespace platform {

// 0 when the key has no scan code.
uint8_t SdlScancodeToDik(int sdlScancode);

// The virtual-key code of a key event. Letters and digits follow the keyboard layout (from
// the keycode), everything else the key's position. Shift, Ctrl and Alt give the generic
// codes 0x10, 0x11, 0x12, as window key events do. 0 when the key has none.
uint8_t SdlKeyToVirtualKey(int sdlScancode, int sdlKeycode);

// The virtual-key code a US layout gives the key with that scan code ('A' for 30, '1' for
// 2, VK_LEFT for 203 ...), 0 for none.
uint8_t DikToVirtualKey(uint8_t dik);

// The SDL scancode of a scan code, for tests and tools that synthesise key events.
int DikToSdlScancode(uint8_t dik);

}  // namespace platform
