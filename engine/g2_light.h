#pragma once
#include <cstdint>

#include "engine/g2_math.h"

class TG2Lights;

enum TG2LightType : uint8_t { ltPoint = 1, ltSpot = 2, ltDirectional = 3 };
enum TG2LightKind : uint8_t { lkAmbient = 0, lkDirectional = 1, lkPoint = 2, lkSpot = 3 };

// One light as the device of old took it; colours as four singles (channel / 255).
struct TG2LightRecord {
  TG2LightType Type = ltDirectional;
  TG2Vec4 Diffuse, Specular, Ambient;
  TG2Vec3 Position, Direction;
  float Range = 0, Falloff = 0;
  float Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
  float Theta = 0, Phi = 0;  // inner and outer cone angles
  friend bool operator==(const TG2LightRecord&, const TG2LightRecord&) = default;
};

TG2Vec4 G2ColorToVec4(TG2Color c);

// How much of a point or spot light's colour reaches `distance`: nothing beyond the range,
// else 1 / (a0 + a1 d + a2 d^2), but never more than full strength. Point lights are made
// with a0 = 0, so without the clamp the light would grow without bound towards its centre.
float G2LightAttenuation(const TG2LightRecord& light, float distance);

// The same rule for shaders that light with light records (GLSL, no #version).
inline constexpr const char* kG2LightAttenuationGLSL =
    "float g2_LightAttenuation(float d, float range, vec3 att) {\n"
    "  if (d > range) return 0.0;\n"
    "  float k = att.x + att.y * d + att.z * d * d;\n"
    "  return k <= 1.0 ? 1.0 : 1.0 / k;\n"
    "}\n";

// One of the eight light entries of the light set.
class TG2Light {
public:
  TG2Light() = default;
  TG2Light(TG2Lights* owner, int index) : m_Owner(owner), m_Index(index) {}

  void SetAmbient(TG2Color color);
  void SetDirectional(TG2Color color, const TG2Vec3& direction);
  // Attenuation 1 = 5 / range, or 9999 for range 0 (a light that reaches nothing).
  void SetPoint(TG2Color color, float range, const TG2Vec3& position);
  void SetSpot(TG2Color color, float range, const TG2Vec3& position, const TG2Vec3& direction, float attenuation0,
               float theta, float phi);

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled) { m_Enabled = enabled; }

  // Hands the record and the enabled flag to the light set's device copy.
  void Apply();

  int Index() const { return m_Index; }
  TG2LightKind Kind() const { return m_Kind; }
  const TG2LightRecord& Record() const { return m_Light; }
  TG2LightRecord& Record() { return m_Light; }
  // Zeroed, an ambient light of colour 0, disabled.
  void Reset();

private:
  TG2Lights* m_Owner = nullptr;
  int m_Index = 0;
  TG2LightRecord m_Light;
  TG2LightKind m_Kind = lkAmbient;
  bool m_Enabled = false;
};
