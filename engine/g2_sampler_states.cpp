/*
 * Remembers sampler values for each texture stage and sends them to the GPU device. Set changes
 * one value, and Apply then rebuilds the stage's whole sampler description from the table, because
 * the device takes it in one piece. Without a device the values are only remembered, and ApplyAll
 * sends them later.
 */
#include "engine/g2_sampler_states.h"

#include <cstring>

#include "engine/g2_graphics.h"

uint32_t TG2SamplerStates::Get(int stage, uint32_t state) const {
  return stage >= 0 && stage < kStages && state < 14 ? m_States[stage][state] : 0;
}

void TG2SamplerStates::Set(int stage, uint32_t state, uint32_t value) {
  if (stage < 0 || stage >= kStages || state >= 14) return;
  m_States[stage][state] = value;
  Apply(stage);
}

void TG2SamplerStates::SetDefaults() {
  for (int s = 0; s < kStages; ++s) {
    // Written straight to the table, so a stage is sent once at the end and not once for each
    // value.
    m_States[s][ssAddressU] = taWrap;
    m_States[s][ssAddressV] = taWrap;
    m_States[s][ssAddressW] = taWrap;
    m_States[s][ssBorderColor] = 0;
    m_States[s][ssMagFilter] = tfPoint;
    m_States[s][ssMinFilter] = tfPoint;
    m_States[s][ssMipFilter] = tfNone;
    m_States[s][ssMipMapLodBias] = 0;
    m_States[s][ssMaxMipLevel] = 0;
    m_States[s][ssMaxAnisotropy] = 1;
    Apply(s);
  }
}

void TG2SamplerStates::ApplyAll() {
  for (int s = 0; s < kStages; ++s) Apply(s);
}

void TG2SamplerStates::Apply(int stage) {
  platform::GpuDevice* d = m_Gfx ? m_Gfx->Device() : nullptr;
  if (!d) return;
  const uint32_t* v = m_States[stage];
  auto address = [](uint32_t a) {
    switch (a) {
      case taMirror: case taMirrorOnce: return platform::GpuAddress::Mirror;
      case taClamp: return platform::GpuAddress::Clamp;
      case taBorder: return platform::GpuAddress::Border;
      // Also covers 0, the value of an entry never set.
      default: return platform::GpuAddress::Wrap;
    }
  };
  auto filter = [](uint32_t f) {
    return f == tfAnisotropic ? platform::GpuFilter::Anisotropic
           : f == tfLinear    ? platform::GpuFilter::Linear
                              : platform::GpuFilter::Point;
  };
  platform::GpuSamplerState s;
  s.addressU = address(v[ssAddressU]);
  s.addressV = address(v[ssAddressV]);
  s.addressW = address(v[ssAddressW]);
  s.borderColor = v[ssBorderColor];
  s.magFilter = filter(v[ssMagFilter]);
  s.minFilter = filter(v[ssMinFilter]);
  s.mipFilter = v[ssMipFilter] == tfNone    ? platform::GpuMipFilter::None
                : v[ssMipFilter] == tfPoint ? platform::GpuMipFilter::Point
                                            : platform::GpuMipFilter::Linear;
  // A stored 0 is raised to 1, which means no anisotropy.
  s.maxAnisotropy = v[ssMaxAnisotropy] ? v[ssMaxAnisotropy] : 1;
  float bias = 0;
  static_assert(sizeof(float) == sizeof(uint32_t));
  // The table holds the bias as the bits of a float: 0x3F800000 is 1.0. A numeric conversion would
  // turn that into a huge bias.
  std::memcpy(&bias, &v[ssMipMapLodBias], sizeof bias);
  s.mipLodBias = bias;
  d->SetSampler(stage, s);
}
