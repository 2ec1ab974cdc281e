#pragma once
#include <array>
#include <cstdint>

#include "engine/g2_math.h"

enum TG2FrustumCheck : uint8_t { fcOutside, fcIntersect, fcInside };

// The six clip planes of a view and projection, normals pointing into the visible space
// and normalised, in the order left, right, top, bottom, near, far.
class TG2Frustum {
public:
  enum PlaneIndex { fpLeft, fpRight, fpTop, fpBottom, fpNear, fpFar };

  // Links the frustum to the matrices it follows (the transform set's V and P).
  void SetMatrices(const TG2Mat* view, const TG2Mat* proj) {
    m_V = view;
    m_P = proj;
  }
  // Recomputes the planes from the linked matrices.
  void Update();
  // Planes of an explicit view x projection.
  void Update(const TG2Mat& viewProj);

  const TG2Plane& Plane(int index) const { return m_Planes[size_t(index)]; }

  // An axis-aligned box between two corners: outside when all of it lies behind one
  // plane, inside when all of it lies in front of every plane, else intersecting.
  TG2FrustumCheck FrustumCheckBox(const TG2Vec3& minV, const TG2Vec3& maxV) const;
  TG2FrustumCheck FrustumCheckSphere(const TG2Vec3& centre, float radius) const;
  bool IsVisible(const TG2Vec3& minV, const TG2Vec3& maxV) const { return FrustumCheckBox(minV, maxV) != fcOutside; }
  bool PointInFrustum(const TG2Vec3& p) const;

private:
  std::array<TG2Plane, 6> m_Planes{};
  const TG2Mat* m_V = nullptr;
  const TG2Mat* m_P = nullptr;
};
