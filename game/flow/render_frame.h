#pragma once

struct Game;

// One frame of the game (TMyApp::OnRender): the frame clock, then the current state's
// routine, or the cutscene in StateCutscene.
void render_frame(Game& game);
