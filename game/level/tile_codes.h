#pragma once
#include <cstdint>

// Tile codes of the level layers and the classes the grid queries sort them into.
namespace tile {

constexpr uint8_t kEmpty = 0;
constexpr uint8_t kRopeTop = 1;  // also every rope piece as the editor places it
constexpr uint8_t kRopeMiddle = 2;
constexpr uint8_t kRopeBottom = 3;
constexpr uint8_t kMonsterFirst = 50;
constexpr uint8_t kMonsterLast = 98;  // construction accepts up to here
constexpr uint8_t kItemFirst = 150;
constexpr uint8_t kHeart = 155;
constexpr uint8_t kEditorCursorItem = 152;  // the editor's cursor starts on the last one
constexpr uint8_t kBreakableWall = 192;
constexpr uint8_t kWall = 200;
constexpr uint8_t kEntranceDoor = 211;
constexpr uint8_t kTorch = 212;
constexpr uint8_t kCryptSarcophagus = 220;
constexpr uint8_t kExit = 221;
constexpr uint8_t kTransportDoor = 222;
constexpr uint8_t kTransportArrived = 223;
constexpr uint8_t kCryptFalling = 224;
constexpr uint8_t kLockedGate = 225;
constexpr uint8_t kUnlockedGate = 226;
constexpr uint8_t kLevelUp = 229;
constexpr uint8_t kSolidObject = 253;
constexpr uint8_t kOccupied = 254;
constexpr uint8_t kPlayerStart = 255;

// Written at (99, 99) of the front layer when the editor saves through the file chooser.
// No front-layer code is 99 (nothing anywhere uses 99), and the cell lies outside every
// level frame, so it never shows.
constexpr uint8_t kEditedMarker = 99;

constexpr bool IsRope(uint8_t c) { return c >= 1 && c <= 3; }
constexpr bool IsStair(uint8_t c) { return c >= 214 && c <= 217; }

// An entity may not move into it.
constexpr bool IsBlocked(uint8_t c) {
  return (c >= 200 && c <= 211) || c == 213 || (c >= 218 && c <= 228) || (c >= 230 && c <= 234) ||
         c == 253 || c == 254;
}

// Something to stand on or bump the head on: the blocked codes plus the level-up shrine.
constexpr bool IsSolidGround(uint8_t c) { return IsBlocked(c) || c == kLevelUp; }

// Stops bullets, in the middle or the back layer.
constexpr bool IsBulletWall(uint8_t c) { return (c >= 200 && c <= 211) || c == 253 || c == 254; }

// Counted by the level size: the wall blocks, facades and corner pieces.
constexpr bool IsSizeWall(uint8_t c) { return c >= 200 && c <= 209; }

constexpr bool IsTreasure(uint8_t c) {
  return c == 151 || c == 152 || c == 154 || c == 156 || c == 157 || c == 160 || c == 161;
}

}  // namespace tile
