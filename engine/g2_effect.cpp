/*
 * Compiles a vertex and fragment pair into a GPU program, makes it current and feeds its uniforms.
 * Create puts the shared alpha-test GLSL ahead of the fragment source and keeps the program
 * handle; while there is none, Use and the setters do nothing. Uniform locations are cached by
 * name until Release, which Create calls first, so one object can be created again. The setters
 * hand the device a location but no program, so they rely on Use having run.
 */
#include "engine/g2_effect.h"

#include <sstream>

#include "engine/g2_graphics.h"

// A negative reference switches the test off, and function values outside 1 to 7 let the fragment
// pass. Both sides are rounded to whole 8-bit steps first, so alpha 0.5 becomes floor(128.0) = 128
// and equality is exact. The closing #line makes compiler messages count from the effect's own
// source.
const char* TG2Effect::FragmentCommon() {
  // The alpha test of the original device: compare the 8-bit alpha with the reference
  // using the remembered function (values as the render states number them).
  return "uniform float g2_AlphaRef;\n"
         "uniform int g2_AlphaFunc;\n"
         "void g2_AlphaTest(float alpha) {\n"
         "  if (g2_AlphaRef < 0.0) return;\n"
         "  float a = floor(alpha * 255.0 + 0.5), r = floor(g2_AlphaRef * 255.0 + 0.5);\n"
         "  bool pass = true;\n"
         "  if (g2_AlphaFunc == 1) pass = false;\n"
         "  else if (g2_AlphaFunc == 2) pass = a < r;\n"
         "  else if (g2_AlphaFunc == 3) pass = a == r;\n"
         "  else if (g2_AlphaFunc == 4) pass = a <= r;\n"
         "  else if (g2_AlphaFunc == 5) pass = a > r;\n"
         "  else if (g2_AlphaFunc == 6) pass = a != r;\n"
         "  else if (g2_AlphaFunc == 7) pass = a >= r;\n"
         "  if (!pass) discard;\n"
         "}\n"
         "#line 1\n";
}

TG2Effect::~TG2Effect() { Release(); }

TG2Result TG2Effect::Create(TG2Core* core, const std::string& name, const TG2EffectSource& source) {
  Release();
  m_Core = core;
  m_Name = name;
  m_Device = core && core->Graphics() ? core->Graphics()->Device() : nullptr;
  if (!m_Device) {
    if (core) core->Log().Write("(E) Effect " + name + ": no graphics device.", "Shaders");
    return grNotInitialized;
  }
  platform::GpuProgramSource s;
  s.vertex = source.vertex;
  s.fragment = std::string(FragmentCommon()) + source.fragment;
  s.attribs = source.attribs;
  std::string log;
  m_Program = m_Device->CreateProgram(s, &log);
  if (!m_Program) {
    core->Log().Write("(E) Effect compilation failed (" + name + "):", "Shaders");
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
      if (!line.empty()) core->Log().Write("(E) " + line, "Shaders");
    return grFail;
  }
  core->Log().Write("(>) Effect Created (" + name + ").", "Shaders");
  return grOk;
}

void TG2Effect::Release() {
  // The device may be gone already when the graphics engine went down first.
  if (m_Program && m_Core && m_Core->Graphics() && m_Core->Graphics()->Device() == m_Device)
    m_Device->DestroyProgram(m_Program);
  // Handle and cache are cleared even when the device is gone, since cached locations mean nothing
  // to another program.
  m_Program = {};
  m_Uniforms.clear();
}

void TG2Effect::Use() {
  if (!m_Program) return;
  m_Device->UseProgram(m_Program);
  m_Core->Graphics()->ApplyShaderState(m_Program);
}

int TG2Effect::Uniform(const char* name) {
  if (!m_Program) return -1;
  auto it = m_Uniforms.find(name);
  if (it != m_Uniforms.end()) return it->second;
  int loc = m_Device->UniformLocation(m_Program, name);
  // Whatever the device answers is kept, so each name costs one query per program.
  m_Uniforms.emplace(name, loc);
  return loc;
}

void TG2Effect::SetInt(const char* name, int v) {
  if (m_Program) m_Device->SetUniformInt(Uniform(name), v);
}
void TG2Effect::SetFloat(const char* name, float v) {
  if (m_Program) m_Device->SetUniformFloat(Uniform(name), v);
}
void TG2Effect::SetVec2(const char* name, TG2Vec2 v) {
  if (m_Program) m_Device->SetUniformVec2(Uniform(name), &v.x);
}
void TG2Effect::SetVec4(const char* name, const TG2Vec4& v) {
  if (m_Program) m_Device->SetUniformVec4(Uniform(name), &v.x);
}
void TG2Effect::SetMatrix(const char* name, const TG2Mat& m) {
  if (m_Program) m_Device->SetUniformMat4(Uniform(name), &m.m[0][0]);
}
