#pragma once
#include <SDL.h>

// Events the game's own tools put on the queue carry a mark in fields SDL leaves alone,
// so a scripted window can tell them from what the desktop delivers.
namespace platform::injected {

constexpr Uint32 kMouseId = 0x504D4F55;  // in `which`: no real mouse has this id
constexpr Uint8 kByte = 0x50;            // in a padding byte

inline void Mark(SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: e.key.padding2 = kByte; break;
    case SDL_MOUSEMOTION: e.motion.which = kMouseId; break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: e.button.which = kMouseId; break;
    case SDL_MOUSEWHEEL: e.wheel.which = kMouseId; break;
    case SDL_WINDOWEVENT: e.window.padding1 = kByte; break;
    default: break;
  }
}

// Whether a scripted window takes the event: the desktop's keys, mouse and focus changes
// are not its input. Text typed on the desktop arrives only with its keys, which the
// window no longer has focus for in practice; close and resize always pass.
inline bool ScriptedWindowTakes(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: return e.key.padding2 == kByte;
    case SDL_MOUSEMOTION: return e.motion.which == kMouseId;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.which == kMouseId;
    case SDL_MOUSEWHEEL: return e.wheel.which == kMouseId;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: case SDL_WINDOWEVENT_RESTORED:
          return e.window.padding1 == kByte;
        default: return true;
      }
    default: return true;
  }
}

}  // namespace platform::injected
