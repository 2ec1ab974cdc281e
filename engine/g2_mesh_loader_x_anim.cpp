// The second half of the ".x" loader: what happens once the file is parsed. Names are
// resolved to frames, key channels are merged into keys, and ExportMesh builds the mesh
// data with animations resampled at 30 frames per second.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/g2_mesh_loader_x.h"
#include "engine/g2_tangent_frame.h"

namespace {

const char* kSource = "LoaderX";

// Rotation keys are stored w, x, y, z. Exporters for the D3DX convention write the
// conjugate of the rotation the matching matrix key shows (checked against files that
// carry both the frame matrix and a rotation key of the same pose).
TG2Quat RotationKeyToQuat(const float* v) { return G2QuatNormalize(TG2Quat(-v[1], -v[2], -v[3], v[0])); }

struct TSrt {
  TG2Vec3 s{1, 1, 1};
  TG2Quat r;
  TG2Vec3 t;
};

// A channel's value at a frame: its keys interpolated, held at either end.
struct TChannelSample {
  std::vector<std::pair<uint32_t, const float*>> keys;  // sorted by frame
  bool Empty() const { return keys.empty(); }
  // Index of the key at `frame` or -1.
  int At(uint32_t frame) const {
    auto it = std::lower_bound(keys.begin(), keys.end(), frame,
                               [](const auto& k, uint32_t f) { return k.first < f; });
    return it != keys.end() && it->first == frame ? int(it - keys.begin()) : -1;
  }
  // The two keys around `frame` and the blend between them.
  void Around(uint32_t frame, const float*& a, const float*& b, float& t) const {
    auto it = std::lower_bound(keys.begin(), keys.end(), frame,
                               [](const auto& k, uint32_t f) { return k.first < f; });
    if (it == keys.begin()) {
      a = b = it->second;
      t = 0;
    } else if (it == keys.end()) {
      a = b = keys.back().second;
      t = 0;
    } else {
      auto prev = it - 1;
      a = prev->second;
      b = it->second;
      t = float(frame - prev->first) / float(it->first - prev->first);
    }
  }
};

}  // namespace

// Kept across the animations of one file, so merging keys allocates once, not per track.
struct TG2MeshLoaderX::TKeyScratch {
  TChannelSample sampled[4];
  std::vector<uint32_t> frames;
};

void TG2MeshLoaderX::ResolveReferences() {
  std::unordered_map<std::string, int32_t> frames;
  frames.reserve(m_XFrames.size());
  for (const auto& f : m_XFrames) frames.emplace(f.Name, f.Index);
  auto find = [&](const std::string& name) {
    auto it = frames.find(name);
    return it == frames.end() ? -1 : it->second;
  };

  // Skins: bones of frames that do not exist cannot be posed; drop them with their weights.
  std::vector<TXSkin> skins;
  for (auto& skin : m_XSkins) {
    TXMesh& mesh = m_XMeshes[size_t(skin.MeshID)];
    std::vector<TXSkinBone> kept;
    for (auto& bone : skin.Frames) {
      bone.FrameID = find(bone.FrameName);
      if (bone.FrameID < 0) {
        G2LogWrite(m_Log, "(W) Mesh (" + mesh.Name + "): bone frame \"" + bone.FrameName + "\" not found; dropped",
                   kSource);
        continue;
      }
      kept.push_back(std::move(bone));
    }
    if (kept.empty()) {
      mesh.XSkinID = -1;
      continue;
    }
    skin.Frames = std::move(kept);
    // Weights in the order the skin lists them, per file vertex, then copied onto every
    // vertex split from it; both lists are one array with offsets (counted first).
    std::vector<size_t> sourceStart(mesh.Vertices.size() + 1, 0);
    for (const auto& bone : skin.Frames)
      for (uint32_t v : bone.VertexIndices) ++sourceStart[v + 1];
    for (size_t v = 0; v < mesh.Vertices.size(); ++v) sourceStart[v + 1] += sourceStart[v];
    std::vector<TXSkinWeight> sourceWeights(sourceStart.back());
    {
      std::vector<size_t> fill(sourceStart.begin(), sourceStart.end() - 1);
      for (size_t b = 0; b < skin.Frames.size(); ++b) {
        const auto& bone = skin.Frames[b];
        for (size_t i = 0; i < bone.VertexIndices.size(); ++i)
          sourceWeights[fill[bone.VertexIndices[i]]++] = {int32_t(b), bone.Weights[i]};
      }
    }
    skin.VertexStart.resize(mesh.Vertices.size() + 1);
    skin.VertexStart[0] = 0;
    for (size_t v = 0; v < mesh.Vertices.size(); ++v) {
      uint32_t s = mesh.SourceVertex[v];
      skin.VertexStart[v + 1] = skin.VertexStart[v] + (sourceStart[s + 1] - sourceStart[s]);
    }
    skin.Weights.resize(skin.VertexStart.back());
    for (size_t v = 0; v < mesh.Vertices.size(); ++v) {
      uint32_t s = mesh.SourceVertex[v];
      std::copy(sourceWeights.begin() + sourceStart[s], sourceWeights.begin() + sourceStart[s + 1],
                skin.Weights.begin() + skin.VertexStart[v]);
    }
    mesh.XSkinID = int32_t(skins.size());
    skins.push_back(std::move(skin));
  }
  m_XSkins = std::move(skins);

  uint64_t samples = 0;
  TKeyScratch scratch;
  std::vector<TXAnimSet> sets;
  for (auto& set : m_XAnimSets) {
    std::vector<TXAnim> anims;
    for (auto& anim : set.XAnims) {
      anim.FrameID = find(anim.FrameName);
      if (anim.FrameID < 0) {
        G2LogWrite(m_Log, "(W) AnimationSet (" + set.Name + "): frame \"" + anim.FrameName + "\" not found; "
                   "its animation dropped", kSource);
        continue;
      }
      BuildKeys(anim, scratch);
      if (anim.Keys.empty()) continue;
      set.FrameCount = std::max(set.FrameCount, anim.FrameCount);
      anims.push_back(std::move(anim));
    }
    set.XAnims = std::move(anims);
    samples += uint64_t(std::max<uint32_t>(set.FrameCount, 1)) * set.XAnims.size();
    if (set.FrameCount > kMaxFramesPerSet || samples > kMaxSamplesPerFile) {
      G2LogWrite(m_Log, "(W) AnimationSet (" + set.Name + "): too long; dropped", kSource);
      samples -= uint64_t(std::max<uint32_t>(set.FrameCount, 1)) * set.XAnims.size();
      continue;
    }
    set.Index = int32_t(sets.size());
    sets.push_back(std::move(set));
  }
  m_XAnimSets = std::move(sets);
}

void TG2MeshLoaderX::BuildKeys(TXAnim& anim, TKeyScratch& scratch) {
  anim.Keys.clear();
  const TXChannel* channels[4] = {&anim.Scales, &anim.Rotations, &anim.Translations, &anim.Matrices};
  const size_t strides[4] = {3, 4, 3, 16};
  bool any = false;
  uint32_t first = UINT32_MAX;
  for (auto* c : channels)
    for (uint32_t t : c->Ticks) {
      first = std::min(first, t);
      any = true;
    }
  if (!any) return;

  // Ticks to frames at 30 per second, counted from the animation's first key. A frame past
  // the limit is held there; the set is then dropped as too long.
  auto toFrame = [&](uint32_t ticks) -> uint32_t {
    double f = std::floor(double(ticks - first) * 30.0 / double(m_TicksPerSecond) + 0.5);
    return f > double(kMaxFramesPerSet) ? kMaxFramesPerSet + 1 : uint32_t(f);
  };
  TChannelSample* sampled = scratch.sampled;
  std::vector<uint32_t>& frames = scratch.frames;
  frames.clear();
  for (int c = 0; c < 4; ++c) {
    auto& keys = sampled[c].keys;
    keys.clear();
    const TXChannel& ch = *channels[c];
    for (size_t k = 0; k < ch.Count(); ++k) {
      uint32_t f = toFrame(ch.Ticks[k]);
      keys.emplace_back(f, ch.Values.data() + k * strides[c]);
      frames.push_back(f);
    }
    // The first key given for a frame wins.
    if (!std::is_sorted(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; }))
      std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());

  // Parts the animation never gives come from the frame's own transform, so a track of
  // rotations alone does not pull its bone to the origin.
  TSrt rest;
  G2MatDecompose(m_XFrames[size_t(anim.FrameID)].Transform, rest.s, rest.r, rest.t);

  auto vec3 = [](const float* v) { return TG2Vec3(v[0], v[1], v[2]); };
  anim.Keys.reserve(frames.size());
  for (uint32_t f : frames) {
    TXAnimKey key;
    key.Time = f;
    int m = sampled[3].At(f);
    if (m >= 0) {
      TG2Mat matrix;
      const float* v = sampled[3].keys[size_t(m)].second;
      std::copy(v, v + 16, &matrix.m[0][0]);
      G2MatDecompose(matrix, key.KeyScale, key.KeyRotation, key.KeyTranslation);
      anim.Keys.push_back(key);
      continue;
    }
    const float *a, *b;
    float t;
    if (sampled[0].Empty()) {
      key.KeyScale = rest.s;
    } else {
      sampled[0].Around(f, a, b, t);
      key.KeyScale = G2Vec3Lerp(vec3(a), vec3(b), t);
    }
    if (sampled[1].Empty()) {
      key.KeyRotation = rest.r;
    } else {
      sampled[1].Around(f, a, b, t);
      key.KeyRotation = G2QuatNormalize(G2QuatSlerp(RotationKeyToQuat(a), RotationKeyToQuat(b), t));
    }
    if (sampled[2].Empty()) {
      key.KeyTranslation = rest.t;
    } else {
      sampled[2].Around(f, a, b, t);
      key.KeyTranslation = G2Vec3Lerp(vec3(a), vec3(b), t);
    }
    anim.Keys.push_back(key);
  }
  anim.FrameCount = anim.Keys.back().Time + 1;
  // The channels are merged; their memory serves what is built next.
  anim.Rotations = {};
  anim.Scales = {};
  anim.Translations = {};
  anim.Matrices = {};
}

bool TG2MeshLoaderX::SampleSet(const TXAnimSet& set, TG2MeshData::TAnim& out) const {
  out.Name = set.Name;
  out.FrameRate = 30;
  // An empty set still has one frame, so frame arithmetic modulo the count stays defined.
  out.FrameCount = std::max<uint32_t>(set.FrameCount, 1);
  out.Nodes.resize(set.XAnims.size());
  for (size_t a = 0; a < set.XAnims.size(); ++a) {
    const TXAnim& anim = set.XAnims[a];
    auto& node = out.Nodes[a];
    node.NodeID = anim.FrameID;
    // Every frame is written exactly once, straight into memory sized for all of them:
    // long sets are megabytes, and a default-filled pass first would touch them twice.
    node.Frames.reserve(out.FrameCount);
    SampleAnim(anim, out.FrameCount, node.Frames);
  }
  return true;
}

void TG2MeshLoaderX::SampleAnim(const TXAnim& anim, uint32_t frameCount,
                                std::vector<TG2MeshData::TAnimKey>& frames) {
  const TXAnimKey* keys = anim.Keys.data();
  const size_t keyCount = anim.Keys.size();
  if (keyCount == 0) {
    // Animations without keys are dropped when keys are built; should one get here, its
    // node still gets one frame per frame of the set.
    frames.resize(frameCount);
    return;
  }
  // Each part goes straight into the new element: a key assembled on the stack and copied
  // over stalls on every frame, and long sets have hundreds of thousands of them.
  auto hold = [&](const TXAnimKey& key, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      auto& o = frames.emplace_back();
      o.Scaling = key.KeyScale;
      o.Rotation = key.KeyRotation;
      o.Translation = key.KeyTranslation;
    }
  };
  // Up to the first key the first key holds; past the last the last.
  uint32_t f = std::min(frameCount, keys[0].Time + 1);
  hold(keys[0], f);
  for (size_t k = 1; k < keyCount && f < frameCount; ++k) {
    const TXAnimKey& p = keys[k - 1];
    const TXAnimKey& n = keys[k];
    if (n.Time <= p.Time) continue;  // keys are built in rising frame order; never here
    // Frames between two keys share the keys' slerp set-up; long sets sample thousands of
    // frames between a few dozen keys.
    float d = G2QuatDot(p.KeyRotation, n.KeyRotation);
    const float sign = d < 0 ? -1.0f : 1.0f;
    d = std::fabs(d);
    const bool linear = 1 - d <= 0.001f;
    float theta = 0, invSin = 0;
    if (!linear) {
      theta = std::acos(std::min(d, 1.0f));
      invSin = 1.0f / std::sin(theta);
    }
    const TG2Quat& qa = p.KeyRotation;
    const TG2Quat& qb = n.KeyRotation;
    const float span = float(n.Time - p.Time);
    const uint32_t last = std::min(n.Time, frameCount);  // the key's own frame is not blended
    for (; f < last; ++f) {
      float t = float(f - p.Time) / span;
      float wa = 1 - t, wb = t;
      if (!linear) {
        wa = std::sin(theta * (1 - t)) * invSin;
        wb = std::sin(theta * t) * invSin;
      }
      wb *= sign;
      TG2Quat q(wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y, wa * qa.z + wb * qb.z, wa * qa.w + wb * qb.w);
      if (linear) {
        // G2QuatNormalize, spelled out so the loop keeps it inline; same operations, same bits.
        float l = std::sqrt(G2QuatDot(q, q));
        if (!(l > 0)) {
          q = TG2Quat();
        } else {
          float inv = 1.0f / l;
          q = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
        }
      }
      auto& o = frames.emplace_back();
      o.Scaling = G2Vec3Lerp(p.KeyScale, n.KeyScale, t);
      o.Rotation = q;
      o.Translation = G2Vec3Lerp(p.KeyTranslation, n.KeyTranslation, t);
    }
    if (f < frameCount && f == n.Time) {
      hold(n, 1);
      ++f;
    }
  }
  if (f < frameCount) hold(keys[keyCount - 1], frameCount - f);
}

TG2Result TG2MeshLoaderX::ExportMesh(TG2MeshData& data) {
  data.Clear();
  if (!m_Loaded) return grFail;

  data.Nodes.resize(m_XFrames.size());
  for (size_t i = 0; i < m_XFrames.size(); ++i) {
    data.Nodes[i].OwnerID = m_XFrames[i].ParentID;
    data.Nodes[i].Name = m_XFrames[i].Name;
    data.Nodes[i].Transform = m_XFrames[i].Transform;
  }

  data.Geoms.resize(m_XMeshes.size());
  for (size_t g = 0; g < m_XMeshes.size(); ++g) {
    const TXMesh& mesh = m_XMeshes[g];
    auto& geom = data.Geoms[g];
    geom.NodeID = mesh.XFrameID;
    geom.SkinID = mesh.XSkinID;
    geom.TCount = mesh.HasTexCoords ? 1 : 0;
    geom.Vertices.reserve(mesh.Vertices.size());
    for (const auto& v : mesh.Vertices) {
      auto& out = geom.Vertices.emplace_back();
      out.Position = v.Position;
      out.Normal = v.Normal;
      if (mesh.HasTexCoords) out.TexCoords.assign(1, v.TexCoord);
    }
    geom.Faces.reserve(mesh.FCount());
    for (size_t f = 0; f < mesh.FCount(); ++f) {
      auto& face = geom.Faces.emplace_back();
      for (int k = 0; k < 3; ++k) face.Indices[k] = mesh.Indices[f * 3 + size_t(k)];
    }
    geom.Materials.assign(1, 0);
    G2ComputeTangentFrame(geom);
  }

  data.Skins.resize(m_XSkins.size());
  for (size_t s = 0; s < m_XSkins.size(); ++s) {
    const TXSkin& skin = m_XSkins[s];
    auto& out = data.Skins[s];
    out.GeomID = skin.MeshID;
    out.Bones.resize(skin.Frames.size());
    for (size_t b = 0; b < skin.Frames.size(); ++b) {
      out.Bones[b].NodeID = skin.Frames[b].FrameID;
      out.Bones[b].Bind = skin.Frames[b].Bind;
    }
    out.Vertices.resize(skin.VertexCount());
    for (size_t v = 0; v < skin.VertexCount(); ++v) {
      auto& weights = out.Vertices[v].Weights;
      size_t begin = skin.VertexStart[v], end = skin.VertexStart[v + 1];
      weights.reserve(end - begin);
      for (size_t i = begin; i < end; ++i) weights.push_back({skin.Weights[i].FrameID, skin.Weights[i].FrameWeight});
      out.MaxWeights = std::max(out.MaxWeights, uint32_t(weights.size()));
    }
  }

  data.Anims.resize(m_XAnimSets.size());
  for (size_t a = 0; a < m_XAnimSets.size(); ++a) SampleSet(m_XAnimSets[a], data.Anims[a]);

  TG2MeshData::TMaterial material;
  material.Channels.resize(1);
  material.Channels[0].Name = "Default";
  data.Materials.push_back(material);
  return grOk;
}
