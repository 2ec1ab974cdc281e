#pragma once
#include <cstdint>

// The particle sprites of "Data\particles", loaded with the permanent data.
enum class ParticleSprite : uint8_t {
  Fire, Smoke, Glitter, Score50, Score100, Score250, Score500, Dirt, Heart, Acid, Hurt,
  Water, Water2, Magic, Blend, Skull, Shield, PlankSplinter, StoneSplinter,
};
constexpr int kParticleSpriteCount = 19;

// The spawn routines of the particle effects; each call makes one particle.
enum class ParticleKind : uint8_t {
  RisePuff, SphereBurst, Jet, PuffWide, PuffShort, PuffTimed, FlakeTimed, SpinPuff, Spark,
  SparkSmall, Riser,
};

// One particle to spawn. Which fields a kind reads: `mode` (RisePuff, Jet, PuffWide,
// PuffShort: rising or sinking, Jet: its upward speed), `sideways` (Jet), `radius`
// (SphereBurst), `lifetime` in ms (PuffTimed, FlakeTimed), `moving` (Spark, SparkSmall),
// `rising` (FlakeTimed); `small` picks exact placement and the small scale, `big`
// multiplies the scale by 4.
struct ParticleSpawn {
  ParticleKind kind = ParticleKind::RisePuff;
  ParticleSprite sprite = ParticleSprite::Smoke;
  float x = 0, y = 0, z = 0;
  bool small = false;
  bool big = false;
  float mode = 0;
  float sideways = 0;
  float radius = 0;
  uint32_t lifetime = 0;
  bool moving = false;
  bool rising = false;
};
