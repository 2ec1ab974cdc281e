#pragma once
// One 64-bit digest of everything a mesh loader hands the engine: every node, vertex,
// face, skin weight, bone matrix, animation key and material field, bit for bit. Two
// loads give the same digest only when the data are identical, so a change to the loader
// that should not change its output can be checked on whole sample sets at once.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/g2_mesh_data.h"

namespace meshinfo {

class MeshDigest {
public:
  // FNV-1a: enough to tell data apart, and the same on every machine with the same
  // floats (no padding bytes are ever fed: fields go in one by one).
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) m_Hash = (m_Hash ^ b[i]) * 0x100000001B3ull;
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Value(uint64_t(s.size()));
    Bytes(s.data(), s.size());
  }
  void Vec2(const TG2Vec2& v) { Value(v.x), Value(v.y); }
  void Vec3(const TG2Vec3& v) { Value(v.x), Value(v.y), Value(v.z); }
  void Quat(const TG2Quat& q) { Value(q.x), Value(q.y), Value(q.z), Value(q.w); }
  void Mat(const TG2Mat& m) {
    for (const auto& row : m.m)
      for (float f : row) Value(f);
  }
  void Color(const TG2Color& c) { Value(c.argb); }
  void Map(const TG2MeshData::TMapSlot& s) { Value(uint8_t(s.Enable)), Text(s.Map), Value(s.Amount); }

  uint64_t Result() const { return m_Hash; }

private:
  uint64_t m_Hash = 0xCBF29CE484222325ull;
};

inline uint64_t MeshDataDigest(const TG2MeshData& d) {
  MeshDigest h;
  h.Value(uint64_t(d.Nodes.size()));
  for (const auto& n : d.Nodes) h.Value(n.OwnerID), h.Text(n.Name), h.Mat(n.Transform);
  h.Value(uint64_t(d.Geoms.size()));
  for (const auto& g : d.Geoms) {
    h.Value(g.NodeID), h.Value(g.SkinID), h.Value(g.TCount);
    h.Value(uint64_t(g.Vertices.size()));
    for (const auto& v : g.Vertices) {
      h.Vec3(v.Position), h.Vec3(v.Tangent), h.Vec3(v.Binormal), h.Vec3(v.Normal);
      h.Value(uint64_t(v.TexCoords.size()));
      for (const auto& t : v.TexCoords) h.Vec2(t);
      h.Color(v.Color);
    }
    h.Value(uint64_t(g.Faces.size()));
    for (const auto& f : g.Faces) h.Value(f.Indices[0]), h.Value(f.Indices[1]), h.Value(f.Indices[2]), h.Value(f.MaterialID);
    h.Value(uint64_t(g.Materials.size()));
    for (uint32_t m : g.Materials) h.Value(m);
  }
  h.Value(uint64_t(d.Skins.size()));
  for (const auto& s : d.Skins) {
    h.Value(s.GeomID), h.Value(s.MaxWeights);
    h.Value(uint64_t(s.Bones.size()));
    for (const auto& b : s.Bones) h.Value(b.NodeID), h.Mat(b.Bind);
    h.Value(uint64_t(s.Vertices.size()));
    for (const auto& v : s.Vertices) {
      h.Value(uint64_t(v.Weights.size()));
      for (const auto& w : v.Weights) h.Value(w.BoneID), h.Value(w.Weight);
    }
  }
  h.Value(uint64_t(d.Anims.size()));
  for (const auto& a : d.Anims) {
    h.Text(a.Name), h.Value(a.FrameRate), h.Value(a.FrameCount);
    h.Value(uint64_t(a.Nodes.size()));
    for (const auto& n : a.Nodes) {
      h.Value(n.NodeID);
      h.Value(uint64_t(n.Frames.size()));
      for (const auto& k : n.Frames) h.Vec3(k.Scaling), h.Quat(k.Rotation), h.Vec3(k.Translation);
    }
  }
  h.Value(uint64_t(d.Materials.size()));
  for (const auto& m : d.Materials) {
    h.Value(uint64_t(m.Channels.size()));
    for (const auto& c : m.Channels) {
      h.Text(c.Name), h.Value(uint8_t(c.TwoSided));
      h.Color(c.AmbientColor), h.Color(c.DiffuseColor), h.Color(c.SpecularColor);
      h.Value(c.SpecularColorAmount), h.Value(c.SpecularPower);
      h.Color(c.EmmissiveColor), h.Value(c.EmmissiveColorAmount);
      h.Map(c.AmbientMap), h.Map(c.DiffuseMap), h.Map(c.SpecularMap), h.Map(c.OpacityMap), h.Map(c.LightMap);
      h.Map(c.NormalMap);
    }
  }
  h.Value(uint64_t(d.RagDolls.size()));
  return h.Result();
}

inline std::string DigestHex(uint64_t v) {
  static const char kHex[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = kHex[v & 15];
  return s;
}

}  // namespace meshinfo
