#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_math.h"

// What a mesh loader produces and TG2Mesh::LoadData consumes: a plain record that knows
// nothing of files or of the GPU. Counts are the sizes of the arrays; the accessors keep
// the names the rest of the engine uses for them.
struct TG2MeshData {
  struct TNode {
    int32_t OwnerID = -1;  // parent node, -1 for a root
    std::string Name;
    TG2Mat Transform;  // relative to the parent
  };

  struct TVertex {
    TG2Vec3 Position, Tangent, Binormal, Normal;
    std::vector<TG2Vec2> TexCoords;  // TCount sets
    TG2Color Color{0xFFFFFFFFu};
  };

  struct TFace {
    uint32_t Indices[3] = {0, 0, 0};
    uint32_t MaterialID = 0;  // slot in the geom's Materials
  };

  struct TGeom {
    int32_t NodeID = -1;
    int32_t SkinID = -1;  // -1 when not skinned
    uint32_t TCount = 0;  // texture-coordinate sets per vertex
    std::vector<TVertex> Vertices;
    std::vector<TFace> Faces;
    std::vector<uint32_t> Materials;  // per slot: index into TG2MeshData::Materials
    uint32_t VCount() const { return uint32_t(Vertices.size()); }
    uint32_t FCount() const { return uint32_t(Faces.size()); }
    uint32_t MCount() const { return uint32_t(Materials.size()); }
  };

  struct TBone {
    int32_t NodeID = -1;
    TG2Mat Bind;  // mesh space to bone space at bind time
  };
  struct TWeight {
    int32_t BoneID = 0;  // index into the skin's Bones
    float Weight = 0;
  };
  struct TSkinVertex {
    std::vector<TWeight> Weights;
    uint32_t WeightCount() const { return uint32_t(Weights.size()); }
  };
  struct TSkin {
    int32_t GeomID = -1;
    uint32_t MaxWeights = 0;  // most weights on one vertex, uncapped
    std::vector<TBone> Bones;
    std::vector<TSkinVertex> Vertices;  // one per geom vertex
    uint32_t BoneCount() const { return uint32_t(Bones.size()); }
  };

  struct TAnimKey {
    TG2Vec3 Scaling{1, 1, 1};
    TG2Quat Rotation;
    TG2Vec3 Translation;
  };
  struct TAnimNode {
    int32_t NodeID = -1;
    std::vector<TAnimKey> Frames;  // FrameCount keys
  };
  struct TAnim {
    std::string Name;
    uint32_t FrameRate = 30;
    uint32_t FrameCount = 0;
    std::vector<TAnimNode> Nodes;
    uint32_t NodeCount() const { return uint32_t(Nodes.size()); }
  };

  struct TMapSlot {
    bool Enable = false;
    std::string Map;
    float Amount = 1;
  };
  struct TMaterialChannel {
    std::string Name;
    bool TwoSided = false;
    TG2Color AmbientColor{0xFF000000u}, DiffuseColor{0xFFFFFFFFu}, SpecularColor{0xFFFFFFFFu};
    float SpecularColorAmount = 0, SpecularPower = 0;
    TG2Color EmmissiveColor{0xFF000000u};
    float EmmissiveColorAmount = 0;
    TMapSlot AmbientMap, DiffuseMap, SpecularMap, OpacityMap, LightMap, NormalMap;
  };
  struct TMaterial {
    std::vector<TMaterialChannel> Channels;
    uint32_t ChannelCount() const { return uint32_t(Channels.size()); }
  };

  struct TRagdollDependant {
    int32_t NodeID = -1;
    TG2Mat Offset;
  };
  struct TRagdollObject {
    int32_t NodeID = -1;
    TG2Vec3 MinV, MaxV;
    TG2Mat Transform;
    std::vector<TRagdollDependant> Dependants;
  };
  struct TRagdoll {
    int32_t NodeID = -1;
    TRagdollObject Head, Neck, Pelvis;
    std::vector<TRagdollObject> BodyNodes, ArmRNodes, ArmLNodes, LegRNodes, LegLNodes;
  };

  std::vector<TNode> Nodes;
  std::vector<TGeom> Geoms;
  std::vector<TSkin> Skins;
  std::vector<TAnim> Anims;
  std::vector<TMaterial> Materials;
  std::vector<TRagdoll> RagDolls;

  uint32_t NodeCount() const { return uint32_t(Nodes.size()); }
  uint32_t GeomCount() const { return uint32_t(Geoms.size()); }
  uint32_t SkinCount() const { return uint32_t(Skins.size()); }
  uint32_t AnimCount() const { return uint32_t(Anims.size()); }
  uint32_t MaterialCount() const { return uint32_t(Materials.size()); }
  uint32_t RagDollCount() const { return uint32_t(RagDolls.size()); }

  void Clear() { *this = TG2MeshData(); }
};
