/*
 * Exercises the particle module in two settings. The plain tests use Dot particles, whose update
 * hook can add, kill or throw in mid-walk, and a Recorder that notes the order in which the module
 * hands them over; they cover grouping, parking, sorting and culling. The fixture tests put
 * textured billboards through the real quad renderer on an in-memory device and count the recorded
 * draw calls. Particles pass into the module's ownership when added, and tests keep raw pointers
 * to them only for steering and inspection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_particles.h"
#include "engine/g2_particles_render.h"
#include "engine/g2_texture_2d.h"
#include "engine/g2_texture_mgr.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/null_core.h"

// The particle module without a device: its groups, its update walk and the order it hands
// particles to their renderers in.
namespace {

// The module creates this renderer itself from the render class that Dot names, so tests reach it
// through TheRecorder instead of building one.
struct Recorder : TG2Particle3DRender {
  std::vector<int> drawn;  // ids in the order RenderParticle saw them
  int begins = 0, ends = 0;
  void RenderBegin() override { ++begins; }
  void RenderEnd() override { ++ends; }
  // Defined further down, because its body needs the complete Dot type.
  void RenderParticle(TG2Particle3D* p) override;
};

struct Dot : TG2Particle3D {
  int id = 0;
  int updates = 0;
  // Runs inside the module's update walk, which lets a test change the module or the particle at
  // that moment.
  std::function<void(Dot&)> onUpdate;
  Dot(int i, float x, float y, float z, bool sorted = false) : id(i) {
    SetPos(x, y, z);
    sx = sy = sz = 0.05f;  // measure 1.2
    m_Sorted = sorted;
    m_RenderClass = &G2ParticleRenderClass<Recorder>();
  }
  void Update() override {
    // Counted before the hook runs, so an update whose hook throws still counts.
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  // Changes the position without telling the module; the particle's group takes notice at the next
  // Update.
  void Move(float x, float y, float z) { SetPos(x, y, z); }
};
// Same look, another class: never grouped with Dot.
struct OtherDot : Dot {
  using Dot::Dot;
};

// The unchecked cast holds because Dot and its subclass are the particles that name Recorder as
// their render class.
void Recorder::RenderParticle(TG2Particle3D* p) { drawn.push_back(static_cast<Dot*>(p)->id); }

// Looking along +z from z = -10.
const TG2Mat kView = G2MatLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
const TG2Mat kProj = G2MatPerspectiveFovLH(1.0f, 4.0f / 3.0f, 1.0f, 200.0f);

// The module owns the dot; the returned pointer is good until the particle is freed by dying or by
// Clear.
Dot* AddDot(TG2Particles3D& m, int id, float x, float y, float z, bool sorted = false) {
  return static_cast<Dot*>(m.AddParticle(std::make_unique<Dot>(id, x, y, z, sorted)));
}
// Needs at least one dot to have been added, since the renderer comes into being with the particle
// and not with the first Render.
Recorder& TheRecorder(TG2Particles3D& m) { return *static_cast<Recorder*>(m.RenderAt(0)); }

TEST(Particles3D, AParticleAddedDuringTheWalkJoinsAfterIt) {
  TG2Particles3D m;
  Dot* child = nullptr;
  Dot* parent = AddDot(m, 1, 0, 0, 0);
  parent->onUpdate = [&](Dot&) {
    // The parent is updated again by the second Update; without this check it would add another
    // dot and child would point to that one.
    if (child) return;
    child = static_cast<Dot*>(m.AddParticle(std::make_unique<Dot>(2, 0.1f, 0, 0)));
    EXPECT_TRUE(m.Updating());
    // While the walk runs, a new particle is parked and left out of ParticleCount; it is merged
    // before Update returns.
    EXPECT_EQ(m.ParkedCount(), 1u);
    EXPECT_EQ(m.ParticleCount(), 1u);
  };
  m.Update();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->updates, 0) << "walked in the update that added it";
  EXPECT_EQ(m.ParkedCount(), 0u);
  EXPECT_EQ(m.ParticleCount(), 2u);
  EXPECT_EQ(m.GroupCount(), 1u);
  m.Update();
  EXPECT_EQ(child->updates, 1);
}

// Two dots share a group, then one is moved 5 units along one axis, well past the MaxSize of 1.2.
// Moving alone changes nothing: the split happens inside Update, and the axes are tried in turn
// because each must be able to trigger it.
TEST(Particles3D, AGroupSpreadPastMaxSizeSplitsAtTheNextUpdate) {
  struct Case {
    const char* axis;
    TG2Vec3 away;
  };
  for (const Case& c : {Case{"x", {5, 0, 0}}, Case{"y", {0, 5, 0}}, Case{"z", {0, 0, 5}}}) {
    SCOPED_TRACE(c.axis);
    TG2Particles3D m;
    AddDot(m, 1, 0, 0, 0);
    Dot* b = AddDot(m, 2, 0.5f, 0, 0);
    ASSERT_EQ(m.GroupCount(), 1u) << "near enough to share a group";
    EXPECT_FLOAT_EQ(m.Group(0).MaxSize, 1.2f);
    b->Move(c.away.x, c.away.y, c.away.z);
    EXPECT_EQ(m.GroupCount(), 1u);
    m.Update();
    ASSERT_EQ(m.GroupCount(), 2u);
    EXPECT_EQ(m.Group(0).Items.size(), 1u);
    EXPECT_EQ(m.Group(1).Items.size(), 1u);
    EXPECT_EQ(m.ParticleCount(), 2u);
    // The split groups' boxes are the old one's until the next walk tightens them.
    m.Update();
    for (size_t g = 0; g < 2; ++g) EXPECT_LT(m.Group(g).BMax.x - m.Group(g).BMin.x, 1.2f);
  }
}

// Dot 1 opens the first group, the OtherDot at the same spot opens a second because its class
// differs, dot 3 joins the first from 0.3 away, and dot 4 at x = 30 opens the third.
TEST(Particles3D, GroupsHoldOneClassAndFarParticlesStartTheirOwn) {
  TG2Particles3D m;
  AddDot(m, 1, 0, 0, 0);
  m.AddParticle(std::make_unique<OtherDot>(2, 0, 0, 0));
  AddDot(m, 3, 0.3f, 0, 0);
  AddDot(m, 4, 30, 0, 0);
  ASSERT_EQ(m.GroupCount(), 3u);
  EXPECT_EQ(m.Group(0).Items.size(), 2u);
  EXPECT_EQ(*m.Group(1).ParticleClass, typeid(OtherDot));
  // One renderer per renderer class, shared.
  EXPECT_EQ(m.RenderCount(), 1u);
}

TEST(Particles3D, DeadParticlesAreFreedAndEmptyGroupsGo) {
  TG2Particles3D m;
  // Five neighbours share a group and those with even ids die, which leaves 1 and 3.
  for (int i = 0; i < 5; ++i) AddDot(m, i, 0.1f * float(i), 0, 0)->onUpdate = [](Dot& d) {
    if (d.id % 2 == 0) d.Die();
  };
  // Alone in its group, so its death must remove the whole group.
  AddDot(m, 9, 40, 0, 0)->onUpdate = [](Dot& d) { d.Die(); };
  ASSERT_EQ(m.GroupCount(), 2u);
  m.Update();
  EXPECT_EQ(m.ParticleCount(), 2u);
  EXPECT_EQ(m.GroupCount(), 1u);
  std::vector<int> left;
  for (const auto& p : m.Group(0).Items) left.push_back(static_cast<Dot*>(p.get())->id);
  EXPECT_EQ(left, (std::vector<int>{1, 3})) << "the gaps close in order";
}

// Seen from z = -10 the depths are 16 for dot 4, 12 for dots 1 to 3 and 7 for dot 5. The three
// equal ones come out as 3, 2, 1, and the unsorted dot 6 goes first although it lies at depth 10.
TEST(Particles3D, SortedParticlesDrawFarToNearEqualKeysInReverseInsertionOrder) {
  TG2Particles3D m;
  AddDot(m, 1, 0, 0, 2, true);
  AddDot(m, 2, 0.2f, 0, 2, true);
  AddDot(m, 3, -0.2f, 0, 2, true);
  AddDot(m, 4, 0, 0, 6, true);   // far
  AddDot(m, 5, 0, 0, -3, true);  // near
  AddDot(m, 6, 0, 0.1f, 0);      // unsorted: drawn at once, before the queue
  m.Render(kView, kProj);
  EXPECT_EQ(TheRecorder(m).drawn, (std::vector<int>{6, 4, 3, 2, 1, 5}));
  EXPECT_EQ(m.ParticlesRendered(), 6);
  // One begin and one end enclose the whole pass, both the directly drawn dot and the queued ones.
  EXPECT_EQ(TheRecorder(m).begins, 1);
  EXPECT_EQ(TheRecorder(m).ends, 1);
}

// The depths along x are 14, 10 and 6 for dots 2, 1 and 3. Sorting by z instead would give 1, 3, 2
// or its reverse, so the expected order can come only from the viewing direction.
TEST(Particles3D, TheSortFollowsWhereTheCameraLooksNotItsRightAxis) {
  TG2Particles3D m;
  // Camera at x = -10 looking along +x: x is depth here, z runs sideways.
  const TG2Mat side = G2MatLookAtLH({-10, 0, 0}, {0, 0, 0}, {0, 1, 0});
  AddDot(m, 1, 0, 0, 3, true);
  AddDot(m, 2, 4, 0, -3, true);  // farthest
  AddDot(m, 3, -4, 0, 0, true);  // nearest
  m.Render(side, kProj);
  EXPECT_EQ(TheRecorder(m).drawn, (std::vector<int>{2, 1, 3}));
}

TEST(Particles3D, GroupsOutsideTheViewAreNotDrawnNorCounted) {
  TG2Particles3D m;
  AddDot(m, 1, 0, 0, 0);
  AddDot(m, 2, 0.2f, 0, 0);
  AddDot(m, 3, 0, 0, -50);  // behind the camera
  // At depth 15 the view reaches about 15 * tan(0.5) * 4/3 = 10.9 to either side, far short of
  // 500.
  AddDot(m, 4, 500, 0, 5);  // far off to the side
  m.Render(kView, kProj);
  EXPECT_EQ(TheRecorder(m).drawn, (std::vector<int>{1, 2}));
  EXPECT_EQ(m.ParticlesRendered(), 2);
}

// The hook parks a new dot, marks its own particle dead and then throws, so the walk breaks off
// midway. Update must pass the exception on and still leave the updating state; otherwise later
// additions would go on being parked.
TEST(Particles3D, ClearKeepsParkedParticles) {
  TG2Particles3D m;
  AddDot(m, 1, 0, 0, 0)->onUpdate = [&](Dot& d) {
    m.AddParticle(std::make_unique<Dot>(2, 0, 0, 0));
    d.Die();
    throw std::runtime_error("broken particle");
  };
  AddDot(m, 3, 30, 0, 0);
  EXPECT_THROW(m.Update(), std::runtime_error);
  EXPECT_FALSE(m.Updating());
  EXPECT_EQ(m.ParkedCount(), 1u);
  m.Clear();  // what the game does after a failed update
  EXPECT_EQ(m.ParticleCount(), 0u);
  EXPECT_EQ(m.GroupCount(), 0u);
  EXPECT_EQ(m.ParkedCount(), 1u);
  // The parked dot 2 survived Clear and joins the live particles in this update.
  m.Update();
  EXPECT_EQ(m.ParticleCount(), 1u);
  EXPECT_EQ(m.ParkedCount(), 0u);
}

TEST(Particles3D, BillboardScaleSetsTheFullSizes) {
  TG2Particle3DBillboard b;
  b.SetScale(1.4f);
  EXPECT_FLOAT_EQ(b.SizeX(), 1.4f);
  EXPECT_FLOAT_EQ(b.SizeY(), 1.4f);
  EXPECT_FLOAT_EQ(b.SizeZ(), 1.4f);
  EXPECT_EQ(b.BlendMode, kG2BlendAdditive);
  EXPECT_EQ(b.Color(), TG2Color(255, 255, 255, 255));
}

TEST(Particles3D, BillboardQuadsFaceTheCameraAndTurnAboutItsAxis) {
  struct Case {
    TG2Vec3 eye;
    float rotation;
  };
  for (const Case& c : {Case{{0, 0, -10}, 0}, Case{{-10, 0, 0}, 0}, Case{{3, 8, -5}, 0.7f}}) {
    TG2Particle3DRenderBillboard r;
    const TG2Mat view = G2MatLookAtLH(c.eye, {0, 0, 0}, {0, 1, 0});
    // Must come before ViewFlip is read, as the camera's orientation is taken from the view given
    // here.
    r.SetFrame(view, kProj);
    TG2Particle3DBillboard b;
    b.SetScale(2);
    b.SetRotation(c.rotation);
    b.SetPos(1, 2, 3);
    const auto q = TG2Particle3DRenderBillboard::MakeInstance(b, r.ViewFlip());
    const TG2Vec3 right{q.right[0], q.right[1], q.right[2]}, up{q.up[0], q.up[1], q.up[2]};
    // The columns of the view matrix's upper 3x3 part are the camera's axes in world space: the
    // first is right, the third is forward.
    const TG2Vec3 forward{view.m[0][2], view.m[1][2], view.m[2][2]};
    EXPECT_NEAR(G2Vec3Dot(right, forward), 0, 1e-5f);
    EXPECT_NEAR(G2Vec3Dot(up, forward), 0, 1e-5f);
    // Both edge vectors carry the full size, so their length equals the scale of 2.
    EXPECT_NEAR(G2Vec3Len(right), 2, 1e-5f);
    EXPECT_NEAR(G2Vec3Len(up), 2, 1e-5f);
    // Turned by the rotation from the camera's own right axis.
    const TG2Vec3 camRight{view.m[0][0], view.m[1][0], view.m[2][0]};
    // Dividing by the scale leaves the cosine of the angle between the two axes: 1 for no
    // rotation, about 0.765 for 0.7 radians.
    EXPECT_NEAR(G2Vec3Dot(right, camRight) / 2, std::cos(c.rotation), 1e-5f);
    EXPECT_EQ(q.pos[0], 1);
    EXPECT_EQ(q.pos[2], 3);
  }
}

// The billboard renderer on the in-memory device: draw calls break only on a texture or
// blend change.
class QuadRenderTest : public ::testing::Test {
protected:
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  // Declared after the clock, window and device it is built on, so that it is destroyed before
  // them.
  std::unique_ptr<TG2Core> core;
  TG2TextureMgr* mgr = nullptr;
  TG2Particles3D* mod = nullptr;
  TG2Texture2D* texA = nullptr;
  TG2Texture2D* texB = nullptr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name goes into the log's file name, so the tests of this fixture do not share a
    // log.
    core = MakeNullDeviceCore(std::string(PELMORA_TEST_OUTPUT) + "/particles_" + info->name() + ".log", clock, window,
                              gpu);
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(core->RequestMod(mgr), grOk);
    ASSERT_EQ(core->RequestMod(mod), grOk);
    texA = mgr->CreateTexture2D("A", 16, 16);
    texB = mgr->CreateTexture2D("B", 16, 16);
    ASSERT_TRUE(texA && texB);
  }
  TG2Graphics& Gfx() { return *core->Graphics(); }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when either module may still be null.
    // The modules go back in reverse order of their request, before the core itself.
    if (mod) core->ReleaseMod(mod);
    if (mgr) core->ReleaseMod(mgr);
    core.reset();
  }
  TG2Particle3DBillboard* Add(TG2Texture2D* tex, float x, float z, TG2BlendMode blend = kG2BlendAdditive) {
    auto b = std::make_unique<TG2Particle3DBillboard>();
    b->Texture = tex;
    b->BlendMode = blend;
    b->SetPos(x, 0, z);
    b->SetScale(0.2f);
    // Sends the quad through the depth queue, which the batching tests are about.
    b->SetDistanceSorted(true);
    return static_cast<TG2Particle3DBillboard*>(mod->AddParticle(std::move(b)));
  }
  // Textures of the draw calls of the last Render, in order.
  std::vector<TG2Texture2D*> DrawnTextures(size_t from) {
    // The from index is the draw count taken before Render, as the device keeps adding to one
    // list. A draw whose texture is not texA is reported as texB; Add is given no others.
    std::vector<TG2Texture2D*> out;
    for (size_t i = from; i < gpu.Draws().size(); ++i)
      out.push_back(gpu.Draws()[i].texture0 == texA->Texture() ? texA : texB);
    return out;
  }
  // One instance is one quad, so the sum shows that none was lost or drawn twice, however the
  // batches were split.
  uint32_t Instances(size_t from) {
    uint32_t n = 0;
    for (size_t i = from; i < gpu.Draws().size(); ++i) n += gpu.Draws()[i].instances;
    return n;
  }
};

TEST_F(QuadRenderTest, AdditiveQuadsBatchPerTextureWhateverTheirDepthOrder) {
  // Interleaved in depth: sorted, the textures alternate particle by particle.
  for (int i = 0; i < 300; ++i) Add(i % 2 ? texA : texB, float(i % 7) * 0.1f, float(i) * 0.01f);
  // Switched off beforehand so that the last check can tell whether Render restored it.
  Gfx().RenderStates.SetAlphaBlendEnable(false);
  Gfx().RenderStates.SetZWriteEnable(false);
  size_t before = gpu.Draws().size();
  mod->Render(kView, kProj);
  // Adding colours gives the same sum in any order, so with depth writing off the quads can be
  // gathered by texture: 300 alternating quads become one draw for each of the two textures.
  EXPECT_EQ(gpu.Draws().size() - before, 2u);
  EXPECT_EQ(Instances(before), 300u);
  for (size_t i = before; i < gpu.Draws().size(); ++i) {
    const auto& st = gpu.Draws()[i].state;
    EXPECT_TRUE(st.blend);
    EXPECT_EQ(st.srcColor, platform::GpuBlendFactor::SrcColor);
    EXPECT_EQ(st.dstColor, platform::GpuBlendFactor::One);
    EXPECT_EQ(st.cull, platform::GpuCullFace::None);
  }
  // With depth writing on, the order is the picture: every change of texture is a draw.
  Gfx().RenderStates.SetZWriteEnable(true);
  before = gpu.Draws().size();
  mod->Render(kView, kProj);
  EXPECT_EQ(gpu.Draws().size() - before, 300u);
  // The blend states are given back.
  EXPECT_FALSE(Gfx().RenderStates.AlphaBlendEnable());
}

// Normal blending depends on what is already drawn behind it, so additive quads may not be moved
// across the drop. The third and fourth quads share texA but differ in blend, hence five draws
// with no merging.
TEST_F(QuadRenderTest, AnAlphaBlendedQuadKeepsItsPlaceAmongTheAdditiveOnes) {
  Gfx().RenderStates.SetZWriteEnable(false);
  Add(texA, 0, 9);                   // farthest: drawn first
  Add(texB, 0, 8);
  Add(texA, 0, 5, kG2BlendNormal);   // a water drop in the middle
  Add(texA, 0, 2);
  Add(texB, 0, 1);
  const size_t before = gpu.Draws().size();
  mod->Render(kView, kProj);
  EXPECT_EQ(DrawnTextures(before), (std::vector<TG2Texture2D*>{texA, texB, texA, texA, texB}));
  ASSERT_EQ(gpu.Draws().size() - before, 5u);
  EXPECT_EQ(gpu.Draws()[before + 2].state.dstColor, platform::GpuBlendFactor::InvSrcAlpha);
  EXPECT_EQ(gpu.Draws()[before + 3].state.dstColor, platform::GpuBlendFactor::One);
}

TEST_F(QuadRenderTest, ALargeBatchSplitsOnlyAtTheRendererCapacity) {
  Gfx().RenderStates.SetZWriteEnable(true);  // kept in order, one texture: one batch
  // The remainder and the integer quotient lay the quads out as a grid of 50 by 100, all of it in
  // view.
  for (int i = 0; i < 5000; ++i) Add(texA, float(i % 50) * 0.05f, float(i / 50) * 0.05f);
  const size_t before = gpu.Draws().size();
  mod->Render(kView, kProj);
  auto* r = dynamic_cast<TG2Particle3DRenderQuadArr*>(mod->RenderAt(0));
  ASSERT_NE(r, nullptr);
  // Division rounded up: a capacity of 2000, for instance, would give 6999 / 2000 = 3 draws.
  EXPECT_EQ(gpu.Draws().size() - before, (5000 + r->MaxQuads() - 1) / r->MaxQuads());
  EXPECT_EQ(Instances(before), 5000u);
}

TEST_F(QuadRenderTest, ABlendOfInvalidFactorsDrawsAdditively) {
  Gfx().RenderStates.SetZWriteEnable(false);
  Add(texA, 0, 1, TG2BlendMode{3, 0, 0, 0});  // what the flakes were once given
  const size_t before = gpu.Draws().size();
  mod->Render(kView, kProj);
  // The quad is still drawn; factors the renderer cannot use are replaced by the additive pair.
  ASSERT_EQ(gpu.Draws().size() - before, 1u);
  EXPECT_EQ(gpu.Draws()[before].state.srcColor, platform::GpuBlendFactor::SrcColor);
  EXPECT_EQ(gpu.Draws()[before].state.dstColor, platform::GpuBlendFactor::One);
}

}  // namespace
