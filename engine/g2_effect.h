#pragma once
#include <string>
#include <unordered_map>

#include "engine/g2_core.h"
#include "engine/g2_math.h"
#include "platform/gpu_device.h"

// Sources of one effect: a GLSL 3.30 vertex and fragment stage, without #version. The
// vertex stage ends with `gl_Position = g2_ToGL(clip);`. The fragment stage may call
// `g2_AlphaTest(alpha)`, which discards what the remembered alpha test rejects.
struct TG2EffectSource {
  std::string vertex;
  std::string fragment;
  std::vector<std::pair<std::string, uint32_t>> attribs;
};

// A GLSL program compiled when it is created (at start-up, not on first use). A failure
// goes to "G2Log.txt" under "Shaders" with the compiler's words.
class TG2Effect {
public:
  TG2Effect() = default;
  ~TG2Effect();
  TG2Effect(const TG2Effect&) = delete;
  TG2Effect& operator=(const TG2Effect&) = delete;

  TG2Result Create(TG2Core* core, const std::string& name, const TG2EffectSource& source);
  void Release();
  // The device went first: the program is dropped without a call to it.
  void Forget() {
    m_Program = {};
    m_Core = nullptr;
    m_Device = nullptr;
    m_Uniforms.clear();
  }
  bool Valid() const { return bool(m_Program); }
  platform::GpuProgram Program() const { return m_Program; }
  const std::string& Name() const { return m_Name; }

  // Makes the program current and hands it the remembered fixed-function values.
  void Use();
  int Uniform(const char* name);
  void SetInt(const char* name, int v);
  void SetFloat(const char* name, float v);
  void SetVec2(const char* name, TG2Vec2 v);
  void SetVec4(const char* name, const TG2Vec4& v);
  // The engine's row-major matrix as it is; the shader writes M * v for v x M.
  void SetMatrix(const char* name, const TG2Mat& m);

  // The GLSL the fragment stage is given ahead of its own source.
  static const char* FragmentCommon();

private:
  TG2Core* m_Core = nullptr;
  platform::GpuDevice* m_Device = nullptr;
  platform::GpuProgram m_Program;
  std::string m_Name;
  std::unordered_map<std::string, int> m_Uniforms;
};
