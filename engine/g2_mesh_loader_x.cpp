/*
 * Parses a ".x" file into the loader's records: frames, meshes, skins and animation sets.
 * LoadStream pulls items from a TG2XFileReader and hands each top-level object it knows to a Read
 * method, which consumes it through its End item; nested objects go down the same way, so the call
 * stack mirrors the file's nesting. A false return ends the parse, and LoadStream then clears the
 * records and logs the reason. Records refer to each other by index, because the member vectors
 * grow during the parse. Names of bones and animated frames stay text until ResolveReferences runs
 * at the end.
 */
#include "engine/g2_mesh_loader_x.h"

#include <cctype>
#include <cstring>

#include "engine/g2_xfile_reader.h"

namespace {

const char* kSource = "LoaderX";

// Hashes the raw bits of the three floats, the same bytes NormalKeyEq compares, so normals that
// compare equal also hash alike. Change the two together.
uint64_t NormalKey(const TG2Vec3& n) {
  uint32_t b[3];
  std::memcpy(b, &n, sizeof b);
  return (uint64_t(b[0]) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(b[1]) * 0xC2B2AE3D27D4EB4Full) ^ b[2];
}

// Compares bits, not float values: 0.0 and -0.0 count as different normals, while a NaN matches
// itself.
struct NormalKeyEq {
  bool operator()(const TG2Vec3& a, const TG2Vec3& b) const { return std::memcmp(&a, &b, sizeof a) == 0; }
};

}  // namespace

// Sums merged keys, which BuildKeys makes, so the result is 0 until ResolveReferences has run.
uint32_t TG2MeshLoaderX::TXAnimSet::KeyCount() const {
  uint32_t n = 0;
  for (const auto& a : XAnims) n += a.KeyCount();
  return n;
}

bool TG2MeshLoaderX::CanLoadStream(const uint8_t* data, size_t size) {
  if (!data || size < 4) return false;
  char head[4];
  // data[i] is unsigned, which keeps it in the range toupper is defined for; a negative char would
  // not be.
  for (int i = 0; i < 4; ++i) head[i] = char(std::toupper(data[i]));
  return std::memcmp(head, "XOF ", 4) == 0;
}

TG2MeshLoaderClass TG2MeshLoaderX::Class() {
  TG2MeshLoaderClass c;
  c.GetDifinition = &TG2MeshLoaderX::GetDifinition;
  c.CanLoadStream = &TG2MeshLoaderX::CanLoadStream;
  // Without captures the lambda converts to the plain function pointer that Create is.
  c.Create = [](TG2Log* log) -> std::unique_ptr<TG2MeshLoader> { return std::make_unique<TG2MeshLoaderX>(log); };
  return c;
}

void TG2MeshLoaderX::Warn(const std::string& text) { G2LogWrite(m_Log, "(W) " + text, kSource); }

// Leaves m_Source alone, because the failure path of LoadStream calls this and still names the
// source in its log line.
void TG2MeshLoaderX::Reset() {
  m_Error.clear();
  m_Loaded = false;
  m_NextXid = 0;
  m_XFrames.clear();
  m_XMeshes.clear();
  m_XAnimSets.clear();
  m_XSkins.clear();
  // BuildKeys converts ticks at 30 frames per second, so with this default one tick is one frame.
  m_TicksPerSecond = 30;
}

TG2Result TG2MeshLoaderX::LoadStream(const uint8_t* data, size_t size, const std::string& sourceName) {
  Reset();
  m_Source = sourceName;
  TG2XFileReader r;
  // When Open fails the loop is skipped and the error path below handles it like a parse failure.
  bool ok = r.Open(data, size);
  std::string_view templ, name;
  while (ok) {
    auto item = r.Next(templ, name);
    if (item == TG2XFileReader::TItem::Eof) break;
    if (item == TG2XFileReader::TItem::Error) {
      ok = false;
    } else if (item == TG2XFileReader::TItem::Object) {
      // Skipped objects are counted too, but not the objects nested inside them, which SkipObject
      // passes over whole.
      ++m_NextXid;
      if (templ == "Frame") {
        ok = ReadFrame(r, name, -1);
      } else if (templ == "Mesh") {
        // A mesh outside any frame gets a frame of its own at the origin, so every geom
        // has a node to place it.
        TXFrame f;
        f.xid = m_NextXid;
        f.Name.assign(name);
        f.Index = int32_t(m_XFrames.size());
        int32_t index = f.Index;
        m_XFrames.push_back(std::move(f));
        ok = ReadMesh(r, name, index);
      } else if (templ == "AnimationSet") {
        ok = ReadAnimSet(r, name);
      } else if (templ == "AnimTicksPerSecond") {
        uint32_t tps = 0;
        ok = r.ReadDword(tps) && FinishObject(r);
        // BuildKeys divides by this rate, so 0 must not be stored. At 4800 ticks per second, a key
        // 2400 ticks after the first lands on frame 15.
        if (ok && tps == 0)
          Warn("AnimTicksPerSecond of 0 ignored in \"" + m_Source + "\"");
        else if (ok)
          m_TicksPerSecond = tps;
      } else {
        // Header, top-level materials and the like carry nothing the engine uses.
        ok = r.SkipObject();
      }
    }
    // Top-level references name nothing we need.
  }
  if (!ok) {
    // The reason is copied out before Reset clears m_Error, then stored again. The fallback text
    // covers a read method that returned false with no error recorded in the reader.
    std::string reason = r.Failed() ? r.Error() : m_Error;
    if (reason.empty()) reason = "malformed file";
    Reset();
    m_Error = reason;
    G2LogWrite(m_Log, "(E) Can not load mesh \"" + m_Source + "\": " + reason, kSource);
    return grFail;
  }
  // Has to wait for the end of the file: a skin or animation may name a frame that comes later,
  // and the tick rate may also follow the keys it applies to.
  ResolveReferences();
  m_Loaded = true;
  return grOk;
}

// Called once the needed fields of an object are read. Passes over nested objects and references
// up to the End item; end of file or a reader error before that gives false.
bool TG2MeshLoaderX::FinishObject(TG2XFileReader& r) {
  std::string_view templ, name;
  for (;;) {
    switch (r.Next(templ, name)) {
      case TG2XFileReader::TItem::End:
        return true;
      case TG2XFileReader::TItem::Object:
        if (!r.SkipObject()) return false;
        break;
      case TG2XFileReader::TItem::Reference:
        break;
      default:
        return false;
    }
  }
}

// False means the object could not be skipped, not that the template is unknown, so callers treat
// it as a parse failure.
bool TG2MeshLoaderX::Ignore(TG2XFileReader& r, const char* where, std::string_view objectName,
                            std::string_view templ) {
  Warn(std::string("Template ignored in ") + where + " (" + std::string(objectName) + "): " + std::string(templ));
  return r.SkipObject();
}

// Appends the frame before reading its children, so a parent has a lower index than its children
// and they can store it as ParentID.
bool TG2MeshLoaderX::ReadFrame(TG2XFileReader& r, std::string_view name, int32_t parent) {
  int32_t index = int32_t(m_XFrames.size());
  {
    TXFrame f;
    f.xid = m_NextXid;
    f.Name.assign(name);
    f.Index = index;
    f.ParentID = parent;
    m_XFrames.push_back(std::move(f));
  }
  std::string_view templ, child;
  for (;;) {
    switch (r.Next(templ, child)) {
      case TG2XFileReader::TItem::End:
        return true;
      case TG2XFileReader::TItem::Reference:
        Warn("Template ignored in Frame (" + std::string(name) + "): {" + std::string(child) + "}");
        break;
      case TG2XFileReader::TItem::Object:
        ++m_NextXid;
        if (templ == "FrameTransformMatrix") {
          TG2Mat m;
          if (!r.ReadVec(&m.m[0][0], 16) || !FinishObject(r)) return false;
          // Looked up by index here because a nested ReadFrame appends to m_XFrames, which can
          // move its elements and would leave an earlier reference dangling.
          m_XFrames[size_t(index)].Transform = m;
        } else if (templ == "Frame") {
          if (!ReadFrame(r, child, index)) return false;
        } else if (templ == "Mesh") {
          if (!ReadMesh(r, child, index)) return false;
        } else if (!Ignore(r, "Frame", name, templ)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }
}

// Faces are read as their corner counts and one flat list of corner indices.
static bool ReadFaces(TG2XFileReader& r, uint32_t faceCount, std::vector<uint32_t>& sizes,
                      std::vector<uint32_t>& indices) {
  if (!r.CheckCount(faceCount, 1, "faces")) return false;
  sizes.resize(faceCount);
  indices.clear();
  indices.reserve(size_t(faceCount) * 3);
  // A quad 0 1 2 3 followed by a triangle 4 5 6 gives sizes {4, 3} and indices {0, 1, 2, 3, 4, 5,
  // 6}. A face starts at the sum of the sizes before it, so faces with fewer than three corners
  // are kept here too.
  for (uint32_t i = 0; i < faceCount; ++i) {
    uint32_t n;
    if (!r.ReadDword(n) || !r.CheckCount(n, 1, "face corners")) return false;
    sizes[i] = n;
    for (uint32_t k = 0; k < n; ++k) {
      uint32_t v;
      if (!r.ReadDword(v)) return false;
      indices.push_back(v);
    }
  }
  return true;
}

// Fills the same size and index layout as the position faces. The indices are not checked against
// the normal count here; ReadMesh does that before using them.
bool TG2MeshLoaderX::ReadMeshNormals(TG2XFileReader& r, std::vector<TG2Vec3>& normals,
                                     std::vector<uint32_t>& faceSizes, std::vector<uint32_t>& indices) {
  uint32_t n;
  if (!r.ReadDword(n) || !r.CheckCount(n, 3, "normals")) return false;
  normals.resize(n);
  for (auto& v : normals)
    if (!r.ReadVec(&v.x, 3)) return false;
  uint32_t faces;
  if (!r.ReadDword(faces) || !ReadFaces(r, faces, faceSizes, indices)) return false;
  return FinishObject(r);
}

bool TG2MeshLoaderX::ReadSkinWeights(TG2XFileReader& r, uint32_t vertexCount, std::string_view meshName,
                                     TXSkinBone& bone) {
  uint32_t n;
  if (!r.ReadString(bone.FrameName) || !r.ReadDword(n) || !r.CheckCount(n, 2, "skin weights")) return false;
  bone.VertexIndices.resize(n);
  bone.Weights.resize(n);
  // The file lists all indices first, then all weights; entry i of one belongs to entry i of the
  // other, and the filtering below keeps them paired.
  for (auto& v : bone.VertexIndices)
    if (!r.ReadDword(v)) return false;
  for (auto& w : bone.Weights)
    if (!r.ReadFloat(w)) return false;
  if (!r.ReadVec(&bone.Bind.m[0][0], 16) || !FinishObject(r)) return false;
  // Weights of vertices the mesh does not have would index past its vertex list.
  size_t kept = 0;
  // Compacts in place: kept is at most i, so no entry is overwritten before it is read. With 4
  // vertices, indices {1, 9, 3} become {1, 3} and one weight is reported as dropped.
  for (size_t i = 0; i < n; ++i) {
    if (bone.VertexIndices[i] >= vertexCount) continue;
    bone.VertexIndices[kept] = bone.VertexIndices[i];
    bone.Weights[kept] = bone.Weights[i];
    ++kept;
  }
  if (kept != n) {
    Warn("Mesh (" + std::string(meshName) + "): " + std::to_string(n - kept) + " weights of bone \"" + bone.FrameName +
         "\" name vertices that do not exist; dropped");
    bone.VertexIndices.resize(kept);
    bone.Weights.resize(kept);
  }
  return true;
}

// Collects everything into locals up to the End item, since normals, texture coordinates and skin
// weights are optional and taken in any order. Only then are vertices split and faces fanned. The
// mesh and its skin are appended last, so a failed read adds neither. `frame` must be a valid
// index into m_XFrames.
bool TG2MeshLoaderX::ReadMesh(TG2XFileReader& r, std::string_view name, int32_t frame) {
  uint32_t vertexCount, faceCount;
  std::vector<TG2Vec3> positions;
  std::vector<uint32_t> faceSizes, faceIndices;
  if (!r.ReadDword(vertexCount) || !r.CheckCount(vertexCount, 3, "vertices")) return false;
  positions.resize(vertexCount);
  for (auto& p : positions)
    if (!r.ReadVec(&p.x, 3)) return false;
  if (!r.ReadDword(faceCount) || !ReadFaces(r, faceCount, faceSizes, faceIndices)) return false;

  std::vector<TG2Vec3> normals;
  std::vector<uint32_t> normalFaceSizes, normalIndices;
  bool hasNormals = false;
  std::vector<TG2Vec2> uvs;
  bool hasUVs = false;
  std::vector<TXSkinBone> bones;

  std::string_view templ, child;
  for (bool done = false; !done;) {
    switch (r.Next(templ, child)) {
      case TG2XFileReader::TItem::End:
        done = true;
        break;
      case TG2XFileReader::TItem::Reference:
        Warn("Template ignored in Mesh (" + std::string(name) + "): {" + std::string(child) + "}");
        break;
      case TG2XFileReader::TItem::Object:
        ++m_NextXid;
        if (templ == "MeshNormals") {
          if (!ReadMeshNormals(r, normals, normalFaceSizes, normalIndices)) return false;
          hasNormals = true;
        } else if (templ == "MeshTextureCoords") {
          uint32_t n;
          if (!r.ReadDword(n) || !r.CheckCount(n, 2, "texture coordinates")) return false;
          uvs.resize(n);
          for (auto& t : uvs)
            if (!r.ReadVec(&t.x, 2)) return false;
          if (!FinishObject(r)) return false;
          hasUVs = true;
        } else if (templ == "SkinWeights") {
          TXSkinBone bone;
          if (!ReadSkinWeights(r, vertexCount, name, bone)) return false;
          bones.push_back(std::move(bone));
        } else if (!Ignore(r, "Mesh", name, templ)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }

  // Normals come with faces of their own; they only fit when every face matches.
  if (hasNormals) {
    // Equal size lists also mean corner lists of equal length, so one corner number serves both
    // faceIndices and normalIndices. The range check lets cornerVertex index without testing
    // again.
    bool fits = normalFaceSizes == faceSizes;
    for (size_t i = 0; fits && i < normalIndices.size(); ++i) fits = normalIndices[i] < normals.size();
    if (!fits) {
      Warn("Mesh (" + std::string(name) + "): normals do not match the faces; computed instead");
      hasNormals = false;
    }
  }
  // Equal normals under different numbers must not split a vertex: each normal maps to the
  // first one with the same bits.
  std::vector<uint32_t> canonical;
  if (hasNormals) {
    canonical.resize(normals.size());
    // The slot count is a power of two, so masking with slots - 1 wraps the index, and at least
    // twice the number of normals, so a probe is sure to meet a free slot and stop. 100 normals
    // get 256 slots.
    size_t slots = 16;
    while (slots < normals.size() * 2) slots *= 2;
    std::vector<uint32_t> table(slots, UINT32_MAX);
    for (uint32_t i = 0; i < normals.size(); ++i) {
      // Round floats such as 1.0 or 0.5 end in many zero bits, which the multiplications keep, so
      // the lowest bits of the hash tell little and are shifted out.
      size_t h = size_t(NormalKey(normals[i]) >> 17) & (slots - 1);
      while (table[h] != UINT32_MAX && !NormalKeyEq()(normals[table[h]], normals[i])) h = (h + 1) & (slots - 1);
      if (table[h] == UINT32_MAX) table[h] = i;
      canonical[i] = table[h];
    }
  }

  // A vertex takes the first normal one of its corners gives it; a corner with another
  // normal gets a copy of the vertex. First every corner is mapped to its vertex (in place
  // in faceIndices) and the copies are counted, so the vertex and index lists are
  // allocated once at their final sizes.
  std::vector<uint32_t> vertexNormal(hasNormals ? vertexCount : 0, UINT32_MAX);
  // Head of a linked list per vertex: the index in splits of its first copy, UINT32_MAX when it
  // has none.
  std::vector<uint32_t> firstSplit(hasNormals ? vertexCount : 0, UINT32_MAX);
  struct TSplit {
    uint32_t source, normal, next;  // next copy of the same source vertex
  };
  std::vector<TSplit> splits;
  // Copies are numbered after the file's vertices. With 8 vertices, vertex 5 first seen with
  // normal 2 stays 5; a corner giving it normal 7 adds splits[0] and becomes vertex 8; a later
  // corner with normal 7 finds that copy and is 8 again.
  auto cornerVertex = [&](uint32_t p, size_t corner) -> uint32_t {
    if (!hasNormals) return p;
    uint32_t n = canonical[normalIndices[corner]];
    if (vertexNormal[p] == UINT32_MAX) vertexNormal[p] = n;
    if (vertexNormal[p] == n) return p;
    uint32_t* link = &firstSplit[p];
    while (*link != UINT32_MAX) {
      if (splits[*link].normal == n) return vertexCount + *link;
      link = &splits[*link].next;
    }
    // link may point into splits itself, which push_back can move: keep the index.
    const uint32_t added = uint32_t(splits.size());
    *link = added;
    splits.push_back({p, n, UINT32_MAX});
    return vertexCount + added;
  };
  size_t dropped = 0, corner = 0, triangles = 0;
  std::vector<uint8_t> droppedFace;  // only when some face is
  for (uint32_t f = 0; f < faceCount; ++f) {
    uint32_t n = faceSizes[f];
    uint32_t* idx = faceIndices.data() + corner;
    bool valid = true;
    // The whole face is tested before any corner is mapped, so a dropped face neither picks a
    // vertex's normal nor creates copies.
    for (uint32_t k = 0; k < n; ++k) valid = valid && idx[k] < vertexCount;
    if (!valid) {
      if (droppedFace.empty()) droppedFace.resize(faceCount);
      // The flag is needed because the later pass cannot repeat the test: by then a mapped corner
      // may properly have a number of vertexCount or more.
      droppedFace[f] = 1;
      ++dropped;
    } else if (n >= 3) {
      for (uint32_t k = 0; k < n; ++k) idx[k] = cornerVertex(idx[k], corner + k);
      // A fan over n corners has n - 2 triangles, 2 for a quad. The test for n >= 3 also keeps the
      // unsigned subtraction from wrapping.
      triangles += n - 2;
    }
    // Advances past dropped and degenerate faces too, or the corners of later faces would be
    // paired with the wrong normals.
    corner += n;
  }
  if (dropped)
    Warn("Mesh (" + std::string(name) + "): " + std::to_string(dropped) +
         " faces with vertex indices out of range dropped");

  TXMesh mesh;
  mesh.xid = m_NextXid;
  mesh.Name.assign(name);
  mesh.Index = int32_t(m_XMeshes.size());
  mesh.XFrameID = frame;
  mesh.HasTexCoords = hasUVs;
  size_t total = size_t(vertexCount) + splits.size();
  mesh.Vertices.resize(total);
  mesh.SourceVertex.resize(total);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    TXVertex& v = mesh.Vertices[i];
    v.Position = positions[i];
    // Texture coordinates may be fewer than the vertices; the rest keep the default. Surplus ones
    // are not used.
    if (i < uvs.size()) v.TexCoord = uvs[i];
    if (hasNormals && vertexNormal[i] != UINT32_MAX) v.Normal = normals[vertexNormal[i]];
    mesh.SourceVertex[i] = i;
  }
  for (size_t s = 0; s < splits.size(); ++s) {
    TXVertex& v = mesh.Vertices[vertexCount + s];
    // Runs after the file's vertices are filled, so the copy takes over position and texture
    // coordinate and differs only in its normal.
    v = mesh.Vertices[splits[s].source];
    v.Normal = normals[splits[s].normal];
    // ResolveReferences uses this to give the copy the skin weights of the vertex it came from.
    mesh.SourceVertex[vertexCount + s] = splits[s].source;
  }
  mesh.Indices.reserve(triangles * 3);
  corner = 0;
  for (uint32_t f = 0; f < faceCount; ++f) {
    uint32_t n = faceSizes[f];
    const uint32_t* idx = faceIndices.data() + corner;
    if (droppedFace.empty() || !droppedFace[f]) {
      // Fans around the first corner, keeping the winding: 0 1 2 3 gives 0 1 2 and 0 2 3. Faces of
      // fewer than three corners add nothing.
      for (uint32_t k = 2; k < n; ++k) {
        mesh.Indices.push_back(idx[0]);
        mesh.Indices.push_back(idx[k - 1]);
        mesh.Indices.push_back(idx[k]);
      }
    }
    corner += n;
  }
  if (!hasNormals) {
    // Area-weighted face normals; clockwise faces are front faces.
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
      TXVertex& a = mesh.Vertices[mesh.Indices[i]];
      TXVertex& b = mesh.Vertices[mesh.Indices[i + 1]];
      TXVertex& c = mesh.Vertices[mesh.Indices[i + 2]];
      // The cross product is twice as long as the triangle's area, so summing it unnormalized
      // gives larger faces more weight. No vertex was split in this case, so all faces sharing one
      // are smoothed together.
      TG2Vec3 n = G2Vec3Cross(b.Position - a.Position, c.Position - a.Position);
      a.Normal += n;
      b.Normal += n;
      c.Normal += n;
    }
    for (auto& v : mesh.Vertices) v.Normal = G2Vec3Normalize(v.Normal);
  }

  if (!bones.empty()) {
    TXSkin skin;
    skin.MeshID = mesh.Index;
    skin.Frames = std::move(bones);
    // Provisional: ResolveReferences renumbers the skins, and sets this to -1 if none of the bones
    // name an existing frame.
    mesh.XSkinID = int32_t(m_XSkins.size());
    m_XSkins.push_back(std::move(skin));
  }
  // A frame records only its first mesh; further ones are still tied to it through their own
  // XFrameID, which ExportMesh reads.
  if (m_XFrames[size_t(frame)].MeshID < 0) m_XFrames[size_t(frame)].MeshID = mesh.Index;
  m_XMeshes.push_back(std::move(mesh));
  return true;
}

// The set is built locally and appended at its End item, so a failed read adds no partial set. Its
// FrameCount stays 0 until the keys are merged.
bool TG2MeshLoaderX::ReadAnimSet(TG2XFileReader& r, std::string_view name) {
  TXAnimSet set;
  set.Name.assign(name);
  set.Index = int32_t(m_XAnimSets.size());
  std::string_view templ, child;
  for (;;) {
    switch (r.Next(templ, child)) {
      case TG2XFileReader::TItem::End:
        m_XAnimSets.push_back(std::move(set));
        return true;
      case TG2XFileReader::TItem::Reference:
        Warn("Template ignored in AnimationSet (" + std::string(name) + "): {" + std::string(child) + "}");
        break;
      case TG2XFileReader::TItem::Object:
        ++m_NextXid;
        if (templ == "Animation") {
          if (!ReadAnim(r, child, set)) return false;
        } else if (!Ignore(r, "AnimationSet", name, templ)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }
}

bool TG2MeshLoaderX::ReadAnim(TG2XFileReader& r, std::string_view name, TXAnimSet& set) {
  TXAnim anim;
  anim.Name.assign(name);
  std::string_view templ, child;
  for (;;) {
    switch (r.Next(templ, child)) {
      case TG2XFileReader::TItem::End:
        set.XAnims.push_back(std::move(anim));
        return true;
      case TG2XFileReader::TItem::Reference:
        // The first reference names the animated frame; further ones are passed over without a
        // warning.
        if (anim.FrameName.empty()) anim.FrameName.assign(child);
        break;
      case TG2XFileReader::TItem::Object:
        ++m_NextXid;
        if (templ == "AnimationKey") {
          if (!ReadAnimKey(r, anim, name)) return false;
        } else if (!Ignore(r, "Animation", name, templ)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }
}

bool TG2MeshLoaderX::ReadAnimKey(TG2XFileReader& r, TXAnim& anim, std::string_view animName) {
  uint32_t type, count;
  if (!r.ReadDword(type) || !r.ReadDword(count) || !r.CheckCount(count, 2, "animation keys")) return false;
  TXChannel* channel = nullptr;
  uint32_t need = 0;
  switch (type) {
    case 0: channel = &anim.Rotations; need = 4; break;
    case 1: channel = &anim.Scales; need = 3; break;
    case 2: channel = &anim.Translations; need = 3; break;
    // Both types go into the one matrix channel.
    case 3:
    case 4: channel = &anim.Matrices; need = 16; break;
    default:
      Warn("Animation (" + std::string(animName) + "): key type " + std::to_string(type) + " ignored");
      return FinishObject(r);
  }
  // Sized once for the count the file gives; the count was checked against the bytes left.
  channel->Ticks.reserve(channel->Ticks.size() + count);
  // Adds to what is there, since an animation may hold several key objects of one type. BuildKeys
  // sorts them by frame, and for equal frames the one read first wins.
  channel->Values.reserve(channel->Values.size() + size_t(count) * need);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t ticks, values;
    if (!r.ReadDword(ticks) || !r.ReadDword(values)) return false;
    // BuildKeys finds key k at k times the stride, so one key of another length would shift all
    // that follow. With 3 values per key, key 2 starts at Values[6].
    if (values != need)
      return r.Fail("animation key of type " + std::to_string(type) + " with " + std::to_string(values) +
                    " values");
    size_t at = channel->Values.size();
    channel->Values.resize(at + need);
    if (!r.ReadVec(channel->Values.data() + at, int(need))) return false;
    channel->Ticks.push_back(ticks);
  }
  return FinishObject(r);
}
