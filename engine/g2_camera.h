#pragma once
#include <array>
#include <cstdint>

#include "engine/g2_core.h"
#include "engine/g2_math.h"

class TG2PlugInput;

enum TG2CameraMode : uint8_t { cmFree, cmHorizontal };
enum TG2CameraDragMode : uint8_t { cdDragDir, cdDragPos, cdStrafe };

// The camera module: eye, target and up plus the perspective, turned into a left-handed
// view and projection. The optional free-fly mode moves eye and target with the keys.
class TG2Camera : public TG2Module {
public:
  const char* ClassName() const override { return "TG2Camera"; }

  // Requests the input plug (when the core has an input engine) and sets the default
  // perspective for the back buffer's aspect.
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  void SetView(float posX, float posY, float posZ, float targetX, float targetY, float targetZ, float upX, float upY,
               float upZ);
  void SetView(const TG2Vec3& newPos, const TG2Vec3& newTarget, const TG2Vec3& newUp);
  void SetPerspective(float newFOV, float newAspect, float newNear, float newFar);
  // FOV pi/4, the back buffer's width / height (4/3 without graphics), near 0.1, far 1000.
  void SetPerspective();

  TG2Mat View() const;
  TG2Mat Proj() const;
  TG2Vec3& Pos() { return m_Src; }
  TG2Vec3& Target() { return m_Dst; }
  TG2Vec3& Up() { return m_Up; }
  const TG2Vec3& Pos() const { return m_Src; }
  const TG2Vec3& Target() const { return m_Dst; }
  const TG2Vec3& Up() const { return m_Up; }
  float FOV() const { return m_FOV; }
  float Aspect() const { return m_Aspect; }
  float ZNear() const { return m_Near; }
  float ZFar() const { return m_Far; }

  // Moves eye and target together: the view direction stays.
  void MoveTo(const TG2Vec3& newPos);
  // The camera's axes in world space: z looks at the target, x to the right, y up.
  void GetViewSpaceVectors(TG2Vec3& vecX, TG2Vec3& vecY, TG2Vec3& vecZ) const;

  // One free-fly step (only with m_UpdatePos): the movement keys held give a direction,
  // normalised and scaled by m_Speed, added to eye and target.
  void Update();

  // Free-fly key state; fed by the input plug, or by a caller without one.
  void SetKeyDown(uint8_t scanCode, bool down) { m_Keys[scanCode] = down; }

  float m_AngH = 0, m_AngV = 0;
  float m_MinAngV = -1.5307963f, m_MaxAngV = 1.5307963f;
  float m_Speed = 1.0f, m_Sensitivity = 1.0f, m_StrafeSpeed = 0.001f;
  bool m_UpdatePos = false, m_UpdateDir = false;
  uint8_t m_BtnLeft = 30, m_BtnRight = 32, m_BtnForward = 17, m_BtnBackward = 31;
  TG2CameraMode m_Mode = cmFree;
  TG2CameraDragMode m_DragMode = cdDragDir;

private:
  void OnMouseMove(int dx, int dy);
  void OnWheelMove(int shift);
  TG2Vec3 Heading() const;

  TG2Vec3 m_Src, m_Dst, m_Up;
  float m_FOV = 0.7853982f, m_Aspect = 4.0f / 3.0f, m_Near = 0.1f, m_Far = 1000.0f;
  TG2PlugInput* m_PlugInput = nullptr;
  std::array<bool, 256> m_Keys{};
};
