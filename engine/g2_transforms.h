#pragma once
#include <array>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_frustum.h"
#include "engine/g2_math.h"

// The current world, view, projection and texture matrices with their stacks, products
// and the view frustum. Owned by the graphics engine.
//
// OpenGL has no fixed-function matrices, so the "device" side is kept here too: Apply*
// copies a stored matrix into the applied set that renderers read for their per-draw
// uniforms (Applied*), Update* copies it back.
class TG2Transforms : public TG2HighClass {
public:
  static constexpr int kWorldSlots = 256;
  static constexpr int kTextureStages = 16;

  TG2Transforms();

  // Identity everywhere, stacks empty, frustum linked and computed.
  TG2Result Initialize(TG2Core* core) override;

  TG2Mat& W(int index = 0) { return m_W[Slot(index, kWorldSlots)]; }
  const TG2Mat& W(int index = 0) const { return m_W[Slot(index, kWorldSlots)]; }
  void SetW(int index, const TG2Mat& m) { m_W[Slot(index, kWorldSlots)] = m; }
  const TG2Mat& V() const { return m_V; }
  const TG2Mat& P() const { return m_P; }
  // Writing the view or the projection recomputes the frustum.
  void SetV(const TG2Mat& m);
  void SetP(const TG2Mat& m);
  TG2Mat& T(int index = 0) { return m_T[Slot(index, kTextureStages)]; }
  const TG2Mat& T(int index = 0) const { return m_T[Slot(index, kTextureStages)]; }
  void SetT(int index, const TG2Mat& m) { m_T[Slot(index, kTextureStages)] = m; }

  void ApplyW(int index = 0) { m_AppliedW[Slot(index, kWorldSlots)] = W(index); }
  void ApplyV() { m_AppliedV = m_V; }
  void ApplyP() { m_AppliedP = m_P; }
  void ApplyT(int index = 0) { m_AppliedT[Slot(index, kTextureStages)] = T(index); }
  void UpdateW(int index = 0) { W(index) = m_AppliedW[Slot(index, kWorldSlots)]; }
  void UpdateV() { SetV(m_AppliedV); }
  void UpdateP() { SetP(m_AppliedP); }
  void UpdateT(int index = 0) { T(index) = m_AppliedT[Slot(index, kTextureStages)]; }
  const TG2Mat& AppliedW(int index = 0) const { return m_AppliedW[Slot(index, kWorldSlots)]; }
  const TG2Mat& AppliedV() const { return m_AppliedV; }
  const TG2Mat& AppliedP() const { return m_AppliedP; }
  const TG2Mat& AppliedT(int index = 0) const { return m_AppliedT[Slot(index, kTextureStages)]; }

  // The stacks hold slot 0 for world and texture. Popping an empty stack is a caller's
  // mistake; it leaves the matrix alone and says grInvalidCall.
  void PushW() { m_BufferW.push_back(m_W[0]); }
  void PushV() { m_BufferV.push_back(m_V); }
  void PushP() { m_BufferP.push_back(m_P); }
  void PushT() { m_BufferT.push_back(m_T[0]); }
  TG2Result PopW();
  TG2Result PopV();
  TG2Result PopP();
  TG2Result PopT();

  TG2Mat WV() const { return m_W[0] * m_V; }
  TG2Mat VP() const { return m_V * m_P; }
  TG2Mat WVP() const { return m_W[0] * m_V * m_P; }
  TG2Mat Wt() const { return G2MatTranspose(m_W[0]); }
  TG2Mat Vt() const { return G2MatTranspose(m_V); }
  TG2Mat Pt() const { return G2MatTranspose(m_P); }
  TG2Mat WVt() const { return G2MatTranspose(WV()); }
  TG2Mat VPt() const { return G2MatTranspose(VP()); }
  TG2Mat WVPt() const { return G2MatTranspose(WVP()); }
  TG2Mat Wi() const { return G2MatInverse(m_W[0]); }
  TG2Mat Vi() const { return G2MatInverse(m_V); }
  TG2Mat Pi() const { return G2MatInverse(m_P); }
  TG2Mat WVi() const { return G2MatInverse(WV()); }
  TG2Mat VPi() const { return G2MatInverse(VP()); }
  TG2Mat WVPi() const { return G2MatInverse(WVP()); }

  // The eye position in world space.
  TG2Vec3 Vpos() const;
  // The view's x axis in world space: the camera's right, not where it looks (use the
  // camera's GetViewSpaceVectors z for that, e.g. to sort particles by depth).
  TG2Vec3 Vdir() const;
  // The billboard matrix: the inverse view rotation without translation, so that
  // Vb x V's rotation is the identity.
  TG2Mat Vb() const;

  const TG2Frustum& Frustum() const { return m_Frustum; }

  size_t StackDepthW() const { return m_BufferW.size(); }
  size_t StackDepthV() const { return m_BufferV.size(); }
  size_t StackDepthP() const { return m_BufferP.size(); }
  size_t StackDepthT() const { return m_BufferT.size(); }

private:
  static size_t Slot(int index, int count) { return index >= 0 && index < count ? size_t(index) : 0; }
  TG2Mat ViewRotationInverse() const;

  std::vector<TG2Mat> m_W;
  TG2Mat m_V, m_P;
  std::array<TG2Mat, kTextureStages> m_T;
  std::vector<TG2Mat> m_AppliedW;
  TG2Mat m_AppliedV, m_AppliedP;
  std::array<TG2Mat, kTextureStages> m_AppliedT;
  std::vector<TG2Mat> m_BufferW, m_BufferV, m_BufferP, m_BufferT;
  TG2Frustum m_Frustum;
};
