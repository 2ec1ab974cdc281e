/*
 * Turns an XScene into the contents of a .x model file, as text or in binary form. Both forms emit
 * the header, the optional tick rate, the frame trees and then the animation sets in that same
 * order, so a change to one form needs its twin in the other. The frame list is flat: the writers
 * start at its roots, and each frame writes its matrix, its mesh and then its children by
 * recursion. Output gathers in one buffer object passed down by reference, while the scene is only
 * read.
 */
#include "tools/content/x_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace content {

// Returns the new frame's index, which later frames pass as their parent; -1 makes a root. The
// mesh stays empty until the caller fills it.
int XScene::AddFrame(const std::string& name, const Mat4& transform, int parent) {
  XFrame f;
  f.name = name;
  f.transform = transform;
  f.parent = parent;
  frames.push_back(std::move(f));
  return int(frames.size()) - 1;
}

// With duplicate names the earliest added frame wins; -1 means no match.
int XScene::FindFrame(const std::string& name) const {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].name == name) return int(i);
  return -1;
}

// NaN and infinity become 0, because the text form needs plain decimals. A tiny negative such as
// -0.0000001 rounds to "-0.000000" and loses its sign, so zeros always look the same.
std::string FormatXFloat(float v) {
  if (!std::isfinite(v)) v = 0;
  // The longest float fits exactly: a sign, 39 digits, the point, 6 decimals and the ending zero
  // byte make 48.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6f", double(v));
  if (std::strcmp(buf, "-0.000000") == 0) return "0.000000";
  return buf;
}

namespace {

// ---- text ----

class TextOut {
public:
  std::string s;
  void Line(int indent, const std::string& text) {
    s.append(size_t(indent) * 1, ' ');
    s += text;
    s += '\n';
  }
};

// Commas part the 16 values; the first closing ";" ends the array and the second ends the matrix
// around it.
std::string MatrixText(const Mat4& m) {
  std::string r;
  for (int i = 0; i < 16; ++i) {
    r += FormatXFloat(m.m[size_t(i)]);
    r += i == 15 ? ";;" : ",";
  }
  return r;
}

void WriteMeshText(TextOut& o, const std::string& name, const Mesh& mesh, int ind) {
  size_t nv = mesh.verts.size(), nf = mesh.tris.size();
  o.Line(ind, "Mesh " + name + " {");
  o.Line(ind + 1, std::to_string(nv) + ";");
  // Each number ends with ";" and the entry then adds "," or, when last, another ";". A last
  // vertex reads "1.000000;2.000000;3.000000;;".
  for (size_t i = 0; i < nv; ++i) {
    const Vec3& p = mesh.verts[i].p;
    o.Line(ind + 1, FormatXFloat(p.x) + ";" + FormatXFloat(p.y) + ";" + FormatXFloat(p.z) + ";" +
                        (i + 1 == nv ? ";" : ","));
  }
  // Called for the mesh and again for its normals: every vertex carries its own normal, so both
  // lists use the same indices.
  auto faces = [&](int in) {
    o.Line(in, std::to_string(nf) + ";");
    for (size_t i = 0; i < nf; ++i) {
      const auto& t = mesh.tris[i];
      o.Line(in, "3;" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + ";" +
                     (i + 1 == nf ? ";" : ","));
    }
  };
  faces(ind + 1);
  o.Line(ind + 1, "MeshNormals {");
  o.Line(ind + 2, std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i) {
    const Vec3& n = mesh.verts[i].n;
    o.Line(ind + 2, FormatXFloat(n.x) + ";" + FormatXFloat(n.y) + ";" + FormatXFloat(n.z) + ";" +
                        (i + 1 == nv ? ";" : ","));
  }
  faces(ind + 2);
  o.Line(ind + 1, "}");
  o.Line(ind + 1, "MeshTextureCoords {");
  o.Line(ind + 2, std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i)
    o.Line(ind + 2, FormatXFloat(mesh.verts[i].u) + ";" + FormatXFloat(mesh.verts[i].v) + ";" +
                        (i + 1 == nv ? ";" : ","));
  o.Line(ind + 1, "}");
  o.Line(ind, "}");
}

void WriteFrameText(TextOut& o, const XScene& sc, int idx, int ind) {
  const XFrame& f = sc.frames[size_t(idx)];
  o.Line(ind, "Frame " + f.name + " {");
  o.Line(ind + 1, "FrameTransformMatrix {");
  o.Line(ind + 2, MatrixText(f.transform));
  o.Line(ind + 1, "}");
  if (!f.mesh.tris.empty()) WriteMeshText(o, f.name + "Mesh", f.mesh, ind + 1);
  // Children are found by scanning the whole list for this parent index, so siblings keep their
  // list order.
  for (size_t c = 0; c < sc.frames.size(); ++c)
    if (sc.frames[c].parent == idx) WriteFrameText(o, sc, int(c), ind + 1);
  o.Line(ind, "}");
}

// ---- binary ----

enum Token : uint16_t {
  kName = 1, kString = 2, kInteger = 3, kIntegerList = 6, kFloatList = 7,
  kOBrace = 10, kCBrace = 11,
};

class BinOut {
public:
  std::vector<uint8_t> b;
  void U16(uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
  void U32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
  // Copies the bit pattern without rounding; with the low byte first, 1.0f becomes 00 00 80 3F.
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  // The length comes before the characters, and no zero byte ends them.
  void Name(const std::string& n) {
    U16(kName);
    U32(uint32_t(n.size()));
    b.insert(b.end(), n.begin(), n.end());
  }
  void Open() { U16(kOBrace); }
  void Close() { U16(kCBrace); }
  void Ints(const std::vector<uint32_t>& v) {
    U16(kIntegerList);
    U32(uint32_t(v.size()));
    for (uint32_t x : v) U32(x);
  }
  void Floats(const std::vector<float>& v) {
    U16(kFloatList);
    U32(uint32_t(v.size()));
    for (float x : v) F32(x);
  }
};

// One flat list: the triangle count, then a corner count of 3 and three indices for each. A single
// triangle 0, 1, 2 gives 1, 3, 0, 1, 2.
std::vector<uint32_t> FaceInts(const Mesh& mesh) {
  std::vector<uint32_t> v{uint32_t(mesh.tris.size())};
  for (const auto& t : mesh.tris) {
    v.push_back(3);
    v.insert(v.end(), t.begin(), t.end());
  }
  return v;
}

void WriteMeshBin(BinOut& o, const std::string& name, const Mesh& mesh) {
  uint32_t nv = uint32_t(mesh.verts.size());
  std::vector<float> pos, nrm, uv;
  for (const Vertex& v : mesh.verts) {
    pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
    nrm.insert(nrm.end(), {v.n.x, v.n.y, v.n.z});
    uv.insert(uv.end(), {v.u, v.v});
  }
  o.Name("Mesh");
  o.Name(name);
  o.Open();
  o.Ints({nv});
  o.Floats(pos);
  o.Ints(FaceInts(mesh));
  o.Name("MeshNormals");
  o.Open();
  o.Ints({nv});
  o.Floats(nrm);
  o.Ints(FaceInts(mesh));
  o.Close();
  o.Name("MeshTextureCoords");
  o.Open();
  o.Ints({nv});
  o.Floats(uv);
  o.Close();
  o.Close();
}

void WriteFrameBin(BinOut& o, const XScene& sc, int idx) {
  const XFrame& f = sc.frames[size_t(idx)];
  o.Name("Frame");
  o.Name(f.name);
  o.Open();
  o.Name("FrameTransformMatrix");
  o.Open();
  o.Floats(std::vector<float>(f.transform.m.begin(), f.transform.m.end()));
  o.Close();
  if (!f.mesh.tris.empty()) WriteMeshBin(o, f.name + "Mesh", f.mesh);
  for (size_t c = 0; c < sc.frames.size(); ++c)
    if (sc.frames[c].parent == idx) WriteFrameBin(o, sc, int(c));
  o.Close();
}

}  // namespace

std::string WriteXText(const XScene& sc) {
  TextOut o;
  o.s = "xof 0303txt 0032\n";
  if (sc.writeTicksPerSecond) {
    o.Line(0, "AnimTicksPerSecond {");
    o.Line(1, std::to_string(sc.ticksPerSecond) + ";");
    o.Line(0, "}");
  }
  // Only roots start here; a child is written inside its parent's braces.
  for (size_t i = 0; i < sc.frames.size(); ++i)
    if (sc.frames[i].parent < 0) WriteFrameText(o, sc, int(i), 0);
  for (const XAnimSet& set : sc.sets) {
    o.Line(0, "AnimationSet " + set.name + " {");
    for (const XAnimation& a : set.anims) {
      o.Line(1, "Animation {");
      o.Line(2, "{" + a.frameName + "}");
      o.Line(2, "AnimationKey {");
      o.Line(3, "4;");
      o.Line(3, std::to_string(a.keys.size()) + ";");
      // MatrixText already ends in ";;", so a last key at tick 0 reads "0;16;" plus the values and
      // ";;;".
      for (size_t k = 0; k < a.keys.size(); ++k)
        o.Line(3, std::to_string(a.keys[k].tick) + ";16;" + MatrixText(a.keys[k].matrix) +
                      (k + 1 == a.keys.size() ? ";" : ","));
      o.Line(2, "}");
      o.Line(1, "}");
    }
    o.Line(0, "}");
  }
  return o.s;
}

std::vector<uint8_t> WriteXBinary(const XScene& sc) {
  BinOut o;
  const char* header = "xof 0303bin 0032";
  // The count of 16 keeps the literal's ending zero byte out of the file.
  o.b.assign(header, header + 16);
  if (sc.writeTicksPerSecond) {
    o.Name("AnimTicksPerSecond");
    o.Open();
    o.Ints({sc.ticksPerSecond});
    o.Close();
  }
  for (size_t i = 0; i < sc.frames.size(); ++i)
    if (sc.frames[i].parent < 0) WriteFrameBin(o, sc, int(i));
  for (const XAnimSet& set : sc.sets) {
    o.Name("AnimationSet");
    o.Name(set.name);
    o.Open();
    for (const XAnimation& a : set.anims) {
      o.Name("Animation");
      o.Open();
      // A second brace pair with just a name inside refers to an existing frame, like "{name}" in
      // the text form.
      o.Open();
      o.Name(a.frameName);
      o.Close();
      o.Name("AnimationKey");
      o.Open();
      o.Ints({4, uint32_t(a.keys.size())});
      for (const XAnimKey& k : a.keys) {
        // Each key is an integer list holding its tick and the value count, followed by a float
        // list of those 16 values.
        o.Ints({k.tick, 16});
        o.Floats(std::vector<float>(k.matrix.m.begin(), k.matrix.m.end()));
      }
      o.Close();
      o.Close();
    }
    o.Close();
  }
  return o.b;
}

}  // namespace content
