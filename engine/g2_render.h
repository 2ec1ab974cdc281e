#pragma once
#include <cstdint>

#include "engine/g2_core.h"
#include "engine/g2_math.h"

class TG2Texture2DBase;

// Frame brackets, clearing and texture binding over the graphics engine.
//
// Careful: RenderStart, RenderStop and Present keep the original engine's convention and
// return TRUE ON FAILURE (false means all went well).
class TG2Render : public TG2Module {
public:
  const char* ClassName() const override { return "TG2Render"; }
  // The graphics engine can render (device present, not lost, not minimised).
  bool GetCanRender() const;

  // Begins a frame. Returns true on failure.
  bool RenderStart();
  // Ends the frame. Returns true on failure.
  bool RenderStop();
  // Shows the back buffer. Returns true on failure.
  bool Present();

  // Clears the chosen buffers of the whole current target.
  void Clear(bool clearTarget = true, TG2Color color = TG2Color(0xFF000000u), bool clearZBuffer = true,
             float depth = 1.0f, bool clearStencil = false, uint8_t stencil = 0);
  // Binds the texture to a stage; a null or empty texture unbinds it.
  void TextureSet(const TG2Texture2DBase* texture, int stage = 0);
  void TextureClear(int stage = 0);

  bool InScene() const { return m_InScene; }

private:
  bool m_InScene = false;
};
