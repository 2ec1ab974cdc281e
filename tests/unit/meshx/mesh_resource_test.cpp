/*
 * Follows a mesh from ".x" text to a usable resource, first by handing loaded data straight to
 * TG2Mesh, then through TG2MeshMgr, which finds a loader in the registry. The first test checks
 * the tree, lookups, box and instance. The second checks what the manager returns for good,
 * unrecognised and damaged input.
 */
#include <gtest/gtest.h>

#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_registry.h"
#include "engine/g2_mesh_mgr.h"
#include "meshx_support.h"

using namespace meshx_test;

namespace {

// Nodes are numbered in file order: RootA 0, ChildA 1, RootB 2, ChildB 3. The only mesh sits in
// ChildA and names no material.
const std::string kTwoRoots = R"(xof 0303txt 0032
Frame RootA { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Frame ChildA { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; } } }
Frame RootB { Frame ChildB { } }
AnimationSet NoName { Animation { {ChildB} AnimationKey { 2; 1; 0; 3; 1,2,3;;; } } }
)";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(MeshResource, LoadDataBuildsTreeBoxesAndLookups) {
  Loaded r = LoadBytes(kTwoRoots);
  ASSERT_TRUE(r.ok) << r.error;
  TG2Mesh mesh;
  ASSERT_EQ(mesh.LoadData(r.data, nullptr), grOk);
  ASSERT_EQ(mesh.NodeCount(), 4u);
  EXPECT_EQ(mesh.Rig()->Nodes[0].SlaveID, std::vector<int32_t>{1});
  EXPECT_EQ(mesh.Rig()->Nodes[2].SlaveID, std::vector<int32_t>{3});
  EXPECT_EQ(mesh.NodeIndex("ChildB"), 3);
  // Names inside a mesh match by exact case, unlike the manager's FindMesh below, which finds
  // "Hero" as "HERO".
  EXPECT_EQ(mesh.NodeIndex("childb"), -1);
  // A geom goes by the name of the frame that directly holds it, so its parent RootA finds
  // nothing.
  EXPECT_EQ(mesh.GeomIndex("ChildA"), 0);
  EXPECT_EQ(mesh.GeomIndex("RootA"), -1);
  EXPECT_EQ(mesh.AnimIndex("NoName"), 0);
  EXPECT_EQ(mesh.AnimIndex("noname"), -1);
  ASSERT_EQ(mesh.MaterialCount(), 1u);
  EXPECT_EQ(mesh.Materials()[0].Name, "Default");
  // The geom sits under RootA, moved 10 along x.
  EXPECT_EQ(mesh.BBox().Min, TG2Vec3(10, 0, 0));
  // The triangle spans 0 to 1 in x and y, so the shift gives x from 10 to 11.
  EXPECT_EQ(mesh.BBox().Max, TG2Vec3(11, 1, 0));
  auto inst = mesh.InstanceCreate();
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->Rig(), mesh.Rig().get());
}

TEST(MeshResource, ManagerMakesMeshesThroughTheRegistry) {
  CapturedLog log("registry");
  TG2MeshLoaderRegistry loaders;
  loaders.Register(TG2MeshLoaderX::Class(), log.Log());
  ASSERT_EQ(log.LinesWith("[==Globals===] - Mesh Loader Registered (DirectX Mesh Loader)").size(), 1u);

  // Declared after loaders so that it is destroyed first, while the registry it points to still
  // exists.
  TG2MeshMgr mgr;
  mgr.SetLoaders(&loaders);
  auto good = Bytes(kTwoRoots);
  TG2Mesh* a = mgr.CreateMeshFromBuffer("Hero", good.data(), good.size());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(mgr.FindMesh("HERO"), a);
  EXPECT_EQ(a->GeomCount(), 1u);
  // No loader takes it: nothing made.
  auto png = Bytes("\x89PNG\r\n\x1a\n....");
  EXPECT_EQ(mgr.CreateMeshFromBuffer("Picture", png.data(), png.size()), nullptr);
  // A damaged ".x" still gives a (empty) mesh, as the game only checks for null.
  auto bad = Bytes("xof 0303txt 0032 Frame A { Mesh { 99999999; } }");
  TG2Mesh* b = mgr.CreateMeshFromBuffer("Broken", bad.data(), bad.size());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->NodeCount(), 0u);
  EXPECT_EQ(b->GeomCount(), 0u);
  // "Hero" and "Broken" count; the refused "Picture" leaves no entry.
  EXPECT_EQ(mgr.Count(), 2u);
  mgr.FreeMeshes();
}

}  // namespace
