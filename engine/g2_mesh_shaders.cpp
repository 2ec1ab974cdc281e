/*
 * Builds the GLSL source text for two ways of drawing a mesh, one lit per pixel and one lit per
 * vertex. Both vertex stages call g2_Skin from the shared skinning text, so that text has to stand
 * ahead of them in the program. The per-pixel pair is generated from a LitVariant: the lights are
 * written out as single calls, and the two stages must be built from the same variant because they
 * split the point lights between them. The per-vertex pair is fixed text steered by uniforms.
 * Stages are joined by matching variable names, and lighting is done in view space throughout.
 */
#include "engine/g2_mesh_shaders.h"

#include "engine/g2_mesh_geometry.h"

namespace g2meshshaders {

// The loop sums into p, n, t and b while the outputs still hold the bind pose, so each bone starts
// from the same vertex. Weights 0.75 and 0.25 on bones that take it to x = 4 and x = 8 give x = 5.
// Since w is reset to 1 afterwards, weights that do not add up to 1 shift the position. Indices
// arrive as floats, so 0.5 is added to round them, and the clamp keeps the read inside the 256
// matrices. Directions use mat3, which drops the translation, and leave here without being
// normalized.
const char* SkinnedVertexCommon() {
  // Engine matrices arrive as written (row vectors); GLSL reads them transposed, so the
  // engine's v x M is M * v here. Weights are used as stored, in the order the skin lists
  // them; MaxBoneWeights 0 marks a static geom.
  return R"(
in vec3 aPosition;
in vec3 aTangent;
in vec3 aBinormal;
in vec3 aNormal;
in vec2 aTexCoord;
in vec4 aBoneIndices;
in vec4 aBoneWeights;
layout(std140) uniform SkinPallete { mat4 Bones[256]; };
uniform int MaxBoneWeights;
uniform mat4 WV;
uniform mat4 WVP;

void g2_Skin(out vec4 pos, out vec3 nrm, out vec3 tan, out vec3 bin) {
  pos = vec4(aPosition, 1.0);
  nrm = aNormal;
  tan = aTangent;
  bin = aBinormal;
  if (MaxBoneWeights <= 0) return;
  vec4 p = vec4(0.0);
  vec3 n = vec3(0.0), t = vec3(0.0), b = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= MaxBoneWeights) break;
    float w = aBoneWeights[i];
    mat4 m = Bones[clamp(int(aBoneIndices[i] + 0.5), 0, 255)];
    p += w * (m * pos);
    n += w * (mat3(m) * nrm);
    t += w * (mat3(m) * tan);
    b += w * (mat3(m) * bin);
  }
  pos = vec4(p.xyz, 1.0);
  nrm = n;
  tan = t;
  bin = b;
}
)";
}

// Normal and tangent frame go out at whatever length skinning gave them; the pixel stage
// normalizes after interpolation, which would change the length anyway. The overload for a variant
// splices code in front of the gl_Position line, so that line must keep its two-space indent and
// stay after the writes to vPos and vNormal.
const char* Sm3Vertex() {
  return R"(
out vec3 vPos;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec2 vTexCoord;

void main() {
  vec4 p;
  vec3 n, t, b;
  g2_Skin(p, n, t, b);
  mat3 wv = mat3(WV);
  vPos = (WV * p).xyz;
  vNormal = wv * n;
  vTangent = wv * t;
  vBinormal = wv * b;
  vTexCoord = aTexCoord;
  gl_Position = g2_ToGL(WVP * p);
}
)";
}

namespace {

// The light block both stages read; the same declaration in each, as std140 lays it out.
const char* kSceneLightBlock = R"(
layout(std140) uniform SceneLights {
  vec4 LightAmbient;
  ivec4 LightCounts;  // directional, point, spot, tone lift 0..100
  vec4 LightDirDirectional[8];
  vec4 LightColorDirectional[8];
  vec4 LightPosPoint[32];  // view space; w: 1 / range squared
  vec4 LightColorPoint[32];
  vec4 LightPosSpot[8];
  vec4 LightDirSpot[8];
  vec4 LightColorSpot[8];
  vec4 LightCurveSpot[8];  // attenuation 0, 1 / range, range, 1 / fade length
  vec4 LightConeSpot[8];   // cos outer/2, 1 / (cos inner/2 - cos outer/2)
};
)";

}  // namespace

// Adds the far point lights to the plain vertex stage. With point = 12 and vertexpoint = 4, first
// is 8 and the vertex loop covers lights 8 to 11, while Sm3Fragment writes out 0 to 7.
std::string Sm3Vertex(const LitVariant& v) {
  const int first = v.point - v.vertexpoint;
  // A variant with no vertex lights, or with more of them than point lights, gets the plain stage.
  // Sm3Fragment applies the same test, so vVertexLight is either declared in both stages or in
  // neither.
  if (v.vertexpoint <= 0 || first < 0) return Sm3Vertex();
  std::string s = Sm3Vertex();
  std::string head = kSceneLightBlock;
  head += "out vec3 vVertexLight;\n";
  head += "#define VERTEX_FIRST " + std::to_string(first) + "\n";
  head += "#define VERTEX_LIGHTS " + std::to_string(v.vertexpoint) + "\n";
  // GLSL needs declarations before use, so the block, the output and the two macros go ahead of
  // main.
  s.insert(0, head);
  // The far lights' diffuse share, with the point lights' own falloff.
  const std::string light = R"(
  vec3 vn = normalize(vNormal);
  vVertexLight = vec3(0.0);
  for (int i = VERTEX_FIRST; i < VERTEX_FIRST + VERTEX_LIGHTS; ++i) {
    vec3 toL = LightPosPoint[i].xyz - vPos;
    float d2 = dot(toL, toL);
    float f = clamp(1.0 - d2 * LightPosPoint[i].w, 0.0, 1.0);
    float ndl = max(dot(vn, toL * inversesqrt(max(d2, 1e-8))), 0.0);
    vVertexLight += LightColorPoint[i].rgb * (ndl * f * f);
  }
  gl_Position)";
  // The inserted text ends in the same gl_Position prefix it replaces, so the rest of the
  // assignment follows on unbroken.
  const size_t at = s.rfind("\n  gl_Position");
  s.replace(at, std::string("\n  gl_Position").size(), light);
  return s;
}

std::string Sm3Fragment(const LitVariant& v) {
  // Everything in view space. Point and spot lights fade out smoothly towards their range;
  // spots blend from the inner to the outer cone. A light adds nothing to a face turned
  // away from it, highlight included.
  std::string s = R"(
in vec3 vPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec2 vTexCoord;
out vec4 fragColor;

// One block for every light of the pass: uploaded once per light set, not per draw.
SCENE_LIGHTS
#if VERTEX_LIT
in vec3 vVertexLight;
#endif

uniform sampler2D TexDiffuse;
uniform sampler2D TexSpecular;
uniform sampler2D TexNormals;

vec3 gN, gV, gDiff, gShine;

void addLight(vec3 L, vec3 color, float k) {
  float ndl = max(dot(gN, L), 0.0);
  gDiff += color * (ndl * k);
#if HAS_SPECULAR
  // Blinn-Phong with a shininess of 24, by squaring: the same curve as pow() without its
  // logarithm and exponential per light.
  vec3 h = L + gV;
  float s = max(dot(gN, h), 0.0) * inversesqrt(max(dot(h, h), 1e-8));
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  gShine += color * (s8 * s8 * s8 * (ndl > 0.0 ? k : 0.0));
#endif
}

void pointLight(vec4 pos, vec3 color) {
  vec3 toL = pos.xyz - vPos;
  float d2 = dot(toL, toL);
  float f = clamp(1.0 - d2 * pos.w, 0.0, 1.0);
  addLight(toL * inversesqrt(max(d2, 1e-8)), color, f * f);
}

void spotLight(vec4 pos, vec3 dir, vec3 color, vec4 c, vec4 cone) {
  vec3 toL = pos.xyz - vPos;
  float d2 = max(dot(toL, toL), 1e-8);
  float inv = inversesqrt(d2);
  vec3 L = toL * inv;
  float t = clamp((dot(-L, dir) - cone.x) * cone.y, 0.0, 1.0);
  // The lamp keeps the old device's curve, 1 / (a0 + d / range): more than full strength
  // close by, 1 at the edge of its range, so the hero's surroundings read clearly in the
  // dark tombs. Capped near the light and faded over the last fifth of the range instead
  // of ending in a hard ring.
  float d = d2 * inv;
  float curve = min(1.0 / max(c.x + d * c.y, 1e-3), 2.5);
  addLight(L, color, curve * t * t * (3.0 - 2.0 * t) * clamp((c.z - d) * c.w, 0.0, 1.0));
}

void main() {
#if HAS_DIFFUSE
  vec4 base = texture(TexDiffuse, vTexCoord);
#else
  vec4 base = vec4(1.0);
#endif
  gN = normalize(vNormal);
#if HAS_NORMALS
  vec3 m = texture(TexNormals, vTexCoord).xyz * 2.0 - 1.0;
  vec3 bumped = m.x * normalize(vTangent) + m.y * normalize(vBinormal) + m.z * gN;
  float b2 = dot(bumped, bumped);
  gN = b2 > 1e-8 ? bumped * inversesqrt(b2) : gN;
#endif
  gV = normalize(-vPos);
  gDiff = LightAmbient.rgb;
  gShine = vec3(0.0);
#if VERTEX_LIT
  gDiff += vVertexLight;
#endif
LIGHTS
#if HAS_SPECULAR
  vec3 color = base.rgb * gDiff + gShine * texture(TexSpecular, vTexCoord).rgb;
#else
  vec3 color = base.rgb * gDiff;
#endif
  // The tone lift: dark values rise steeply, white stays white, so dim passages read
  // without washing out what the torches light.
  float lift = float(LightCounts.w) * 0.06;
  color = color * (1.0 + lift) / (1.0 + lift * max(color, vec3(0.0)));
#if HAS_ALPHATEST
  g2_AlphaTest(base.a);
#endif
  fragColor = vec4(color, base.a);
}
)";
  std::string out;
  // Writes a 0 for a missing feature instead of leaving the name out, because the shader tests
  // these names with #if, not #ifdef.
  auto flag = [&out](const char* name, bool on) {
    out += "#define ";
    out += name;
    out += on ? " 1\n" : " 0\n";
  };
  flag("HAS_DIFFUSE", v.diffuse);
  flag("HAS_SPECULAR", v.specular);
  flag("HAS_NORMALS", v.normals);
  flag("HAS_ALPHATEST", v.alphatest);
  const int vertexLit = v.vertexpoint > 0 && v.vertexpoint <= v.point ? v.vertexpoint : 0;
  flag("VERTEX_LIT", vertexLit > 0);
  // 13 is the length of the marker with its line break. This has to come before the next search,
  // as the longer text moves everything behind it.
  s.replace(s.find("SCENE_LIGHTS\n"), 13, kSceneLightBlock);
  // Searching from the gShine reset in main finds the marker for the light calls and not similar
  // text further up.
  const size_t at = s.find("LIGHTS\n", s.find("gShine = vec3(0.0);"));
  out.append(s, 0, at);
  // Directional lights have no falloff, hence the constant strength of 1. The counts must stay
  // within the array sizes of the block, since these indices are constants in the shader.
  for (int i = 0; i < v.directional; ++i) {
    const std::string n = std::to_string(i);
    out += "  addLight(LightDirDirectional[" + n + "].xyz, LightColorDirectional[" + n + "].rgb, 1.0);\n";
  }
  // Stops short of the lights the vertex stage has already summed, otherwise they would count
  // twice.
  for (int i = 0; i < v.point - vertexLit; ++i) {
    const std::string n = std::to_string(i);
    out += "  pointLight(LightPosPoint[" + n + "], LightColorPoint[" + n + "].rgb);\n";
  }
  for (int i = 0; i < v.spot; ++i) {
    const std::string n = std::to_string(i);
    out += "  spotLight(LightPosSpot[" + n + "], LightDirSpot[" + n + "].xyz, LightColorSpot[" + n + "].rgb, LightCurveSpot[" +
           n + "], LightConeSpot[" + n + "]);\n";
  }
  // Skips the seven characters of the marker and its line break, then adds the rest of main.
  out.append(s, at + 7, std::string::npos);
  return out;
}

// Attenuation is capped at full strength: factors 1, 0.1, 0 give 1 / 2 at distance 10, and beyond
// the range the result is 0, which also removes that light's ambient share. Between the cones a
// spot ramps by a power: with cosines 0.9 and 0.7, falloff 1 and rho 0.8 it gives half. Kind 0
// sets L only to have a value, as its diffuse term is skipped. The sum is clamped before the
// texture multiplies it, and with lighting off the vertex is plain white.
const char* FixedVertex() {
  // The lighting of the device of old, per vertex: emissive + ambient state x material
  // ambient + per light (ambient x material ambient + diffuse x material diffuse x N.L)
  // x attenuation x spot factor. Light kinds as the light set numbers them.
  return R"(
uniform int g2_Lighting;
uniform vec4 g2_Ambient;
uniform vec4 g2_MatDiffuse;
uniform vec4 g2_MatAmbient;
uniform vec4 g2_MatEmissive;

uniform int FFLightCount;
uniform vec4 FFLightPos[8];      // view space; w: 1 directional, 2 point, 3 spot, 0 ambient only
uniform vec4 FFLightDir[8];      // view space, pointing away from the light
uniform vec4 FFLightDiffuse[8];
uniform vec4 FFLightAmbient[8];
uniform vec4 FFLightAtt[8];      // attenuation 0, 1, 2, range
uniform vec4 FFLightSpot[8];     // cos(theta / 2), cos(phi / 2), falloff

out vec4 vColor;
out vec2 vTexCoord;

float attenuation(float d, vec4 a) {
  if (d > a.w) return 0.0;
  float k = a.x + a.y * d + a.z * d * d;
  return k <= 1.0 ? 1.0 : 1.0 / k;
}

void main() {
  vec4 p;
  vec3 n, t, b;
  g2_Skin(p, n, t, b);
  vec3 vp = (WV * p).xyz;
  vec3 N = normalize(mat3(WV) * n);
  vTexCoord = aTexCoord;
  gl_Position = g2_ToGL(WVP * p);
  if (g2_Lighting == 0) {
    vColor = vec4(1.0);
    return;
  }
  vec3 c = g2_MatEmissive.rgb + g2_Ambient.rgb * g2_MatAmbient.rgb;
  for (int i = 0; i < 8; ++i) {
    if (i >= FFLightCount) break;
    int kind = int(FFLightPos[i].w + 0.5);
    vec3 L;
    float k = 1.0;
    if (kind == 1) {
      L = -normalize(FFLightDir[i].xyz);
    } else if (kind >= 2) {
      vec3 toL = FFLightPos[i].xyz - vp;
      float d = length(toL);
      L = toL / max(d, 1e-6);
      k = attenuation(d, FFLightAtt[i]);
      if (kind == 3) {
        vec3 s = FFLightSpot[i].xyz;
        float rho = dot(-L, normalize(FFLightDir[i].xyz));
        if (rho <= s.y) k = 0.0;
        else if (rho < s.x) k *= pow((rho - s.y) / max(s.x - s.y, 1e-6), max(s.z, 1e-3));
      }
    } else {
      L = N;
    }
    c += k * FFLightAmbient[i].rgb * g2_MatAmbient.rgb;
    if (kind != 0) c += k * FFLightDiffuse[i].rgb * g2_MatDiffuse.rgb * max(dot(N, L), 0.0);
  }
  vColor = vec4(clamp(c, 0.0, 1.0), g2_MatDiffuse.a);
}
)";
}

// Without a diffuse texture white stands in, so the vertex colour passes through. The alpha test
// sees texture alpha times material alpha, so a faded material can fail it even where the texture
// is opaque.
const char* FixedFragment() {
  return R"(
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
uniform sampler2D TexDiffuse;
uniform int HasDiffuse;

void main() {
  vec4 base = HasDiffuse != 0 ? texture(TexDiffuse, vTexCoord) : vec4(1.0);
  vec4 c = base * vColor;
  g2_AlphaTest(c.a);
  fragColor = c;
}
)";
}

// The names must match the inputs declared in SkinnedVertexCommon letter for letter, and the slots
// are those of TG2MeshGeometry. An attribute that is renamed or added has to change in both
// places, or shader and vertex buffer no longer agree on a slot.
std::vector<std::pair<std::string, uint32_t>> Attribs() {
  using G = TG2MeshGeometry;
  return {{"aPosition", G::AttribPosition},       {"aTangent", G::AttribTangent},
          {"aBinormal", G::AttribBinormal},       {"aNormal", G::AttribNormal},
          {"aTexCoord", G::AttribTexCoord},       {"aBoneIndices", G::AttribBoneIndices},
          {"aBoneWeights", G::AttribBoneWeights}};
}

}  // namespace g2meshshaders
