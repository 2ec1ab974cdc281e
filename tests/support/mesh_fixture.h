#pragma once
// A small figure of our own for the mesh tests: two stacked boxes skinned to a root bone
// and a top bone, plus a flat two-sided plate on the top bone, with one animation
// "NoName" of 30 frames that slides the figure from left to right by frame 15 and back.

#include <cmath>
#include <vector>

#include "engine/g2_mesh_data.h"

namespace meshfixture {

inline constexpr float kSlide = 1.2f;  // the root's x: -kSlide at frame 0, +kSlide at frame 15

inline void AddFace(TG2MeshData::TGeom& g, TG2Vec3 a, TG2Vec3 b, TG2Vec3 c, TG2Vec3 d, TG2Vec3 n) {
  // Front faces are clockwise as seen from outside (left-handed): (b - a) x (c - a) = n.
  const TG2Vec3 cr = G2Vec3Cross(b - a, c - a);
  if (G2Vec3Dot(cr, n) < 0) std::swap(b, d);
  const uint32_t base = g.VCount();
  const TG2Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const TG2Vec3 corners[4] = {a, b, c, d};
  const TG2Vec3 t = G2Vec3Normalize(b - a), bi = G2Vec3Cross(n, t);
  for (int i = 0; i < 4; ++i) {
    TG2MeshData::TVertex v;
    v.Position = corners[i];
    v.Normal = n;
    v.Tangent = t;
    v.Binormal = bi;
    v.TexCoords = {uv[i]};
    g.Vertices.push_back(v);
  }
  g.Faces.push_back({{base, base + 1, base + 2}, 0});
  g.Faces.push_back({{base, base + 2, base + 3}, 0});
}

inline void AddBox(TG2MeshData::TGeom& g, TG2Vec3 lo, TG2Vec3 hi) {
  auto P = [&](int x, int y, int z) { return TG2Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
  AddFace(g, P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0), {0, 0, -1});
  AddFace(g, P(1, 0, 1), P(1, 1, 1), P(0, 1, 1), P(0, 0, 1), {0, 0, 1});
  AddFace(g, P(0, 0, 1), P(0, 1, 1), P(0, 1, 0), P(0, 0, 0), {-1, 0, 0});
  AddFace(g, P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1), {1, 0, 0});
  AddFace(g, P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0), {0, 1, 0});
  AddFace(g, P(0, 0, 1), P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), {0, -1, 0});
}

// One box from `lo` to `hi` on a single node, one material, no animation.
inline TG2MeshData BoxData(TG2Vec3 lo, TG2Vec3 hi) {
  TG2MeshData d;
  d.Nodes.resize(1);
  d.Nodes[0].Name = "Root";
  TG2MeshData::TGeom g;
  g.NodeID = 0;
  g.TCount = 1;
  g.Materials = {0};
  AddBox(g, lo, hi);
  d.Geoms.push_back(g);
  d.Materials.resize(1);
  d.Materials[0].Channels.resize(1);
  d.Materials[0].Channels[0].Name = "Box";
  return d;
}

inline TG2MeshData MakeFigure() {
  TG2MeshData d;
  d.Nodes.resize(2);
  d.Nodes[0].Name = "Root";
  d.Nodes[1].Name = "Top";
  d.Nodes[1].OwnerID = 0;
  d.Nodes[1].Transform = G2MatTranslation(0, 1, 0);

  TG2MeshData::TGeom body;
  body.NodeID = 0;
  body.SkinID = 0;
  body.TCount = 1;
  body.Materials = {0};
  AddBox(body, {-0.5f, 0, -0.25f}, {0.5f, 1, 0.25f});
  const uint32_t lowerCount = body.VCount();
  AddBox(body, {-0.5f, 1, -0.25f}, {0.5f, 2, 0.25f});
  TG2MeshData::TSkin skin;
  skin.GeomID = 0;
  skin.MaxWeights = 1;
  skin.Bones = {{0, TG2Mat()}, {1, G2MatTranslation(0, -1, 0)}};
  skin.Vertices.resize(body.VCount());
  for (uint32_t v = 0; v < body.VCount(); ++v) skin.Vertices[v].Weights = {{v < lowerCount ? 0 : 1, 1.0f}};
  d.Geoms.push_back(body);
  d.Skins.push_back(skin);

  // A plate standing on the top bone (in the bone's own space), seen from its back by the
  // test camera.
  TG2MeshData::TGeom plate;
  plate.NodeID = 1;
  plate.TCount = 1;
  plate.Materials = {1};
  AddFace(plate, {-0.3f, 0.2f, -0.3f}, {-0.3f, 0.7f, -0.3f}, {0.3f, 0.7f, -0.3f}, {0.3f, 0.2f, -0.3f}, {0, 0, 1});
  d.Geoms.push_back(plate);

  d.Materials.resize(2);
  d.Materials[0].Channels.resize(1);
  d.Materials[0].Channels[0].Name = "Body";
  d.Materials[1].Channels.resize(1);
  d.Materials[1].Channels[0].Name = "Plate";
  d.Materials[1].Channels[0].TwoSided = true;

  TG2MeshData::TAnim anim;
  anim.Name = "NoName";
  anim.FrameCount = 30;
  TG2MeshData::TAnimNode root, top;
  root.NodeID = 0;
  top.NodeID = 1;
  for (uint32_t k = 0; k < 30; ++k) {
    const float s = k <= 15 ? k / 15.0f : (30 - k) / 15.0f;
    TG2MeshData::TAnimKey rk;
    rk.Translation = {-kSlide + 2 * kSlide * s, 0, 0};
    root.Frames.push_back(rk);
    TG2MeshData::TAnimKey tk;
    tk.Rotation = G2QuatRotationAxis({0, 0, 1}, -0.3f * s);  // the top leans into the slide
    tk.Translation = {0, 1, 0};
    top.Frames.push_back(tk);
  }
  anim.Nodes = {root, top};
  d.Anims.push_back(anim);
  return d;
}

}  // namespace meshfixture
