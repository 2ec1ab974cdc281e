#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_math.h"
#include "engine/g2_mesh_rig.h"

class TG2Texture2DBase;
class TG2Lights;
class TG2Mesh;
class TG2MeshGpu;
class TG2MeshRenderer;
class TG2Transforms;

// One drawable use of a shared mesh: its own pose, bone matrices, geom visibility and
// texture choice per material. Posed by animation name and fractional frame.
class TG2MeshInst {
public:
  struct NodeTransform {
    TG2Mat TransformDef;  // rest local transform
    TG2Mat TransformCur;  // current local transform
    TG2Mat TransformRen;  // composed, in mesh space
  };
  struct GeomProperty {
    bool Visible = true;
  };
  // Textures are owned by their managers; an empty map draws without that texture.
  struct Material {
    std::string Name;
    bool TwoSided = false;
    TG2Texture2DBase* MapDiffuse = nullptr;
    TG2Texture2DBase* MapSpecular = nullptr;
    TG2Texture2DBase* MapNormals = nullptr;
  };

  TG2MeshInst() = default;
  explicit TG2MeshInst(std::shared_ptr<const TG2MeshRig> rig) { SetRig(std::move(rig)); }
  virtual ~TG2MeshInst() = default;

  explicit TG2MeshInst(const TG2Mesh* mesh) { SetMesh(mesh); }

  // Binds the instance: rest pose, visibility and materials from the mesh, then the
  // composed transforms. Binding the same mesh again changes nothing. The mesh must
  // outlive the instance.
  void SetMesh(const TG2Mesh* mesh);
  const TG2Mesh* Mesh() const { return m_Mesh; }
  // The same for a bare rig (posing without drawing through a mesh resource).
  void SetRig(std::shared_ptr<const TG2MeshRig> rig);
  const TG2MeshRig* Rig() const { return m_Rig.get(); }

  bool AutoFrustumCull = true;
  bool AutoComputeTransforms = true;

  std::vector<NodeTransform> NodeTransforms;
  std::vector<GeomProperty> GeomProperties;
  std::vector<Material> Materials;

  // Pose from an animation at a fractional frame: frames wrap both ways and the last one
  // blends towards frame 0, so loops run smoothly. An unknown name leaves the pose alone.
  void FrameSet(const std::string& animName, float frame);
  // The keys of one whole frame, no blending.
  void FrameSetFast(const std::string& animName, int32_t frame);

  // Recomposes every node's TransformRen from the roots down, then the bone matrices.
  void ComputeTransforms();
  void ComputeSkinTransforms();

  // Bone matrices per geom (empty for static geoms): bind x the bone node's TransformRen.
  const std::vector<TG2Mat>& SkinTransforms(size_t geom) const { return m_SkinTransforms[geom]; }

  // Draws the visible geoms with the applied world, view and projection of `xf` and the
  // applied lights (see TG2MeshRenderer::Draw).
  void Render(TG2MeshRenderer& renderer, const TG2MeshGpu& gpu, const TG2Transforms& xf,
              const TG2Lights& lights) const;
  // The same with the buffers of the bound mesh; nothing without one.
  void Render(TG2MeshRenderer& renderer, const TG2Transforms& xf, const TG2Lights& lights) const;

  // The box of geom `geom` in mesh space for the current pose.
  TG2AABox GeomBox(size_t geom) const;
  // The union of every geom's box for the current pose, visible or not.
  TG2AABox BBox() const;

  // Where a fractional frame lands on an animation of `frameCount` frames: the two keys
  // and the blend between them. False for an empty animation or a frame that is not a
  // number.
  static bool WrapFrame(float frame, uint32_t frameCount, uint32_t& k0, uint32_t& k1, float& t);

protected:
  const TG2Mesh* m_Mesh = nullptr;
  std::shared_ptr<const TG2MeshRig> m_Rig;
  std::vector<int32_t> m_RootNodes;
  std::vector<std::vector<TG2Mat>> m_SkinTransforms;

private:
  void ComposeFrom(int32_t node, const TG2Mat* parent, int depth);
};
