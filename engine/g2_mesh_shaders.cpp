#include "engine/g2_mesh_shaders.h"

#include "engine/g2_mesh_geometry.h"

namespace g2meshshaders {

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

const char* Sm3Fragment() {
  // Everything in view space. Point and spot lights fade out smoothly towards their range
  // (range squared is what arrives); spots blend from the inner to the outer cone.
  return R"(
in vec3 vPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec2 vTexCoord;
out vec4 fragColor;

// One block for every light of the pass: uploaded once per light set, not per draw.
layout(std140) uniform SceneLights {
  vec4 LightAmbient;
  ivec4 LightCounts;  // directional, point, spot
  vec4 LightDirDirectional[8];
  vec4 LightColorDirectional[8];
  vec4 LightPosPoint[32];  // view space; w: range squared
  vec4 LightColorPoint[32];
  vec4 LightPosSpot[8];
  vec4 LightDirSpot[8];
  vec4 LightColorSpot[8];
  vec4 LightRangeSpot[8];
};

uniform sampler2D TexDiffuse;
uniform sampler2D TexSpecular;
uniform sampler2D TexNormals;
uniform int HasDiffuse;
uniform int HasSpecular;
uniform int HasNormals;

const float kShininess = 24.0;

float rangeFade(float d2, float range2) {
  if (range2 <= 0.0) return 0.0;
  float f = clamp(1.0 - d2 / range2, 0.0, 1.0);
  return f * f;
}

void addLight(vec3 N, vec3 V, vec3 L, vec3 color, float k, inout vec3 diff, inout vec3 shine) {
  float ndl = max(dot(N, L), 0.0);
  if (ndl <= 0.0 || k <= 0.0) return;
  diff += color * ndl * k;
  shine += color * pow(max(dot(N, normalize(L + V)), 0.0), kShininess) * k;
}

void main() {
  vec4 base = HasDiffuse != 0 ? texture(TexDiffuse, vTexCoord) : vec4(1.0);
  vec3 N = normalize(vNormal);
  if (HasNormals != 0) {
    vec3 m = texture(TexNormals, vTexCoord).xyz * 2.0 - 1.0;
    vec3 T = normalize(vTangent), B = normalize(vBinormal);
    vec3 bumped = m.x * T + m.y * B + m.z * N;
    if (dot(bumped, bumped) > 1e-8) N = normalize(bumped);
  }
  vec3 V = normalize(-vPos);
  vec3 diff = LightAmbient.rgb;
  vec3 shine = vec3(0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= LightCounts.x) break;
    addLight(N, V, normalize(LightDirDirectional[i].xyz), LightColorDirectional[i].rgb, 1.0, diff, shine);
  }
  for (int i = 0; i < 32; ++i) {
    if (i >= LightCounts.y) break;
    vec3 toL = LightPosPoint[i].xyz - vPos;
    float d2 = dot(toL, toL);
    float k = rangeFade(d2, LightPosPoint[i].w);
    if (k <= 0.0) continue;
    addLight(N, V, toL * inversesqrt(max(d2, 1e-8)), LightColorPoint[i].rgb, k, diff, shine);
  }
  for (int i = 0; i < 8; ++i) {
    if (i >= LightCounts.z) break;
    vec3 toL = LightPosSpot[i].xyz - vPos;
    float d2 = dot(toL, toL);
    vec3 L = toL * inversesqrt(max(d2, 1e-8));
    vec4 r = LightRangeSpot[i];  // attenuation 0 squared, range squared, cos inner/2, cos outer/2
    float cosA = dot(-L, normalize(LightDirSpot[i].xyz));
    float cone = smoothstep(r.w, max(r.z, r.w + 1e-4), cosA);
    // The lamp keeps the old device's curve, 1 / (a0 + d / range): more than full strength
    // close by, 1 at the edge of its range, so the hero's surroundings read clearly in the
    // dark tombs. Capped near the light and faded over the last fifth of the range instead
    // of ending in a hard ring.
    float range = sqrt(r.y), d = sqrt(d2);
    float curve = min(1.0 / max(sqrt(r.x) + d / max(range, 1e-4), 1e-3), 2.5);
    float k = curve * cone * clamp((range - d) / max(0.2 * range, 1e-4), 0.0, 1.0);
    addLight(N, V, L, LightColorSpot[i].rgb, k, diff, shine);
  }
  vec3 mask = HasSpecular != 0 ? texture(TexSpecular, vTexCoord).rgb : vec3(0.0);
  vec3 color = base.rgb * diff + shine * mask;
  g2_AlphaTest(base.a);
  fragColor = vec4(color, base.a);
}
)";
}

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

std::vector<std::pair<std::string, uint32_t>> Attribs() {
  using G = TG2MeshGeometry;
  return {{"aPosition", G::AttribPosition},       {"aTangent", G::AttribTangent},
          {"aBinormal", G::AttribBinormal},       {"aNormal", G::AttribNormal},
          {"aTexCoord", G::AttribTexCoord},       {"aBoneIndices", G::AttribBoneIndices},
          {"aBoneWeights", G::AttribBoneWeights}};
}

}  // namespace g2meshshaders
