/*
 * Keeps the view frustum in step with the view and projection matrices and pops saved matrices
 * from their stacks. The frustum is linked to the addresses of m_V and m_P, so the setters and
 * pops that change either one call Update afterwards. The eye position, right axis and billboard
 * matrix are derived from m_V on request.
 */
#include "engine/g2_transforms.h"

TG2Transforms::TG2Transforms() : m_W(kWorldSlots), m_AppliedW(kWorldSlots) {
  m_Frustum.SetMatrices(&m_V, &m_P);
  m_Frustum.Update();
}

TG2Result TG2Transforms::Initialize(TG2Core* core) {
  TG2Result r = TG2HighClass::Initialize(core);
  if (G2ResFail(r)) return r;
  m_W.assign(kWorldSlots, TG2Mat());
  m_AppliedW.assign(kWorldSlots, TG2Mat());
  m_V = m_P = m_AppliedV = m_AppliedP = TG2Mat();
  m_T.fill(TG2Mat());
  m_AppliedT.fill(TG2Mat());
  m_BufferW.clear();
  m_BufferV.clear();
  m_BufferP.clear();
  m_BufferT.clear();
  m_Frustum.SetMatrices(&m_V, &m_P);
  m_Frustum.Update();
  return grOk;
}

void TG2Transforms::SetV(const TG2Mat& m) {
  m_V = m;
  m_Frustum.Update();
}

void TG2Transforms::SetP(const TG2Mat& m) {
  m_P = m;
  m_Frustum.Update();
}

namespace {
TG2Result PopInto(std::vector<TG2Mat>& stack, TG2Mat& target) {
  if (stack.empty()) return grInvalidCall;
  target = stack.back();
  stack.pop_back();
  return grOk;
}
}  // namespace

TG2Result TG2Transforms::PopW() { return PopInto(m_BufferW, m_W[0]); }
TG2Result TG2Transforms::PopT() { return PopInto(m_BufferT, m_T[0]); }

TG2Result TG2Transforms::PopV() {
  TG2Result r = PopInto(m_BufferV, m_V);
  // A failed pop leaves the matrix as it was, so the frustum needs no update.
  if (r == grOk) m_Frustum.Update();
  return r;
}

TG2Result TG2Transforms::PopP() {
  TG2Result r = PopInto(m_BufferP, m_P);
  if (r == grOk) m_Frustum.Update();
  return r;
}

TG2Mat TG2Transforms::ViewRotationInverse() const {
  TG2Mat rot = m_V;
  // Row 3 holds the translation; clearing it leaves the rotation to invert.
  rot.m[3][0] = rot.m[3][1] = rot.m[3][2] = 0;
  return G2MatInverse(rot);
}

TG2Vec3 TG2Transforms::Vpos() const {
  // The view maps the eye to the origin, so the eye is the negated translation turned back by the
  // inverse rotation. With no rotation and a translation of (0, 0, 5), it is at (0, 0, -5).
  TG2Vec3 t{-m_V.m[3][0], -m_V.m[3][1], -m_V.m[3][2]};
  return G2Vec3TransformCoord(t, ViewRotationInverse());
}

TG2Vec3 TG2Transforms::Vdir() const { return G2Vec3TransformCoord(TG2Vec3(1, 0, 0), ViewRotationInverse()); }

TG2Mat TG2Transforms::Vb() const {
  TG2Mat b = G2MatInverse(m_V);
  b.m[3][0] = b.m[3][1] = b.m[3][2] = 0;
  return b;
}
