#pragma once
#include <memory>
#include <string>
#include <string_view>

struct Game;
class TG2Mesh;
class TG2MeshInst;
class TG2Texture2DBase;

// Meshes and textures by file name, searched for among the data folders (see
// asset_search.h) and kept by name in the game's managers: the main ones for what the
// whole run uses, the temporary ones for the current world. Every failure is logged here
// and never leaves these routines; callers only check for null.

// A mesh already held under that name, else the file loaded under it (its first material
// made opaque white). A file that is nowhere gives the placeholder "editor.x" of the main
// manager (null until start-up has loaded it); a file no loader reads gives null.
TG2Mesh* load_mesh(Game& game, std::string_view name);
TG2Mesh* load_meshtemp(Game& game, std::string_view name);

// A texture of the main manager; `force` loads it again even when one of that name is
// already held. Null when nothing could be loaded.
TG2Texture2DBase* load_texture(Game& game, std::string_view name, bool force = false);
// The same in the temporary manager, always reusing one already held.
TG2Texture2DBase* load_texturetemp(Game& game, std::string_view name);

// A drawable instance of a model with its first material's maps: the diffuse `texture`
// and, when the Shader setting asks for them, its "-bump" and "-mask" companions. Taken
// from the main managers, or with `temp` from the current world's. Null without the model;
// an empty `texture` leaves the maps empty.
std::shared_ptr<TG2MeshInst> load_mesh_instance(Game& game, std::string_view mesh, std::string_view texture,
                                                bool temp = false);

// Frees the temporary managers' meshes, then their textures.
void clear_GFX(Game& game);

// The name of a colour texture's companion: "marble.jpg", "-bump" -> "marble-bump.jpg".
// The loaders' ".png"/".jpg" twin rule finds a companion stored in the other format.
std::string companion_name(std::string_view colour, std::string_view suffix);
