#pragma once

class MeshPlayer;
class TG2MeshInst;

// References the game keeps to live entities, held by the root object as `entities`. An entity clears its entry when it is
// freed (swept by its group, emptied with the group, or freed by its owner), so nothing
// here ever points at a freed entity.
struct EntityState {
  // The current player; null when none exists.
  MeshPlayer* mesh_player = nullptr;
  // The player's body model, shared by every player entity; owned by the player loader.
  TG2MeshInst* player_body = nullptr;
};
