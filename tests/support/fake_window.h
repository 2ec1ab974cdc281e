/*
 * Answers the window queries from public fields, so a test changes a field and the code under test
 * sees it on its next call. Pump and SwapBuffers only count their calls; listeners hear of events
 * through Emit alone. They are kept as raw pointers, so each must outlive its registration.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "platform/window.h"

// A window without a screen for engine and game tests: size, minimised state and key
// state are set by the test, events are delivered with Emit.
class FakeWindow final : public platform::IWindow {
public:
  void Pump() override { ++pumps; }
  bool CursorShown() const override { return cursorShown; }
  bool QuitRequested() const override { return quit; }
  void RequestQuit() override { quit = true; }
  bool Minimized() const override { return minimized; }
  bool ContextValid() const override { return contextValid; }
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  // Sends no resize event; a test that needs one must Emit it.
  void SetClientSize(int w, int h) override {
    width = w;
    height = h;
  }
  void SwapBuffers() override { ++swaps; }
  void PaceFrame() override {}
  platform::GLInfo GetGLInfo() const override { return gl; }
  void AddListener(platform::IWindowListener* l) override { listeners.push_back(l); }
  void RemoveListener(platform::IWindowListener* l) override {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
  }
  bool KeyHeld(int scancode) const override {
    return scancode >= 0 && scancode < 512 && keys[scancode];
  }
  void Emit(const platform::WindowEvent& e) {
    // Key state changes before delivery, so a listener calling KeyHeld sees the new state.
    // Scancodes outside 0 to 511 are not stored but still delivered.
    if (e.type == platform::EventType::KeyDown || e.type == platform::EventType::KeyUp)
      if (e.scancode >= 0 && e.scancode < 512) keys[e.scancode] = e.type == platform::EventType::KeyDown;
    // Iterates over a copy, so a listener may add or remove listeners in its callback; one removed
    // midway still gets this event.
    for (auto* l : std::vector<platform::IWindowListener*>(listeners)) l->OnWindowEvent(e);
  }

  int width = 1024, height = 768;
  bool minimized = false;
  bool contextValid = true;
  bool quit = false;
  bool cursorShown = true;
  int pumps = 0, swaps = 0;
  bool keys[512] = {};
  platform::GLInfo gl;
  std::vector<platform::IWindowListener*> listeners;
};
