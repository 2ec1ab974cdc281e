#pragma once
#include <functional>
#include <memory>

#include "engine/g2_app.h"

struct Game;
class TG2MeshRenderer;

// The game's application object: the engine calls its hooks, it runs the game.
class TMyApp : public TG2App {
public:
  TMyApp(Game& game, const TG2CoreSetup& setup = {});
  ~TMyApp() override;

  void OnRender() override;
  void OnUpdate() override;
  void OnKeyDown(uint8_t key) override;
  void OnKeyUp(uint8_t key) override;
  void OnMouseDown(uint8_t button) override;
  void OnMouseMove(TG2Point shift) override;
  void OnDeviceReset() override;
  void OnJoyDown(uint8_t button) override;
  void OnJoyMove(TG2Point shift) override;
  void OnJoyAttached() override;
  void OnJoyLost() override;
  TG2Result Initialize() override;
  TG2Result Finalize() override;

  bool AppClose = false;
  // Called after every update step (the step counters of the driver and of recordings).
  std::function<void()> OnStep;
  // Asked before each frame; false skips it whole (nothing drawn, no frame clock, so the
  // next frame drawn plays on by the time of both). Null draws every frame.
  std::function<bool()> FrameDue;

  Game& game() const { return m_Game; }
  // The renderer of the graphics device, from Initialize to Finalize; null without a device.
  TG2MeshRenderer* MeshRenderer() const { return m_MeshRenderer.get(); }

private:
  // The last line of defence: whatever no routine caught is written to the error log
  // with its own message and goes no further, as a failure leaving a hook would stop
  // the engine for good.
  template <class Fn>
  void Shield(Fn&& fn) noexcept;

  // False when the device would not build the mesh programs.
  bool StartMeshRenderer();
  void StopMeshRenderer();
  // "KRFont" and "KRFont2" from their files, or the "Latin" face in their place.
  void StartFonts();

  Game& m_Game;
  std::unique_ptr<TG2MeshRenderer> m_MeshRenderer;
};
