/*
 * Each setter builds a fresh record, so no field of an earlier kind lingers, and leaves the
 * enabled flag as it was. Edits stay in the light until Apply passes them to the owning set.
 */
#include "engine/g2_light.h"

#include "engine/g2_lights.h"

TG2Vec4 G2ColorToVec4(TG2Color c) {
  return {float(c.r()) / 255.0f, float(c.g()) / 255.0f, float(c.b()) / 255.0f, float(c.a()) / 255.0f};
}

float G2LightAttenuation(const TG2LightRecord& l, float d) {
  if (d > l.Range) return 0.0f;
  float k = l.Attenuation0 + l.Attenuation1 * d + l.Attenuation2 * d * d;
  return k <= 1.0f ? 1.0f : 1.0f / k;
}

void TG2Light::Reset() {
  m_Light = TG2LightRecord{};
  m_Kind = lkAmbient;
  m_Enabled = false;
}

void TG2Light::SetAmbient(TG2Color color) {
  m_Light = TG2LightRecord{};
  // The record types have no ambient entry, so only m_Kind tells this light from a directional
  // one.
  m_Light.Type = ltDirectional;
  m_Light.Ambient = G2ColorToVec4(color);
  m_Kind = lkAmbient;
}

void TG2Light::SetDirectional(TG2Color color, const TG2Vec3& direction) {
  m_Light = TG2LightRecord{};
  m_Light.Type = ltDirectional;
  m_Light.Direction = direction;
  m_Light.Diffuse = m_Light.Specular = G2ColorToVec4(color);
  m_Kind = lkDirectional;
}

void TG2Light::SetPoint(TG2Color color, float range, const TG2Vec3& position) {
  m_Light = TG2LightRecord{};
  m_Light.Type = ltPoint;
  m_Light.Position = position;
  m_Light.Diffuse = m_Light.Specular = G2ColorToVec4(color);
  m_Light.Range = range;
  // For range 100 this is 0.05: at distance 10 the divisor is 0.5 and the light is at full
  // strength, at 50 it is 2.5 and leaves 0.4, at 100 it leaves 0.2, and beyond that nothing.
  m_Light.Attenuation1 = range != 0 ? 5.0f / range : 9999.0f;
  m_Kind = lkPoint;
}

void TG2Light::SetSpot(TG2Color color, float range, const TG2Vec3& position, const TG2Vec3& direction,
                       float attenuation0, float theta, float phi) {
  m_Light = TG2LightRecord{};
  m_Light.Type = ltSpot;
  m_Light.Position = position;
  m_Light.Direction = direction;
  m_Light.Diffuse = m_Light.Specular = G2ColorToVec4(color);
  m_Light.Range = range;
  m_Light.Falloff = 1.0f;
  m_Light.Attenuation0 = attenuation0;
  m_Light.Attenuation1 = range != 0 ? 1.0f / range : 9999.0f;
  m_Light.Theta = theta;
  m_Light.Phi = phi;
  m_Kind = lkSpot;
}

void TG2Light::Apply() {
  if (!m_Owner) return;
  // A copy is changed, so Record() keeps the attenuation 0 the caller set.
  TG2LightRecord sent = m_Light;
  if (m_Kind == lkSpot) sent.Attenuation0 = 0;
  m_Owner->SetDeviceLight(m_Index, sent, m_Kind, m_Enabled);
}
