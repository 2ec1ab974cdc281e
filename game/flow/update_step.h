#pragma once

struct Game;

// One update step of the game (TMyApp::OnUpdate after the engine's own part).
void update_step(Game& game);
// Step 7/8 of an update: updates a group, and when its update fails frees its items, and
// when even that fails replaces it by an empty group. Returns true when the group updated.
bool update_entity_group(Game& game, bool bonus);
