/*
 * Turns script text into a list of Command records, one per non-empty line, and holds the tables
 * that translate key, state and operator names. parse_script checks the form and number ranges of
 * each line and stops at the first bad one, naming its line. Field names and the values they are
 * compared with pass through as text, since field_holds judges them against a snapshot. That
 * comparison comes back here through state_number and compare.
 */
#include "tools/autoplay/autoplay_script.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "game/core/game_state.h"

namespace autoplay {

namespace {

struct StateName {
  int n;
  const char* name;
};
// One table serves both directions, so a name printed by state_name is accepted again by
// state_number. A state without an entry prints as an empty string and can be given in a script
// only by its number.
constexpr StateName kStates[] = {
    {StateCutscene, "StateCutscene"},       {StateMainMenu, "StateMainMenu"},
    {StateGameMenu, "StateGameMenu"},       {StateExtras, "StateExtras"},
    {StateCredits, "StateCredits"},         {StateHelp, "StateHelp"},
    {StateOptions, "StateOptions"},         {StateAction, "StateAction"},
    {StateChallenge, "StateChallenge"},     {StateLoading, "StateLoading"},
    {StateGameOver, "StateGameOver"},       {StateEditor, "StateEditor"},
    {StateHighscores, "StateHighscores"},   {StateOnlineHighscores, "StateOnlineHighscores"},
    {StateFileChooser, "StateFileChooser"}, {StatePause, "StatePause"},
    {StatePauseQuit, "StatePauseQuit"},     {StateBonusLevel, "StateBonusLevel"},
    {StateBonusTally, "StateBonusTally"},   {StateResults, "StateResults"},
    {StateMap, "StateMap"},                 {StateLevelUp, "StateLevelUp"},
    {StateNameEntry, "StateNameEntry"},     {StateSwitching, "StateSwitching"},
    {StateLevelDamaged, "StateLevelDamaged"},
};

// The whole word must be a number that fits 32 bits: "12a", "+5" and "3000000000" are all refused.
bool ToInt(const std::string& w, int32_t& v) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return !w.empty() && ec == std::errc() && p == w.data() + w.size();
}

// Scan codes of the letters and digits (US layout positions).
int LetterCode(char c) {
  // Codes run on without gaps along a keyboard row, so a letter's code is the row's start plus its
  // position: "s" is second in the row starting at 30, giving 31.
  static constexpr char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kStart[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == c) return kStart[r] + i;
  // On the keyboard 0 follows 9, so "1" to "9" give 2 to 10 and "0" needs its own line with 11.
  if (c >= '1' && c <= '9') return 2 + (c - '1');
  if (c == '0') return 11;
  return 0;
}

// Leaves op untouched when the word is not an operator; callers turn the false into an error with
// the command's usage.
bool ParseOp(const std::string& w, Op& op) {
  static constexpr std::pair<const char*, Op> kOps[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                        {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
  for (auto& [name, o] : kOps)
    if (w == name) {
      op = o;
      return true;
    }
  return false;
}

}  // namespace

// Looks up action names in the player's bindings and other names as fixed codes, ignoring case. 0
// means unknown, so an action bound to 0 is refused by the script as well.
int key_scancode(const std::string& name, const KeyBindings& keys) {
  std::string n;
  for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
  if (n == "left") return keys.left;
  if (n == "right") return keys.right;
  if (n == "up") return keys.up;
  if (n == "down") return keys.down;
  if (n == "fire") return keys.fire;
  if (n == "fire2") return keys.fire2;
  if (n == "escape") return 1;
  if (n == "return") return 28;
  if (n == "space") return 57;
  // A single character is the key with that label, never a raw code: "5" is the digit key with
  // code 6. Raw codes below 10 need a leading zero, as in "05".
  if (n.size() == 1) return LetterCode(n[0]);
  int32_t v = 0;
  if (ToInt(n, v) && v > 0 && v < 256) return v;
  return 0;
}

// Names must match in case; a plain number below kStateCount works too. -1 means neither, which
// parse_script uses to tell a state from a field name.
int state_number(const std::string& name) {
  for (const StateName& s : kStates)
    if (name == s.name) return s.n;
  int32_t v = 0;
  if (ToInt(name, v) && v >= 0 && v < kStateCount) return v;
  return -1;
}

const char* state_name(int state) {
  for (const StateName& s : kStates)
    if (s.n == state) return s.name;
  // Reached for a number that has no entry; the JSON line then shows an empty state.
  return "";
}

// Compares exactly, with no tolerance for rounding.
bool compare(double lhs, Op op, double rhs) {
  switch (op) {
    case Op::Eq: return lhs == rhs;
    case Op::Ne: return lhs != rhs;
    case Op::Lt: return lhs < rhs;
    case Op::Le: return lhs <= rhs;
    case Op::Gt: return lhs > rhs;
    case Op::Ge: return lhs >= rhs;
  }
  // field_holds casts a plain int to Op, so a number that matches no case ends here as false.
  return false;
}

// Appends to out without clearing it. After a failure the commands from the lines before the bad
// one are still in there, so the caller has to go by the return value.
bool parse_script(const std::string& text, const KeyBindings& keys, std::vector<Command>& out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so error messages match the line numbers
    // of the script file.
    ++lineNo;
    // The cut is made wherever the sign stands, even inside an argument: "type a#b" types just
    // "a".
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) continue;
    Command c{};
    c.line = lineNo;
    // The default limit for commands that wait for something; bot and online replace it with their
    // own.
    c.within = 3000;
    std::vector<std::string> args;
    for (std::string w; in >> w;) args.push_back(w);
    // A missing argument counts as a failed conversion. In the checks below the conversion has to
    // stand before the range test, because it is what fills the value being tested.
    auto n = [&](size_t i, int32_t& v) { return i < args.size() && ToInt(args[i], v); };
    if (word == "menu") {
      c.kind = Command::Menu;
      if (!args.empty()) return fail("menu takes nothing");
    } else if (word == "level") {
      c.kind = Command::Level;
      if (args.size() != 2 || !n(0, c.a) || !n(1, c.b) || c.a < 1 || c.a > 8 || c.b < 1 || c.b > 5)
        return fail("level W L (W 1..8, L 1..5)");
    } else if (word == "scene") {
      c.kind = Command::Scene;
      if (args.size() != 1) return fail("scene NAME");
      c.text = args[0];
    } else if (word == "userlevel") {
      c.kind = Command::UserLevel;
      if (args.size() != 1) return fail("userlevel NAME");
      c.text = args[0];
    } else if (word == "hold" || word == "release" || word == "tap") {
      c.kind = word == "hold" ? Command::Hold : word == "release" ? Command::Release : Command::Tap;
      // The name is resolved while parsing, so the command keeps the code bound at that moment
      // even if the bindings change during the run.
      if (args.size() != 1 || (c.a = key_scancode(args[0], keys)) == 0) return fail("unknown key");
    } else if (word == "click") {
      c.kind = Command::Click;
      if (args.size() != 2 || !n(0, c.a) || !n(1, c.b) || c.a < 0 || c.a > 1023 || c.b < 0 || c.b > 767)
        return fail("click X Y (0..1023, 0..767)");
    } else if (word == "type") {
      c.kind = Command::Type;
      // Taken from the raw line because the split arguments would lose runs of spaces: "type A  B"
      // keeps both blanks in the middle. Spaces at the ends go, and so does the carriage return of
      // a Windows line ending.
      const size_t at = line.find("type") + 4;
      c.text = line.substr(at);
      while (!c.text.empty() && c.text.front() == ' ') c.text.erase(c.text.begin());
      while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\r')) c.text.pop_back();
      if (c.text.empty()) return fail("type TEXT");
    } else if (word == "wait") {
      c.kind = Command::Wait;
      if (args.size() != 1 || !n(0, c.a) || c.a < 0) return fail("wait N");
    } else if (word == "until" && !args.empty() && args[0] == "cell") {
      // This branch has to come before the general until, which would take "cell" for a field and
      // the X for an operator.
      c.kind = Command::UntilCell;
      if (args.size() < 3 || !n(1, c.a) || !n(2, c.b)) return fail("until cell X Y [within N]");
      // Kept in the "X Y" form that field_holds expects as the value for cell.
      c.text = args[1] + " " + args[2];
      if (args.size() == 5 && args[3] == "within") {
        if (!n(4, c.within) || c.within < 0) return fail("within N");
      } else if (args.size() != 3) {
        return fail("until cell X Y [within N]");
      }
    } else if (word == "seed") {
      c.kind = Command::Seed;
      if (args.size() != 1 || !n(0, c.a) || c.a <= 0) return fail("seed N (N > 0)");
    } else if (word == "until") {
      c.kind = Command::Until;
      if (args.empty()) return fail("until STATE [within N]");
      // The number of words the goal takes up, which tells where "within" may start: 1 for a
      // state, 3 for a field. With "until hearts < 3 within 500" there are 5 words, 3 + 2, and
      // "within" is found at index 3.
      size_t rest = 1;
      // The state is tried first. If that fails, c.a stays at -1 and onField marks the goal as a
      // comparison.
      if ((c.a = state_number(args[0])) < 0) {
        // until FIELD OP VALUE: a goal on one of the fields of `expect`.
        if (args.size() < 3 || !ParseOp(args[1], c.op)) return fail("unknown state");
        c.onField = true;
        c.value = args[2];
        rest = 3;
      }
      c.text = args[0];
      if (args.size() == rest + 2 && args[rest] == "within") {
        if (!n(rest + 1, c.within) || c.within < 0) return fail("within N");
      } else if (args.size() != rest) {
        return fail("until STATE|FIELD OP VALUE [within N]");
      }
    } else if (word == "set") {
      c.kind = Command::Set;
      // Each name has its own range, so the flags are worked out first and then pick the limits
      // that apply.
      const bool hearts = args.size() == 2 && args[0] == "hearts", speedup = args.size() == 2 && args[0] == "speedup";
      if (!(hearts || speedup) || !n(1, c.a) || (hearts && (c.a < 1 || c.a > 8)) || (speedup && (c.a < 0 || c.a > 4)))
        return fail("set hearts N (1..8) | set speedup N (0..4)");
      c.text = args[0];
    } else if (word == "challenge") {
      c.kind = Command::Challenge;
      // Moves past each optional part as it is recognised, which fixes their order as seek, until,
      // within. In "challenge seek until stones > 2 within 900" it goes from 0 to 1 to 5, and the
      // two words left are the limit.
      size_t at = 0;
      if (at < args.size() && args[at] == "seek") {
        c.a = 1;
        ++at;
      }
      if (at < args.size() && args[at] == "until") {
        if (args.size() < at + 4 || !ParseOp(args[at + 2], c.op)) return fail("challenge ... until FIELD OP VALUE");
        c.onField = true;
        c.text = args[at + 1];
        c.value = args[at + 3];
        at += 4;
      }
      if (args.size() == at + 2 && args[at] == "within") {
        if (!n(at + 1, c.within) || c.within < 0) return fail("within N");
      } else if (args.size() != at) {
        return fail("challenge [seek] [until FIELD OP VALUE] [within N]");
      }
    } else if (word == "bot") {
      // Plays the current level to its exit, closed-loop (the level bot).
      c.kind = Command::Bot;
      // Set before the arguments are read, so a "within" on the line overrides it.
      c.within = 30000;
      if (args.size() == 2 && args[0] == "within") {
        if (!n(1, c.within) || c.within < 0) return fail("within N");
      } else if (!args.empty()) {
        return fail("bot [within N]");
      }
    } else if (word == "online") {
      // Ticks until every online request has its answer (at most N seconds of wall clock).
      c.kind = Command::Online;
      // The general default has to be replaced because this limit counts seconds.
      c.within = 20;
      if (args.size() == 2 && args[0] == "within") {
        if (!n(1, c.within) || c.within < 0) return fail("online [within SECONDS]");
      } else if (!args.empty()) {
        return fail("online [within SECONDS]");
      }
    } else if (word == "shot") {
      c.kind = Command::Shot;
      // The length test comes first: it demands at least one character before the ending and keeps
      // size() - 4 from wrapping around on shorter names.
      if (args.size() != 1 || args[0].size() < 5 || args[0].substr(args[0].size() - 4) != ".png")
        return fail("shot FILE.png");
      c.text = args[0];
    } else if (word == "expect") {
      c.kind = Command::Expect;
      if (args.size() < 3 || !ParseOp(args[1], c.op)) return fail("expect FIELD OP VALUE");
      c.text = args[0];
      // Joins the remaining words with single spaces, so "expect cell == 3 4" passes "3 4" on as
      // one value, which field_holds splits again.
      for (size_t i = 2; i < args.size(); ++i) c.value += (i > 2 ? " " : "") + args[i];
    } else if (word == "pad") {
      // A virtual gamepad: attach, detach, button N 0|1 (SDL's controller numbering),
      // axis N VALUE (-32768..32767).
      c.kind = Command::Pad;
      c.text = args.empty() ? "" : args[0];
      // Each form fixes its own argument count, so "attach" with an extra word fails. The numbers
      // land in c.a and c.b while the condition is being evaluated.
      const bool ok = (args.size() == 1 && (c.text == "attach" || c.text == "detach")) ||
                      (args.size() == 3 && c.text == "button" && n(1, c.a) && n(2, c.b) && c.a >= 0 && c.a < 21 &&
                       (c.b == 0 || c.b == 1)) ||
                      (args.size() == 3 && c.text == "axis" && n(1, c.a) && n(2, c.b) && c.a >= 0 && c.a < 6 &&
                       c.b >= -32768 && c.b <= 32767);
      if (!ok) return fail("pad attach|detach|button N 0|1|axis N VALUE");
    } else {
      return fail("unknown command " + word);
    }
    // Reached only when all checks of the line have passed, so a bad line never leaves a
    // half-filled command in out.
    out.push_back(std::move(c));
  }
  // A script of nothing but blank lines and comments also succeeds, adding no commands.
  return true;
}

}  // namespace autoplay
