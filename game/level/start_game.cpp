#include "game/level/start_game.h"

#include "game/core/game.h"
#include "game/core/guard.h"

void start_game(Game& game) {
  guard(game.errorlog, "Error start game", [&] {
    game.flow.bolleaving = false;
    game.level.bolLoadFailed = false;
    game.level.bolUserLevel = false;
    game.round.bolfrozen = false;
    // The first level's greeting sounds once in every game.
    game.action.bolwelcomeplayed = false;
    game.progress.new_game();
    game.progress.nlevel = 0;
    // Ranks are announced afresh in every game (high-score places are not).
    game.score.nlastrank = 0;
    // The spoken instructions of the first run are heard again.
    game.challenge.bolvoice1 = game.challenge.bolvoice2 = false;
  });
}
