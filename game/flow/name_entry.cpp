/*
 * Applies each key at the prompt to the player's name, then looks up whether a save under the
 * resulting name exists, and on Return fills in a blank name and puts the flow into
 * StateChallenge.
 */
#include "game/flow/name_entry.h"

#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/flow/scene_setup.h"
#include "game/render/buttons.h"

namespace {

constexpr size_t kMaxName = 16;
constexpr uint8_t kBackspace = 8, kBackspaceAlt = 14, kReturn = 13, kMinus = 189;

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

void nameentry_edit(std::string& name, uint8_t vk) {
  // Only appending is limited: at 16 characters Backspace below still works. Virtual-key codes of
  // digits and letters equal their ASCII codes, so the cast gives '0' to '9' and 'A' to 'Z'.
  if (name.size() < kMaxName) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) name.push_back(char(vk));
    else if (vk == kMinus) name.push_back('-');
  }
  if ((vk == kBackspace || vk == kBackspaceAlt) && !name.empty()) name.pop_back();
}

void nameentry_confirm(Game& game) {
  FlowVars& f = game.flow;
  if (trimmed(game.progress.splayername).empty()) game.progress.splayername = "Player 1";
  f.bolescheld = false;
  reset_scenetime(game);
  set_buttonvisible(game, 1, false);
  set_ambient(game, StateChallenge);
  f.nstate = StateChallenge;
}

void nameentry_key(Game& game, uint8_t vk) {
  guard(game.errorlog, "Error in name entry", [&] {
    std::string& name = game.progress.splayername;
    nameentry_edit(name, vk);
    // The file's name is the player's: only the characters typed above can be in it, so
    // it cannot leave the game folder.
    const std::string base = trimmed(name);
    // A blank name skips the lookup, which would otherwise ask for a bare ".sav".
    game.challenge.bolsaveexists = !base.empty() && game.files.Exists(base + ".sav");
    if (vk == kReturn) nameentry_confirm(game);
  });
}
