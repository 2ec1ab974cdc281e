#pragma once
#include <string>
#include <string_view>

struct Game;
class TG2Mesh;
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

// Frees the temporary managers' meshes, then their textures.
void clear_GFX(Game& game);

// The name of a colour texture's companion: "marble.jpg", "-bump" -> "marble-bump.jpg".
// The loaders' ".png"/".jpg" twin rule finds a companion stored in the other format.
std::string companion_name(std::string_view colour, std::string_view suffix);
