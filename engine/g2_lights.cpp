/*
 * The set holds its lights twice: the TG2Light objects that callers edit, and the applied copy
 * that Apply fills through SetDeviceLight. SetToEffect reads the objects, so it sees edits at once
 * but passes on no spot lights. GatherForMesh reads the applied copy, so an edit or a changed
 * enabled flag counts there only after Apply.
 */
#include "engine/g2_lights.h"

#include <cmath>

TG2Lights::TG2Lights() {
  // Each light keeps a pointer to this set and its own slot number, which Apply needs to find its
  // place in the applied copy.
  for (int i = 0; i < kLightCount; ++i) m_Lights[size_t(i)] = TG2Light(this, i);
}

TG2Result TG2Lights::Initialize(TG2Core* core) {
  TG2Result r = TG2HighClass::Initialize(core);
  if (G2ResFail(r)) return r;
  for (TG2Light& l : m_Lights) {
    l.Reset();
    l.SetAmbient(TG2Color(0u));
  }
  // The applied copy is reset directly rather than through Apply, so the revision is raised once
  // by hand.
  m_LightsBuffer.fill(TG2LightRecord{});
  m_LightsEnabled.fill(false);
  m_LightsKind.fill(lkAmbient);
  ++m_Revision;
  return grOk;
}

void TG2Lights::DisableLights() {
  for (TG2Light& l : m_Lights) {
    l.SetEnabled(false);
    // Apply sends the whole record, so edits not yet applied reach the copy along with the cleared
    // flag.
    l.Apply();
  }
}

void TG2Lights::SetDeviceLight(int index, const TG2LightRecord& light, TG2LightKind kind, bool enabled) {
  m_LightsBuffer[Slot(index)] = light;
  m_LightsKind[Slot(index)] = kind;
  m_LightsEnabled[Slot(index)] = enabled;
  ++m_Revision;
}

namespace {

void AddDirectional(TG2LightParams& out, const TG2LightRecord& l, const TG2Mat& view) {
  // Negated to point towards the light, and normalized so the length given does not matter: (0,
  // -2, 0) under an identity view becomes (0, 1, 0).
  TG2Vec3 d = G2Vec3Normalize(-G2Vec3TransformNormal(l.Direction, view));
  out.LightDirDirectional.push_back({d.x, d.y, d.z, 1});
  out.LightColorDirectional.push_back(l.Diffuse);
}

void AddPoint(TG2LightParams& out, const TG2LightRecord& l, const TG2Mat& view) {
  TG2Vec3 p = G2Vec3TransformCoord(l.Position, view);
  out.LightPosPoint.push_back({p.x, p.y, p.z, 1});
  out.LightColorPoint.push_back(l.Diffuse);
  // The range is passed squared, 10 as 100.
  out.LightRangePoint.push_back(l.Range * l.Range);
}

}  // namespace

void TG2Lights::SetToEffect(TG2LightParams& out, const TG2Mat& view, TG2Color ambientState) const {
  out = TG2LightParams{};
  out.LightAmbient = G2ColorToVec4(ambientState);
  for (const TG2Light& l : m_Lights)
    if (l.Enabled() && l.Kind() == lkAmbient) out.LightAmbient = out.LightAmbient + l.Record().Ambient;
  for (const TG2Light& l : m_Lights)
    if (l.Enabled() && l.Kind() == lkDirectional) AddDirectional(out, l.Record(), view);
  for (const TG2Light& l : m_Lights)
    if (l.Enabled() && l.Kind() == lkPoint) AddPoint(out, l.Record(), view);
}

void TG2Lights::GatherForMesh(TG2LightParams& out, const TG2Mat& view, TG2Color ambientState) const {
  out = TG2LightParams{};
  out.LightAmbient = G2ColorToVec4(ambientState);
  for (int i = 0; i < kLightCount; ++i) {
    if (!m_LightsEnabled[size_t(i)]) continue;
    const TG2LightRecord& l = m_LightsBuffer[size_t(i)];
    switch (m_LightsKind[size_t(i)]) {
      case lkAmbient:
        // Ambient lights add to the ambient state without a clamp here, so 0.5 and 0.75 give 1.25.
        out.LightAmbient = out.LightAmbient + l.Ambient;
        break;
      case lkDirectional:
        AddDirectional(out, l, view);
        break;
      case lkPoint:
        AddPoint(out, l, view);
        break;
      case lkSpot: {
        TG2Vec3 p = G2Vec3TransformCoord(l.Position, view);
        // Unlike a directional light's, this direction is not negated: it keeps pointing the way
        // the spot shines.
        TG2Vec3 d = G2Vec3Normalize(G2Vec3TransformNormal(l.Direction, view));
        out.LightPosSpot.push_back({p.x, p.y, p.z, 1});
        out.LightDirSpot.push_back({d.x, d.y, d.z, 1});
        out.LightColorSpot.push_back(l.Diffuse);
        // Spot lights are applied with attenuation 0 cleared, and the effect gets what was applied.
        float a0 = l.Attenuation0;
        // Theta and Phi are full cone angles in radians, hence the halves: a Phi of pi/3 gives
        // cos(pi/6), about 0.866.
        out.LightRangeSpot.push_back(
            {a0 * a0, l.Range * l.Range, std::cos(l.Theta * 0.5f), std::cos(l.Phi * 0.5f)});
        break;
      }
    }
  }
}
