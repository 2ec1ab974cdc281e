#pragma once
#include <cstdint>

// The game's sound effects by number: effect k sits at position k + 1 of the sound list
// (position 0 holds the music). The numbers are fixed by the files of "SoundFX.ini", so
// they never move; a name only says which event plays it.
enum Sfx : int32_t {
  SfxNone = -1,
  SfxFootstep = 0,         // hero step on stone
  SfxShot = 1,             // pistol or rifle; the editor's tile set on an occupied cell
  SfxRopeUp = 2,
  SfxRopeDown = 3,
  SfxHeroHurt = 4,
  SfxJump = 5,
  SfxPickup = 6,           // +50 pickup, tally item, sarcophagus reward
  SfxBatFlutter = 7,
  SfxMonsterCall = 8,      // spike flourish; call of the walkers
  SfxMonsterPain = 9,
  SfxLidOpens = 10,
  SfxFloorButton = 11,
  SfxDoorOpens = 12,
  SfxFireCrackle = 13,
  SfxWaterDrip = 14,
  SfxClick = 15,           // every menu button
  SfxUnused16 = 16,
  SfxGhostTouched = 17,
  SfxBatPain = 18,
  SfxSpiderPain = 19,
  SfxTransportDoor = 20,
  SfxUnused21 = 21,
  SfxTrapFires = 22,
  SfxSpikesOut = 23,
  SfxBeeCall = 24,
  SfxBeePain = 25,
  SfxEmptyClick = 26,      // no ammunition or rockets
  SfxMouseCall = 27,
  SfxMousePain = 28,
  SfxWallBreaks = 29,      // also a switch hitting traps
  SfxMummyCall = 30,
  SfxMummyPain = 31,
  SfxDiamond = 32,
  SfxUnused33 = 33,
  SfxStoneFalls = 34,      // also the crumbling floor cracking
  SfxRocketLaunch = 35,
  SfxGoblinCall = 36,
  SfxGoblinPain = 37,
  SfxAmmoPickup = 38,
  SfxKeyPickup = 39,
  SfxGateUnlocks = 40,
  SfxPotion = 41,          // skull or shield
  SfxHeroHurt2 = 42,
  SfxTrapDestroyed = 43,
  SfxMonsterHit = 44,
  SfxHeroHurt3 = 45,
  SfxChallengeStart = 46,
  SfxVoice1 = 47,
  SfxVoiceFirstLevel = 48,
  SfxVoice2 = 49,
  SfxRumble = 50,
  SfxGhost = 51,
  SfxHeartPickup = 52,
  SfxHeroDeath = 53,
  SfxTransportTravel = 54,
  SfxSwitch = 55,
  SfxFootstepWood = 56,    // footbridge, bonus and challenge floors
  SfxRiflePickup = 57,
  SfxRunePickup = 58,
  SfxFallDeath = 59,
  SfxFrogPain = 60,
  SfxFrogCall = 61,
  SfxWizardPain = 62,
  SfxWizardLaughs = 63,
  SfxWizardBolt = 64,
  SfxWizardQuake = 65,
  SfxFlyerCall = 66,
};
constexpr int32_t kSfxCount = 67;

// The music tracks by the names "Musix.ini" lists them under.
namespace music {
constexpr const char* kMenu = "Menu";
constexpr const char* kHighscore = "Highscore";
constexpr const char* kGameOver = "GameOver";
// "Level1" .. "Level5" by the level's place in its world (see play_levelmusic).
}  // namespace music
