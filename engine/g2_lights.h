#pragma once
#include <array>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_light.h"

// What the lit mesh effect takes from the light set, as plain data: the names are the
// effect's parameter names. View-space positions and directions carry w = 1.
struct TG2LightParams {
  TG2Vec4 LightAmbient;
  std::vector<TG2Vec4> LightDirDirectional, LightColorDirectional;
  std::vector<TG2Vec4> LightPosPoint, LightColorPoint;
  std::vector<float> LightRangePoint;  // range squared
  // Spot lights (only in the mesh hand-over): (attenuation 0 squared, range squared,
  // cos(inner / 2), cos(outer / 2)) per light.
  std::vector<TG2Vec4> LightPosSpot, LightDirSpot, LightColorSpot, LightRangeSpot;

  int LightCountDirectional() const { return int(LightDirDirectional.size()); }
  int LightCountPoint() const { return int(LightPosPoint.size()); }
  int LightCountSpot() const { return int(LightPosSpot.size()); }
  // Selects the pixel-shader variant: spots x 81 + points x 9 + directionals.
  int LightShaderIndex() const { return LightCountSpot() * 81 + LightCountPoint() * 9 + LightCountDirectional(); }
};

// The eight light entries and the copy of what was last applied to each. OpenGL has no
// device lights: the applied copy is what shaders read.
class TG2Lights : public TG2HighClass {
public:
  static constexpr int kLightCount = 8;

  TG2Lights();
  // The entries point back at their set.
  TG2Lights(const TG2Lights&) = delete;
  TG2Lights& operator=(const TG2Lights&) = delete;
  // Every entry zeroed, an ambient light of colour 0 and disabled; applied copy zeroed.
  TG2Result Initialize(TG2Core* core) override;

  TG2Light& Lights(int index) { return m_Lights[Slot(index)]; }
  const TG2Light& Lights(int index) const { return m_Lights[Slot(index)]; }
  int LightCount() const { return kLightCount; }
  // Clears every entry's enabled flag and applies each.
  void DisableLights();

  // The applied state of device light `index`.
  const TG2LightRecord& DeviceLight(int index) const { return m_LightsBuffer[Slot(index)]; }
  bool DeviceLightEnabled(int index) const { return m_LightsEnabled[Slot(index)]; }
  TG2LightKind DeviceLightKind(int index) const { return m_LightsKind[Slot(index)]; }
  void SetDeviceLight(int index, const TG2LightRecord& light, TG2LightKind kind, bool enabled);
  // Counts changes of the applied lights, so a renderer re-uploads them only when they
  // changed since its last upload.
  uint64_t Revision() const { return m_Revision; }

  // The effect parameters of the enabled entries: ambient = the ambient render state plus
  // every enabled ambient entry; directional lights as negated view-space directions;
  // point lights as view-space positions with range squared. No spot lights.
  void SetToEffect(TG2LightParams& out, const TG2Mat& view, TG2Color ambientState) const;

  // The same for the mesh renderer, from the applied lights and with spot lights.
  void GatherForMesh(TG2LightParams& out, const TG2Mat& view, TG2Color ambientState) const;

private:
  static size_t Slot(int index) { return index >= 0 && index < kLightCount ? size_t(index) : 0; }

  std::array<TG2Light, kLightCount> m_Lights;
  std::array<TG2LightRecord, kLightCount> m_LightsBuffer{};
  std::array<bool, kLightCount> m_LightsEnabled{};
  std::array<TG2LightKind, kLightCount> m_LightsKind{};
  uint64_t m_Revision = 1;
};
