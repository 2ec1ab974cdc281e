#pragma once
#include <cstdint>

struct Game;
class KRSprite;

// The one geometric contact test of the game and the checks that walk an entity group and
// act on the first contact found. Every check walks its group's kind lists in list order,
// so of two contacts in the same step the entity that comes first in the group wins.

// Whether a (an entity of a group) and b (the moving one: the player or a monster) touch.
// Only pairs within one cell on every axis are boxed; each box is the entity's own posed
// box taken into the world (scale, a trap's own rotation, position) and enclosed in an
// axis-aligned box, and touching faces count. In the tomb (StateAction) b is moved into
// a's depth first, so depth never keeps two entities apart there; elsewhere it counts.
// A missing entity logs "Nil in MeshCollision" and is no contact.
bool MeshCollision(Game& game, KRSprite* a, KRSprite* b);

// A player shot touching monster or trap `s` of `engine`. For a monster the first pistol
// bullet or rocket touching it is told (its Hit(0)) and the caller then hurts the monster;
// for a trap only a rocket counts, and the trap itself is given Hit(1) here.
bool CheckBullets(Game& game, KRSprite& s);

// Monster `m` of `engine` (of type `kind`) against the other monsters: the first live one
// touching it is returned in `M`. Mice touch no one; ghosts and mice are not touched.
bool CheckMonster(Game& game, KRSprite& m, KRSprite*& M, int32_t kind);

// The tomb player's contacts for one update step (traps, items, enemy shots, monsters),
// acting on the first one that ends the walk. Called by the player's update in
// StateAction as its last act.
void check_player(Game& game);

// The bonus level: the first shot touching monster `m` is told (Hit(1)).
bool CheckBonusBullets(Game& game, KRSprite& m);
// Another live monster of `bonusengine` touches `m`.
bool CheckMonsterBonus(Game& game, KRSprite& m);
// The bonus-level player's contacts (items, monsters) for one update step.
void CheckItemsBonus(Game& game);

// The challenge runner's contacts for one update step, walking `bonusengine` in list
// order: a rolling stone or a trap that can hurt him costs a heart (and makes the stone
// or trap harmless for a while); an item is taken for its points. True when something
// was touched.
bool check_playerchallenge(Game& game);
