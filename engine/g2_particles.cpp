#include "engine/g2_particles.h"

#include <algorithm>

#include "engine/g2_frustum.h"
#include "engine/g2_graphics.h"
#include "engine/g2_particles_render.h"

TG2Particle3DBillboard::TG2Particle3DBillboard() {
  m_RenderClass = &G2ParticleRenderClass<TG2Particle3DRenderBillboard>();
  BlendMode = kG2BlendAdditive;
}

TG2Particles3D::TG2Particles3D() = default;

TG2Particles3D::~TG2Particles3D() {
  // Particles may point at renderers: they go first.
  m_Groups.clear();
  m_NewGroups.clear();
  m_NewParticles.clear();
  m_Renders.clear();
}

TG2Result TG2Particles3D::Initialize(TG2Core* core) {
  TG2Result r = TG2Module::Initialize(core);
  if (G2ResFail(r)) return r;
  m_Groups.clear();
  m_NewGroups.clear();
  m_Emitters.clear();
  m_RenderQueue.clear();
  m_ParticlesRendered = 0;
  m_Updating = false;
  return grOk;
}

TG2Result TG2Particles3D::Finalize() {
  Clear();
  m_NewParticles.clear();
  m_Emitters.clear();
  m_Renders.clear();
  return TG2Module::Finalize();
}

size_t TG2Particles3D::ParticleCount() const {
  size_t n = 0;
  for (const TGroup& g : m_Groups) n += g.Items.size();
  return n;
}

TG2Particle3DRender* TG2Particles3D::RenderFor(const TG2ParticleRenderClass* rc) {
  if (!rc) return nullptr;
  for (const auto& r : m_Renders)
    if (rc->Is(*r)) return r.get();
  std::unique_ptr<TG2Particle3DRender> r = rc->Make();
  if (!r) return nullptr;
  // A renderer that cannot make its GPU objects still takes its particles and draws
  // nothing, so the game carries on without them.
  r->Create(m_Core);
  m_Renders.push_back(std::move(r));
  return m_Renders.back().get();
}

TG2Particle3D* TG2Particles3D::AddParticle(std::unique_ptr<TG2Particle3D> particle) {
  if (!particle) return nullptr;
  TG2Particle3D* p = particle.get();
  if (m_Updating)
    m_NewParticles.push_back(std::move(particle));
  else
    Place(std::move(particle));
  return p;
}

void TG2Particles3D::AddEmitter(std::unique_ptr<TG2Particle3DEmitter> emitter) {
  if (emitter) m_Emitters.push_back(std::move(emitter));
}

namespace {

void Extend(TG2Vec3& bmin, TG2Vec3& bmax, const TG2Vec3& pmin, const TG2Vec3& pmax) {
  bmin = {std::min(bmin.x, pmin.x), std::min(bmin.y, pmin.y), std::min(bmin.z, pmin.z)};
  bmax = {std::max(bmax.x, pmax.x), std::max(bmax.y, pmax.y), std::max(bmax.z, pmax.z)};
}

// The group's box grown on each side by what its extent lacks of MaxSize strictly holds
// the particle's box.
bool Holds(const TG2Particles3D::TGroup& g, const TG2Vec3& pmin, const TG2Vec3& pmax) {
  auto axis = [&](float gmin, float gmax, float lo, float hi) {
    const float grow = g.MaxSize - (gmax - gmin);
    return gmin - grow < lo && hi < gmax + grow;
  };
  return axis(g.BMin.x, g.BMax.x, pmin.x, pmax.x) && axis(g.BMin.y, g.BMax.y, pmin.y, pmax.y) &&
         axis(g.BMin.z, g.BMax.z, pmin.z, pmax.z);
}

}  // namespace

void TG2Particles3D::Place(std::unique_ptr<TG2Particle3D> particle) {
  TG2Particle3D& p = *particle;
  p.m_ParticleRender = RenderFor(p.RenderClass());
  TG2Vec3 pmin, pmax;
  p.Box(pmin, pmax);
  const std::type_info& cls = typeid(p);
  TGroup* target = nullptr;
  for (TGroup& g : m_Groups)
    if (*g.ParticleClass == cls && Holds(g, pmin, pmax)) {
      target = &g;
      break;
    }
  if (!target) {
    m_Groups.emplace_back();
    target = &m_Groups.back();
    target->ParticleClass = &cls;
    target->BMin = pmin;
    target->BMax = pmax;
    target->MaxSize = p.Measure();
    target->Items.reserve(64);
  }
  target->MaxSize = std::max(target->MaxSize, p.Measure());
  Extend(target->BMin, target->BMax, pmin, pmax);
  target->Items.push_back(std::move(particle));
}

bool TG2Particles3D::SplitIfSpread(TGroup& g, std::vector<TGroup>& out) {
  const TG2Vec3 ext{g.BMax.x - g.BMin.x, g.BMax.y - g.BMin.y, g.BMax.z - g.BMin.z};
  int axis = -1;
  if (ext.x > g.MaxSize)
    axis = 0;
  else if (ext.y > g.MaxSize)
    axis = 1;
  else if (ext.z > g.MaxSize)
    axis = 2;
  if (axis < 0) return false;
  auto comp = [axis](const TG2Vec3& v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  const float centre = (comp(g.BMin) + comp(g.BMax)) / 2;
  TGroup halves[2];
  for (TGroup& h : halves) {
    // Boxes and MaxSize as the old group's; the next walk corrects the boxes.
    h.ParticleClass = g.ParticleClass;
    h.BMin = g.BMin;
    h.BMax = g.BMax;
    h.MaxSize = g.MaxSize;
  }
  for (auto& p : g.Items) halves[comp(p->Pos()) < centre ? 0 : 1].Items.push_back(std::move(p));
  g.Items.clear();
  for (TGroup& h : halves)
    if (!h.Items.empty()) out.push_back(std::move(h));
  return true;
}

void TG2Particles3D::Update() {
  // However the walk ends (a particle's update may throw), additions stop being parked.
  struct Walk {
    bool& flag;
    explicit Walk(bool& f) : flag(f) { flag = true; }
    ~Walk() { flag = false; }
  } walk(m_Updating);

  try {
    for (size_t i = 0; i < m_Emitters.size(); ++i) m_Emitters[i]->Update();
    m_NewGroups.clear();
    for (TGroup& g : m_Groups) {
      if (g.Items.empty()) continue;
      g.Items.front()->Box(g.BMin, g.BMax);
      size_t keep = 0;
      for (size_t i = 0; i < g.Items.size(); ++i) {
        TG2Particle3D& p = *g.Items[i];
        p.Update();
        if (p.Dead()) {
          g.Items[i].reset();
          continue;
        }
        TG2Vec3 pmin, pmax;
        p.Box(pmin, pmax);
        Extend(g.BMin, g.BMax, pmin, pmax);
        if (keep != i) g.Items[keep] = std::move(g.Items[i]);
        ++keep;
      }
      g.Items.resize(keep);
      if (!g.Items.empty()) SplitIfSpread(g, m_NewGroups);
    }
  } catch (...) {
    // A particle's update failed half way: close the gaps the dead left, keep the split
    // groups, and let the caller decide (the game clears).
    for (TGroup& g : m_Groups) std::erase_if(g.Items, [](const auto& p) { return !p; });
    std::erase_if(m_Groups, [](const TGroup& g) { return g.Items.empty(); });
    for (TGroup& g : m_NewGroups) m_Groups.push_back(std::move(g));
    m_NewGroups.clear();
    throw;
  }
  std::erase_if(m_Groups, [](const TGroup& g) { return g.Items.empty(); });
  for (TGroup& g : m_NewGroups) m_Groups.push_back(std::move(g));
  m_NewGroups.clear();
  walk.flag = false;
  std::vector<std::unique_ptr<TG2Particle3D>> parked;
  parked.swap(m_NewParticles);
  for (auto& p : parked) Place(std::move(p));
}

void TG2Particles3D::Render() {
  if (!m_Core || !m_Core->Graphics()) return;
  const TG2Transforms& t = m_Core->Graphics()->Transforms;
  Render(t.AppliedV(), t.AppliedP());
}

void TG2Particles3D::Render(const TG2Mat& view, const TG2Mat& proj) {
  m_ParticlesRendered = 0;
  m_RenderQueue.clear();
  for (const auto& r : m_Renders) r->SetFrame(view, proj);
  TG2Frustum frustum;
  frustum.Update(view * proj);
  // Where the camera looks, in world space: the view matrix's third column. Larger keys
  // lie farther away.
  const TG2Vec3 forward{view.m[0][2], view.m[1][2], view.m[2][2]};
  TG2Particle3DRender* current = nullptr;
  auto draw = [&](TG2Particle3D* p) {
    TG2Particle3DRender* r = p->ParticleRender();
    if (!r) return;
    if (r != current) {
      if (current) current->RenderEnd();
      current = r;
      current->RenderBegin();
    }
    current->RenderParticle(p);
  };
  for (TGroup& g : m_Groups) {
    if (!frustum.IsVisible(g.BMin, g.BMax)) continue;
    m_ParticlesRendered += int(g.Items.size());
    for (auto& up : g.Items) {
      TG2Particle3D* p = up.get();
      if (p->DistanceSorted()) {
        p->sort = G2Vec3Dot(forward, p->Pos());
        m_RenderQueue.push_back(p);
      } else {
        draw(p);
      }
    }
  }
  // Ascending by key, equal keys in the order they came; drawn from the last entry to
  // the first (far to near), equal keys therefore in reverse order of insertion.
  std::stable_sort(m_RenderQueue.begin(), m_RenderQueue.end(),
                   [](const TG2Particle3D* a, const TG2Particle3D* b) { return a->sort < b->sort; });
  for (size_t i = m_RenderQueue.size(); i-- > 0;) draw(m_RenderQueue[i]);
  if (current) current->RenderEnd();
  m_RenderQueue.clear();
}

void TG2Particles3D::Clear() {
  m_Groups.clear();
  m_NewGroups.clear();
  m_RenderQueue.clear();
}
