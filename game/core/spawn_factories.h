#pragma once
#include <array>
#include <cstdint>
#include <functional>

struct Game;

// What the level's spawn table asks a factory to make: an entity of kind `art` and type
// `type` for the cell (x, y) that held `code`.
struct SpawnRequest {
  int32_t art = 0;
  int32_t type = 0;
  int32_t x = 0, y = 0;
  uint8_t code = 0;
  bool open = false;  // gates: the entrance the player comes in through starts open
  int32_t look = 0;   // falling stones: one of four looks, drawn by construction
};

// One factory per entity kind, registered by the part of the game that owns the kind
// (monsters, items, traps, stones, gates), so construction and the editor make entities
// without knowing their classes. A kind without a factory is skipped with one log line.
struct SpawnFactories {
  using Factory = std::function<void(Game&, const SpawnRequest&)>;
  static constexpr int32_t kKinds = 16;

  std::array<Factory, kKinds> byArt;
  // Set once the missing factory of a kind has been logged.
  std::array<bool, kKinds> missingLogged{};

  void Register(int32_t art, Factory f) {
    if (art >= 0 && art < kKinds) byArt[static_cast<size_t>(art)] = std::move(f);
  }
};
