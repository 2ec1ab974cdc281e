#pragma once

struct Game;

// The loading screen's lines. For a new game's first level: the six lines on the
// controls. Otherwise new tips at most every 7 s of scene time, however often it is
// called: now and then a hall-of-fame line from the downloaded online list (none without
// one), else a gameplay tip.
void set_loadhelp(Game& game);
// The loading screen shows the first level's controls page.
bool newgame_loading(const Game& game);
