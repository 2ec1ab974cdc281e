#pragma once
#include <cstdint>

// The game state byte `nstate`: which screen routine runs each frame.
enum GameState : uint8_t {
  StateCutscene = 0,
  StateMainMenu = 1,
  StateGameMenu = 2,
  StateExtras = 3,
  StateCredits = 5,
  StateHelp = 6,
  StateOptions = 7,
  StateAction = 8,
  StateChallenge = 9,
  StateLoading = 10,
  StateGameOver = 11,
  StateEditor = 12,
  StateHighscores = 14,
  StateOnlineHighscores = 15,
  StateFileChooser = 17,
  StatePause = 18,
  StatePauseQuit = 19,
  StateBonusLevel = 21,
  StateBonusTally = 22,
  StateResults = 23,
  StateMap = 24,
  StateLevelUp = 25,
  StateNameEntry = 26,
  StateSwitching = 27,
  StateLevelDamaged = 28,
};

// One slot per state value 0..28; values without a screen stay empty and draw nothing.
constexpr int kStateCount = 29;
