#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_static_batch.h"
#include "platform/null_gpu_device.h"
#include "support/mesh_fixture.h"

namespace {

struct Drawn {
  int order;
  bool facing;
  uint32_t indices;
  bool operator==(const Drawn&) const = default;
  friend void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "{order " << d.order << (d.facing ? ", facing, " : ", rest, ") << d.indices << " indices}";
  }
};

std::vector<Drawn> Contents(const TG2StaticBatch& batch) {
  std::vector<Drawn> out;
  for (const auto& b : batch.Buckets()) out.push_back({b.Mat.Order, b.Mat.Facing, b.IndexCount});
  return out;
}

// Two blocks, the nearer one added last: the face each block turns to the viewer comes
// before its other sides, and the nearer block's buckets before the farther one's. Seen
// from behind (the block turned half round), it is still one face of two triangles.
TEST(StaticBatch, FacesTurnedToTheViewerDrawBeforeTheRestOfTheirOrder) {
  platform::NullGpuDevice device;
  TG2Mesh mesh;
  ASSERT_EQ(mesh.LoadData(meshfixture::BoxData({-4, -4, -4}, {4, 4, 4}), &device), grOk);
  const std::unique_ptr<TG2MeshInst> inst = mesh.InstanceCreate();
  const TG2Vec3 toViewer{0, 0, -1};
  const TG2Mat far = G2MatTranslation(0, 0, 1), near = G2MatRotationY(3.14159265f) * G2MatTranslation(1, 0, -1);

  TG2StaticBatch batch;
  ASSERT_TRUE(batch.Add(*inst, far, 6, &toViewer));
  ASSERT_TRUE(batch.Add(*inst, near, 2, &toViewer));
  ASSERT_TRUE(batch.Upload(device));
  EXPECT_EQ(Contents(batch), (std::vector<Drawn>{{2, true, 6}, {2, false, 30}, {6, true, 6}, {6, false, 30}}));

  // Without a viewer every triangle of an order shares one bucket, as before.
  TG2StaticBatch plain;
  ASSERT_TRUE(plain.Add(*inst, far, 6));
  ASSERT_TRUE(plain.Add(*inst, near, 2));
  ASSERT_TRUE(plain.Upload(device));
  EXPECT_EQ(Contents(plain), (std::vector<Drawn>{{2, false, 36}, {6, false, 36}}));
  batch.Release();
  plain.Release();
}

}  // namespace
