#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/g2_math.h"
#include "engine/g2_mesh_loader.h"

class TG2XFileReader;

// The DirectX ".x" loader. LoadStream parses the file into the intermediate records below
// (frames, meshes with their skins, animation sets with their keys); ExportMesh turns them
// into TG2MeshData, resampling every animation at 30 frames per second.
//
// A file the parser rejects leaves every record empty and writes one "(E)" line naming the
// file and the reason. Damage the parser can work around is dropped with a "(W)" line:
// faces with out-of-range vertex indices, skin weights of vertices that do not exist,
// bones and animations of frames that do not exist.
class TG2MeshLoaderX : public TG2MeshLoader {
public:
  struct TXFrame {
    uint32_t xid = 0;  // order of the object in the file
    std::string Name;
    int32_t Index = 0;
    TG2Mat Transform;
    int32_t ParentID = -1;
    int32_t MeshID = -1;  // the first mesh of the frame
  };
  struct TXVertex {
    TG2Vec3 Position, Normal;
    TG2Vec2 TexCoord;
  };
  struct TXMesh {
    uint32_t xid = 0;
    std::string Name;
    int32_t Index = 0;
    int32_t XFrameID = -1;
    int32_t XSkinID = -1;
    bool HasTexCoords = false;
    std::vector<TXVertex> Vertices;
    std::vector<uint32_t> Indices;       // three per triangle, after fanning
    std::vector<uint32_t> SourceVertex;  // per vertex: the file's vertex it was split from
    uint32_t VCount() const { return uint32_t(Vertices.size()); }
    uint32_t FCount() const { return uint32_t(Indices.size() / 3); }
  };
  // A merged key: the parts of the node's transform at one frame.
  struct TXAnimKey {
    uint32_t Time = 0;  // in frames at 30 per second, after conversion
    TG2Vec3 KeyScale{1, 1, 1};
    TG2Quat KeyRotation;
    TG2Vec3 KeyTranslation;
  };
  // One key channel as the file gives it, before the channels are merged into keys:
  // Stride values per key (4 rotation, 3 scale or translation, 16 matrix).
  struct TXChannel {
    std::vector<uint32_t> Ticks;
    std::vector<float> Values;
    size_t Count() const { return Ticks.size(); }
  };
  struct TXAnim {
    std::string Name;
    std::string FrameName;  // the "{Frame}" reference
    int32_t FrameID = -1;
    uint32_t FrameCount = 0;
    std::vector<TXAnimKey> Keys;
    TXChannel Rotations, Scales, Translations, Matrices;  // released once merged into Keys
    uint32_t KeyCount() const { return uint32_t(Keys.size()); }
  };
  struct TXAnimSet {
    std::string Name;
    int32_t Index = 0;
    uint32_t FrameCount = 0;
    std::vector<TXAnim> XAnims;
    uint32_t KeyCount() const;
  };
  struct TXSkinBone {
    std::string FrameName;
    int32_t FrameID = -1;
    TG2Mat Bind;
    std::vector<uint32_t> VertexIndices;  // the file's vertex numbering
    std::vector<float> Weights;
  };
  struct TXSkinWeight {
    int32_t FrameID = 0;  // index into the skin's Frames (its bones)
    float FrameWeight = 0;
  };
  struct TXSkin {
    int32_t MeshID = -1;
    std::vector<TXSkinBone> Frames;
    // Per mesh vertex (after splitting) its weights are Weights[VertexStart[v]] up to
    // Weights[VertexStart[v + 1]]: one array for all, not one per vertex.
    std::vector<size_t> VertexStart;  // split vertices repeat their weights: may pass 2^32
    std::vector<TXSkinWeight> Weights;
    uint32_t FrameCount() const { return uint32_t(Frames.size()); }
    uint32_t VertexCount() const { return VertexStart.empty() ? 0 : uint32_t(VertexStart.size() - 1); }
  };

  // Key-frame limits: beyond them an animation set is dropped, so a handful of bytes
  // claiming hours of animation cannot exhaust memory.
  static constexpr uint32_t kMaxFramesPerSet = 30 * 60 * 30;  // half an hour
  static constexpr uint64_t kMaxSamplesPerFile = 8u << 20;

  explicit TG2MeshLoaderX(TG2Log* log) : TG2MeshLoader(log) {}

  static std::string GetDifinition() { return "DirectX Mesh Loader"; }
  // True when the data starts with "xof " in any case.
  static bool CanLoadStream(const uint8_t* data, size_t size);
  static TG2MeshLoaderClass Class();

  TG2Result LoadStream(const uint8_t* data, size_t size, const std::string& sourceName) override;
  TG2Result ExportMesh(TG2MeshData& data) override;

  bool Loaded() const { return m_Loaded; }
  const std::string& Error() const { return m_Error; }  // why the file was rejected

  uint32_t DataFrameCount() const { return uint32_t(m_XFrames.size()); }
  uint32_t DataMeshCount() const { return uint32_t(m_XMeshes.size()); }
  uint32_t DataAnimCount() const { return uint32_t(m_XAnimSets.size()); }
  uint32_t DataSkinCount() const { return uint32_t(m_XSkins.size()); }
  uint32_t DataTicksPerSeond() const { return m_TicksPerSecond; }

  const std::vector<TXFrame>& XFrames() const { return m_XFrames; }
  const std::vector<TXMesh>& XMeshes() const { return m_XMeshes; }
  const std::vector<TXAnimSet>& XAnimSets() const { return m_XAnimSets; }
  const std::vector<TXSkin>& XSkins() const { return m_XSkins; }

private:
  // Parsing (g2_mesh_loader_x.cpp).
  bool ReadFrame(TG2XFileReader& r, std::string_view name, int32_t parent);
  bool ReadMesh(TG2XFileReader& r, std::string_view name, int32_t frame);
  bool ReadMeshNormals(TG2XFileReader& r, std::vector<TG2Vec3>& normals, std::vector<uint32_t>& faceSizes,
                       std::vector<uint32_t>& indices);
  bool ReadSkinWeights(TG2XFileReader& r, uint32_t vertexCount, std::string_view meshName, TXSkinBone& bone);
  bool ReadAnimSet(TG2XFileReader& r, std::string_view name);
  bool ReadAnim(TG2XFileReader& r, std::string_view name, TXAnimSet& set);
  bool ReadAnimKey(TG2XFileReader& r, TXAnim& anim, std::string_view animName);
  bool FinishObject(TG2XFileReader& r);
  bool Ignore(TG2XFileReader& r, const char* where, std::string_view objectName, std::string_view templ);
  void Warn(const std::string& text);
  void Reset();

  // After parsing (g2_mesh_loader_x_anim.cpp): bone and animation references, key merging.
  struct TKeyScratch;
  void ResolveReferences();
  void BuildKeys(TXAnim& anim, TKeyScratch& scratch);
  bool SampleSet(const TXAnimSet& set, TG2MeshData::TAnim& out) const;
  static void SampleAnim(const TXAnim& anim, uint32_t frameCount, std::vector<TG2MeshData::TAnimKey>& frames);

  std::string m_Source;
  std::string m_Error;
  bool m_Loaded = false;
  uint32_t m_NextXid = 0;
  std::vector<TXFrame> m_XFrames;
  std::vector<TXMesh> m_XMeshes;
  std::vector<TXAnimSet> m_XAnimSets;
  std::vector<TXSkin> m_XSkins;
  uint32_t m_TicksPerSecond = 30;
};
