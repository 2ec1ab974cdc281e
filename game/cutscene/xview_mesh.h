#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/g2_math.h"
#include "game/cutscene/xscene_files.h"
#include "game/cutscene/xscene_timeline.h"

struct Game;
class TG2MeshInst;

// One mesh of a cutscene: a model (the hero's and his pistol are the game's own, taken by
// name; any other is loaded for the scene) moving, turning and animating along its own
// timeline, burning or exploding where its keys say.
class TXViewMesh {
public:
  virtual ~TXViewMesh() = default;

  // Takes the model of Data\`filename`. False (with "Mesh not found: " logged) when there
  // is none.
  bool create(Game& game, const std::string& filename);
  // Brings the pose to the scene's current time; `bolAnim` runs the animation on.
  void set_posrot(Game& game, bool bolAnim);
  // Scale, rotation about x, y and z, translation (shaken by the explosion's jitter).
  TG2Mat GetMatrix(const Game& game) const;
  // Places the lights, draws the model, and burns.
  virtual void render(Game& game);
  virtual void Destroy();

  // The model is the game's own (hero or pistol): its textures stay.
  bool shared() const { return !m_Owned; }
  TG2MeshInst* instance() const { return mesh; }

  std::string TexFile;
  TG2MeshInst* mesh = nullptr;
  int nIndex = 0;
  TTimelist TimeList = default_timelist();
  int status = 0;
  int ntime = 0;
  std::string name;
  std::array<float, 18> bounds{};
  std::string sanimname;
  XMeshPose pose;
  std::array<float, 18> Points{};
  TG2Vec3 scale{1, 1, 1};

protected:
  std::shared_ptr<TG2MeshInst> m_Owned;
};

// The form every scene line makes: a mesh with mask and bump textures.
class TXViewMeshDid2 : public TXViewMesh {
public:
  void render(Game& game) override { TXViewMesh::render(game); }
  void Destroy() override;
  void reload() {}

  std::string MaskFile;
  std::string NormalsFile;
};

// The fire point in world space.
TG2Vec3 fire_point(const Game& game, const TXViewMesh& m);
