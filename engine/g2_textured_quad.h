#pragma once
#include "engine/g2_effect.h"
#include "engine/g2_math.h"

class TG2Texture2DBase;

// The smallest 2D drawing there is: one textured, tinted rectangle in pixels of the current
// target (top-left origin), drawn with the remembered blend, alpha-test and sampler states.
// Enough to put a texture on screen; the 2D module proper builds batches on the same device.
class TG2TexturedQuad {
public:
  TG2TexturedQuad() = default;
  ~TG2TexturedQuad();
  TG2TexturedQuad(const TG2TexturedQuad&) = delete;
  TG2TexturedQuad& operator=(const TG2TexturedQuad&) = delete;

  TG2Result Initialize(TG2Core* core);
  void Finalize();

  // `uv` defaults to the texture's DrawRect, so only the image part is drawn. A null or
  // empty texture draws the colour alone.
  void Draw(const TG2Texture2DBase* texture, float x, float y, float width, float height,
            TG2Color color = TG2Color(0xFFFFFFFFu));
  void Draw(const TG2Texture2DBase* texture, float x, float y, float width, float height, const TG2Rect& uv,
            TG2Color color);

private:
  TG2Core* m_Core = nullptr;
  TG2Effect m_Effect;
  platform::GpuBuffer m_Vertices;
  platform::GpuVertexArray m_Array;
};
