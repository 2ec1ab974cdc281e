/*
 * Keeps an eye, a target and an up vector and computes the view and projection matrices afresh on
 * each call. Input arrives through plug callbacks: keys are only noted in m_Keys until Update
 * turns them into a step, while mouse and wheel act at once. m_UpdatePos and m_UpdateDir gate
 * these movements. Key steps follow the angles m_AngH and m_AngV, which SetView leaves untouched.
 */
#include "engine/g2_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_input.h"

TG2Result TG2Camera::Initialize(TG2Core* core) {
  TG2Result r = TG2Module::Initialize(core);
  if (G2ResFail(r)) return r;
  SetPerspective();
  // Input is optional: if no plug can be had, the camera still initialises and SetKeyDown can feed
  // the keys.
  if (core && core->Input() && core->Input()->Initialized() && G2ResOk(core->RequestPlug(m_PlugInput))) {
    m_PlugInput->SetParentMod(this);
    m_PlugInput->OnKeyDown = [this](uint8_t k) { m_Keys[k] = true; };
    m_PlugInput->OnKeyUp = [this](uint8_t k) { m_Keys[k] = false; };
    m_PlugInput->OnMouseMove = [this](TG2Point s) { OnMouseMove(s.X, s.Y); };
    m_PlugInput->OnWheelMove = [this](int32_t s) { OnWheelMove(s); };
  }
  return grOk;
}

TG2Result TG2Camera::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  // The plug's callbacks hold this camera's address, so it is given back before the camera goes
  // down.
  if (m_PlugInput && m_Core) m_Core->ReleasePlug(m_PlugInput);
  m_PlugInput = nullptr;
  return TG2Module::Finalize();
}

void TG2Camera::SetView(float posX, float posY, float posZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ) {
  m_Src = {posX, posY, posZ};
  m_Dst = {targetX, targetY, targetZ};
  m_Up = {upX, upY, upZ};
}

void TG2Camera::SetView(const TG2Vec3& newPos, const TG2Vec3& newTarget, const TG2Vec3& newUp) {
  m_Src = newPos;
  m_Dst = newTarget;
  m_Up = newUp;
}

void TG2Camera::SetPerspective(float newFOV, float newAspect, float newNear, float newFar) {
  m_FOV = newFOV;
  m_Aspect = newAspect;
  m_Near = newNear;
  m_Far = newFar;
}

void TG2Camera::SetPerspective() {
  float aspect = 4.0f / 3.0f;
  if (m_Core && m_Core->Graphics() && m_Core->Graphics()->Height() > 0)
    aspect = float(m_Core->Graphics()->Width()) / float(m_Core->Graphics()->Height());
  SetPerspective(0.7853982f, aspect, 0.1f, 1000.0f);
}

TG2Mat TG2Camera::View() const { return G2MatLookAtLH(m_Src, m_Dst, m_Up); }

// Depth runs from 0 to 1: at z = m_Near the result is m_Near * q - m_Near * q = 0, at z = m_Far it
// equals z and the divide by w gives 1. Aspect and FOV must not be zero, and near and far must
// differ.
TG2Mat TG2Camera::Proj() const {
  const float h = 1.0f / std::tan(m_FOV * 0.5f);
  const float q = m_Far / (m_Far - m_Near);
  return TG2Mat(h / m_Aspect, 0, 0, 0, 0, h, 0, 0, 0, 0, q, 1, 0, 0, -m_Near * q, 0);
}

void TG2Camera::MoveTo(const TG2Vec3& newPos) {
  // The target moves first because the offset needs the old eye position.
  m_Dst += newPos - m_Src;
  m_Src = newPos;
}

void TG2Camera::GetViewSpaceVectors(TG2Vec3& vecX, TG2Vec3& vecY, TG2Vec3& vecZ) const {
  vecZ = G2Vec3Normalize(m_Dst - m_Src);
  // Up cross forward gives right in a left-handed system: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). Up
  // must not be parallel to the view line.
  vecX = G2Vec3Normalize(G2Vec3Cross(m_Up, vecZ));
  vecY = G2Vec3Cross(vecZ, vecX);
}

TG2Vec3 TG2Camera::Heading() const {
  if (m_Mode == cmHorizontal) return {std::cos(m_AngH), 0, std::sin(m_AngH)};
  return {std::cos(m_AngH) * std::cos(m_AngV), std::sin(m_AngV), std::sin(m_AngH) * std::cos(m_AngV)};
}

void TG2Camera::Update() {
  if (!m_UpdatePos) return;
  constexpr float kHalfPi = 1.5707963f;
  TG2Vec3 move;
  // Left is the heading turned by +90 degrees: at m_AngH = 0 the heading is +x and left is +z.
  if (m_Keys[m_BtnLeft]) move += TG2Vec3(std::cos(m_AngH + kHalfPi), 0, std::sin(m_AngH + kHalfPi));
  if (m_Keys[m_BtnRight]) move += TG2Vec3(std::cos(m_AngH - kHalfPi), 0, std::sin(m_AngH - kHalfPi));
  if (m_Keys[m_BtnForward]) move += Heading();
  if (m_Keys[m_BtnBackward]) move -= Heading();
  // Normalising keeps diagonal steps as long as straight ones. The step is per call, not per
  // second.
  move = G2Vec3Normalize(move) * m_Speed;
  m_Src += move;
  m_Dst += move;
}

// Mouse look is our own choice (the game never turns free-fly on): dragging turns the
// heading and pitch and puts the target one unit ahead of the eye.
void TG2Camera::OnMouseMove(int dx, int dy) {
  if (!m_UpdateDir) return;
  const float k = 0.005f * m_Sensitivity;
  switch (m_DragMode) {
    case cdDragDir:
      m_AngH -= float(dx) * k;
      // The default limits stop 0.04 short of straight up or down, where the heading would line up
      // with a vertical up vector.
      m_AngV = std::clamp(m_AngV - float(dy) * k, m_MinAngV, m_MaxAngV);
      m_Dst = m_Src + Heading();
      break;
    case cdDragPos:
    case cdStrafe: {
      TG2Vec3 x, y, z;
      GetViewSpaceVectors(x, y, z);
      // Mouse y grows downwards, hence the minus. With the default m_StrafeSpeed, 100 pixels move
      // the camera 100 * 0.001 * 10 = 1 unit.
      TG2Vec3 d = x * (float(dx) * m_StrafeSpeed * 10) - y * (float(dy) * m_StrafeSpeed * 10);
      m_Src += d;
      m_Dst += d;
      break;
    }
  }
}

void TG2Camera::OnWheelMove(int shift) {
  if (!m_UpdatePos) return;
  TG2Vec3 d = G2Vec3Normalize(m_Dst - m_Src) * (float(shift) * m_StrafeSpeed);
  m_Src += d;
  m_Dst += d;
}
