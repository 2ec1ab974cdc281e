#pragma once
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_math.h"

class TG2Particle3D;
class TG2Particle3DRender;
class TG2Texture2DBase;

// Four blend factors in the numbering of the render states (1 zero, 2 one, 3 source colour,
// 4 one minus source colour, 5 source alpha, 6 one minus source alpha ...).
struct TG2BlendMode {
  uint8_t ColSrc = 5, ColDst = 6, AlphaSrc = 5, AlphaDst = 6;
  friend constexpr bool operator==(const TG2BlendMode&, const TG2BlendMode&) = default;
};
// Source times its own colour plus what is there: light that adds up.
constexpr TG2BlendMode kG2BlendAdditive{3, 2, 3, 2};
constexpr TG2BlendMode kG2BlendNormal{5, 6, 5, 6};

// Which renderer a particle needs. The module keeps one renderer per class in use and
// gives a particle the first one that is of its class.
struct TG2ParticleRenderClass {
  std::unique_ptr<TG2Particle3DRender> (*Make)();
  bool (*Is)(const TG2Particle3DRender&);
};
template <class R>
const TG2ParticleRenderClass& G2ParticleRenderClass() {
  static const TG2ParticleRenderClass c{
      []() -> std::unique_ptr<TG2Particle3DRender> { return std::make_unique<R>(); },
      [](const TG2Particle3DRender& r) { return dynamic_cast<const R*>(&r) != nullptr; }};
  return c;
}

// Base of every particle: a position, half sizes and the renderer it draws with.
class TG2Particle3D : public TG2Class {
public:
  float X() const { return m_X; }
  float Y() const { return m_Y; }
  float Z() const { return m_Z; }
  TG2Vec3 Pos() const { return {m_X, m_Y, m_Z}; }
  void SetPos(float x, float y, float z) {
    m_X = x;
    m_Y = y;
    m_Z = z;
  }
  bool Dead() const { return m_Dead; }
  bool DistanceSorted() const { return m_Sorted; }
  void SetDistanceSorted(bool v) { m_Sorted = v; }
  // Full sizes: twice the stored half sizes.
  float SizeX() const { return sx * 2; }
  float SizeY() const { return sy * 2; }
  float SizeZ() const { return sz * 2; }
  void SetSizeX(float v) { sx = v / 2; }
  void SetSizeY(float v) { sy = v / 2; }
  void SetSizeZ(float v) { sz = v / 2; }
  // The largest measure of a group's particles decides when the group splits.
  float Measure() const { return (sx + sy + sz) * 8; }
  void Box(TG2Vec3& bmin, TG2Vec3& bmax) const {
    bmin = {m_X - sx, m_Y - sy, m_Z - sz};
    bmax = {m_X + sx, m_Y + sy, m_Z + sz};
  }

  const TG2ParticleRenderClass* RenderClass() const { return m_RenderClass; }
  TG2Particle3DRender* ParticleRender() const { return m_ParticleRender; }

  // Once per update step, from the module's walk. May add particles (they are parked).
  virtual void Update() {}
  virtual void Die() { m_Dead = true; }

  float sort = 0;  // the key of the last draw

protected:
  float m_X = 0, m_Y = 0, m_Z = 0;
  float sx = 0.5f, sy = 0.5f, sz = 0.5f;
  bool m_Dead = false;
  bool m_Sorted = false;
  const TG2ParticleRenderClass* m_RenderClass = nullptr;

private:
  friend class TG2Particles3D;
  TG2Particle3DRender* m_ParticleRender = nullptr;
};

// A particle drawn as a textured quad with its own blend mode.
class TG2Particle3DQuadTex : public TG2Particle3D {
public:
  TG2Texture2DBase* Texture = nullptr;
  TG2BlendMode BlendMode;
};

// A camera-facing quad: scaled, turned about the view axis, tinted.
class TG2Particle3DBillboard : public TG2Particle3DQuadTex {
public:
  TG2Particle3DBillboard();
  float Scale() const { return m_Scale; }
  // Also sets all three sizes to the scale.
  void SetScale(float s) {
    m_Scale = s;
    sx = sy = sz = s / 2;
  }
  float Rotation() const { return m_Rotation; }
  void SetRotation(float r) { m_Rotation = r; }
  TG2Color Color() const { return m_Color; }
  void SetColor(TG2Color c) { m_Color = c; }

protected:
  float m_Scale = 1;
  float m_Rotation = 0;
  TG2Color m_Color{255, 255, 255, 255};
};

// Draws particles of one renderer class between RenderBegin and RenderEnd. The module
// hands every renderer the frame's view and projection before the first particle.
class TG2Particle3DRender : public TG2Class {
public:
  virtual TG2Result Create(TG2Core* core) {
    m_Core = core;
    return grOk;
  }
  virtual void SetFrame(const TG2Mat& view, const TG2Mat& proj) {
    m_View = view;
    m_Proj = proj;
  }
  virtual void RenderBegin() {}
  virtual void RenderEnd() {}
  virtual void RenderParticle(TG2Particle3D* particle) = 0;

protected:
  TG2Core* m_Core = nullptr;
  TG2Mat m_View, m_Proj;
};

// Something that adds particles once per update step (a fountain, a burning wick).
class TG2Particle3DEmitter : public TG2Class {
public:
  virtual void Update() = 0;
};

// The module that owns short-lived 3D particles: it updates them once per update step,
// keeps them in groups by class and place so whole groups are culled at once, and draws
// them through shared renderers, sorted far to near where a particle asks for it.
class TG2Particles3D : public TG2Module {
public:
  struct TGroup {
    const std::type_info* ParticleClass = nullptr;
    TG2Vec3 BMin, BMax;
    std::vector<std::unique_ptr<TG2Particle3D>> Items;
    float MaxSize = 0;
  };

  TG2Particles3D();
  ~TG2Particles3D() override;
  const char* ClassName() const override { return "TG2Particles3D"; }

  TG2Result Initialize(TG2Core* core) override;
  // Frees the renderers and every particle.
  TG2Result Finalize() override;

  // Takes the particle. During Update it is parked and placed when the walk is over.
  TG2Particle3D* AddParticle(std::unique_ptr<TG2Particle3D> particle);
  void AddEmitter(std::unique_ptr<TG2Particle3DEmitter> emitter);
  // The update walk: emitters, every particle, the dead freed, groups that spread split.
  void Update();
  // Draws with the view and projection the graphics engine applied.
  void Render();
  void Render(const TG2Mat& view, const TG2Mat& proj);
  // Frees every particle and group; particles parked during an update stay parked.
  void Clear();

  int ParticlesRendered() const { return m_ParticlesRendered; }
  size_t GroupCount() const { return m_Groups.size(); }
  const TGroup& Group(size_t i) const { return m_Groups[i]; }
  size_t ParticleCount() const;
  size_t ParkedCount() const { return m_NewParticles.size(); }
  bool Updating() const { return m_Updating; }
  size_t RenderCount() const { return m_Renders.size(); }
  TG2Particle3DRender* RenderAt(size_t i) const { return m_Renders[i].get(); }

private:
  void Place(std::unique_ptr<TG2Particle3D> particle);
  TG2Particle3DRender* RenderFor(const TG2ParticleRenderClass* rc);
  static bool SplitIfSpread(TGroup& g, std::vector<TGroup>& out);

  std::vector<TGroup> m_Groups;
  std::vector<TGroup> m_NewGroups;
  std::vector<std::unique_ptr<TG2Particle3DEmitter>> m_Emitters;
  std::vector<TG2Particle3D*> m_RenderQueue;
  std::vector<std::unique_ptr<TG2Particle3D>> m_NewParticles;
  std::vector<std::unique_ptr<TG2Particle3DRender>> m_Renders;
  int m_ParticlesRendered = 0;
  bool m_Updating = false;
};
