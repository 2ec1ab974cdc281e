#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/g2_effect.h"
#include "engine/g2_particles.h"
#include "platform/gpu_device.h"

// Batched camera-facing quads: one unit quad drawn instanced, each instance a streamed
// transform (the quad's scaled right and up axes and its centre) and a colour, so up to
// MaxQuads() particles of one texture and blend mode go out in one draw call.
//
// A batch breaks only on a texture or blend change. Quads whose blend only adds to what
// is there (the destination factors are one) give the same picture in any order while
// depth writing is off, so those are gathered per texture and blend mode and drawn
// together; quads with any other blend keep their exact order, and what was gathered
// before one of them is drawn before it.
class TG2Particle3DRenderQuadArr : public TG2Particle3DRender {
public:
  // What one instance streams: rows 0, 1 and 3 of the quad's world matrix (row 2 meets
  // only the corners' zero z) and its colour as bytes B, G, R, A.
  struct Instance {
    float right[3];
    float up[3];
    float pos[3];
    uint32_t argb;
  };

  ~TG2Particle3DRenderQuadArr() override;
  // The effect "fx_Particles3D" and the buffers. Without a device: grNotInitialized, and
  // the renderer then draws nothing.
  TG2Result Create(TG2Core* core) override;
  void RenderBegin() override;
  void RenderEnd() override;

  // The device went first: the buffers and the program are dropped without a call to it.
  void Forget();

  uint32_t MaxQuads() const { return m_MaxQuads; }
  // Draw calls and quads since Create.
  uint64_t DrawCalls() const { return m_DrawCalls; }
  uint64_t QuadsDrawn() const { return m_QuadsDrawn; }

  // The factors are render-state numbers; one outside 1..11 is drawn as additive.
  static TG2BlendMode Sanitized(TG2BlendMode b);
  // Blending that only adds to the target gives the same picture in any order.
  static bool OrderFree(const TG2BlendMode& b);

protected:
  void AddQuad(TG2Texture2DBase* texture, TG2BlendMode blend, const Instance& quad);

private:
  struct Batch {
    TG2Texture2DBase* texture = nullptr;
    TG2BlendMode blend;
    std::vector<Instance> quads;
  };
  void Flush(Batch& b);
  void FlushGathered();
  void Release();

  platform::GpuDevice* m_Device = nullptr;
  TG2Effect m_Effect;
  platform::GpuBuffer m_QuadVB, m_InstanceVB;
  platform::GpuVertexArray m_Array;
  uint32_t m_MaxQuads = 2048;
  bool m_Begun = false;
  bool m_Reorder = false;  // depth writing was off at RenderBegin
  // The blend states in force before RenderBegin, given back by RenderEnd.
  bool m_PrevBlendOn = false, m_PrevSeparate = false;
  uint32_t m_PrevFactors[4] = {};
  uint32_t m_PrevCull = 0;
  Batch m_Ordered;
  std::vector<Batch> m_Gathered;
  uint64_t m_DrawCalls = 0, m_QuadsDrawn = 0;
};

// Billboards: each particle's matrix is scale x rotation about the view axis x the
// inverse of the view's rotation x translation to the particle.
class TG2Particle3DRenderBillboard : public TG2Particle3DRenderQuadArr {
public:
  void SetFrame(const TG2Mat& view, const TG2Mat& proj) override;
  void RenderParticle(TG2Particle3D* particle) override;
  const TG2Mat& ViewFlip() const { return m_ViewFlip; }

  // The instance a billboard streams under a given view flip.
  static Instance MakeInstance(const TG2Particle3DBillboard& b, const TG2Mat& viewFlip);

private:
  TG2Mat m_ViewFlip;
};
