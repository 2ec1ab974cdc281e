#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_math.h"
#include "engine/g2_mesh_data.h"

// An axis-aligned box by its corners. Empty until something is added to it.
struct TG2AABox {
  TG2Vec3 Min{0, 0, 0}, Max{0, 0, 0};
  bool Empty = true;

  void Add(TG2Vec3 p);
  void Add(const TG2AABox& b);
  // The box around this box's eight corners after `m`.
  TG2AABox Transformed(const TG2Mat& m) const;
  TG2Vec3 Center() const { return (Min + Max) * 0.5f; }
  TG2Vec3 HalfExtents() const { return (Max - Min) * 0.5f; }
};

// What posing a mesh needs from it: the node tree, the geoms with their skins and boxes,
// and the animations. Built once per mesh and shared by its instances, so an instance
// carries only its own pose.
struct TG2MeshRig {
  struct Node {
    int32_t OwnerID = -1;
    std::string Name;
    TG2Mat Transform;
    std::vector<int32_t> SlaveID;  // children, ascending
  };
  struct Bone {
    int32_t NodeID = -1;
    TG2Mat Bind;
    TG2AABox BBox;    // the vertices it moves, in mesh space at bind time
    uint32_t VCount = 0;
  };
  struct Geom {
    int32_t NodeID = -1;
    bool Skinned = false;
    uint32_t MaxWeights = 0;  // capped at 4
    TG2AABox BBox;            // in the geom's own space
    std::vector<Bone> Bones;
    std::vector<uint32_t> Materials;  // slots: indices into the mesh's materials
    bool Visible = true;
  };
  struct Material {
    std::string Name;
    bool TwoSided = false;
  };

  std::vector<Node> Nodes;
  std::vector<Geom> Geoms;
  std::vector<Material> Materials;
  std::vector<TG2MeshData::TAnim> Anims;

  // Index of the first animation with exactly this name (case matters), or -1.
  int32_t AnimIndex(const std::string& name) const;

  // Node ids, skin ids and bone ids outside their tables are dropped rather than trusted,
  // so a damaged file cannot make posing read past an array.
  static TG2MeshRig FromData(const TG2MeshData& data);
};
