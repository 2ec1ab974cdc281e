/*
 * Copies the state of the running game into a flat Fields record, then prints that record as one
 * JSON line or tests one field of it against text from a script. read_fields is the step that
 * touches the game; fields_json and field_holds work on the copy, so they agree as long as they
 * get the same record. The one value kept between calls is the longest tick time, which
 * note_tick_ms raises and read_fields copies out.
 */
#include "tools/autoplay/autoplay_fields.h"

#include <cmath>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "game/core/game.h"
#include "game/level/grid_queries.h"
#include "game/creatures/mesh_player.h"
#include "tools/autoplay/autoplay_script.h"

namespace autoplay {

namespace {

// The position in this table is the status number, so 0 reads "Gehen" and 3 reads "Stehen". An
// entry added in the middle shifts every later name. Scripts compare against these spellings
// exactly, including upper and lower case.
constexpr const char* kStatus[] = {
    "Gehen",       "rennen",      "losGehen",  "Stehen",       "stehen2",     "stehenbleiben", "keiner",
    "sterben",     "ducken",      "entducken", "ziehen",       "anlegen",     "feuern",        "feuern2",
    "wegstecken",  "wegstehen",   "springen",  "abspringen",   "anspringen",  "klettern",      "reinkommen",
    "rakete",      "rausgehen",   "schmerz",   "gewehrziehen", "gewehrfeuern", "gewehrnochmal", "gewehrweg",
    "schalter1",   "schalter2"};

// Accepts only text that is a number from first to last character: "3" passes, while "3x", "+3"
// and an empty string fail. A failed call may still have changed v, since "3x" stores 3 before the
// end check refuses it.
bool ToDouble(const std::string& s, double& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// The group the current state plays in: the crematory and the challenge have their own.
TG2Group* playing_group(Game& game) {
  // Null when the engine for this state has not been created, so callers check before they walk
  // the entities.
  const uint8_t s = game.flow.nstate;
  return s == StateBonusLevel || s == StateChallenge ? game.bonusengine.get() : game.engine.get();
}

// Dead entities can still be in the group's list, so the list's length alone would count too many.
int Count(Game& game, EntityArt art) {
  TG2Group* group = playing_group(game);
  if (!group) return 0;
  int n = 0;
  for (TG2GroupItem* e : entities_of(*group, art))
    if (!e->Dead()) ++n;
  return n;
}

// Nothing here sets this back, so the maximum covers the whole process and not just the latest
// script.
double g_MaxTickMs = 0;

}  // namespace

// Must be called before read_fields for a tick to show up in that snapshot.
void note_tick_ms(double ms) { g_MaxTickMs = std::max(g_MaxTickMs, ms); }

// A number outside the table gives an empty string instead of a read past its end.
const char* status_name(int status) {
  return status >= 0 && status < int(std::size(kStatus)) ? kStatus[status] : "";
}

Fields read_fields(Game& game, int64_t steps) {
  Fields f;
  f.state = game.flow.nstate;
  f.world = game.progress.nwelt;
  f.level = game.progress.nlevel;
  // Without a hero the position, cell and anim keep their defaults of 0 and "". A test such as x
  // == 0 therefore also holds when there is no hero at all.
  if (MeshPlayer* p = mesh_player(game)) {
    f.x = p->x;
    f.y = p->y;
    f.z = p->z;
    f.cellx = cell_of(p->x);
    // On the crematory's floor the hero moves in x and depth.
    f.celly = cell_of(game.flow.nstate == StateBonusLevel ? p->z : p->y);
    f.anim = status_name(p->status);
  }
  // Read outside the hero check, so these do not fall back to 0 together with x and y.
  f.drawx = game.action.ndrawnx;
  f.drawy = game.action.ndrawny;
  f.hearts = game.progress.nhearts;
  f.ammo = game.progress.nammo;
  f.rockets = game.progress.nrockets;
  f.score = game.progress.nscore.shown();
  f.key = game.progress.bolkey;
  f.rune = game.progress.bolrune;
  f.monsters = Count(game, ArtMonster);
  if (TG2Group* group = playing_group(game))
    for (TG2GroupItem* e : entities_of(*group, ArtMonster)) {
      // The same filter as in Count, which keeps the length of mons equal to the monsters field.
      if (e->Dead()) continue;
      // The cast is not checked at run time: it relies on everything listed as ArtMonster being a
      // KRSprite.
      const auto* m = static_cast<const KRSprite*>(e);
      f.mons.push_back({m->ntyp, m->x, m->y, m->z});
    }
  f.items = Count(game, ArtItem);
  // Stays 0 in every state but the challenge.
  if (game.bonusengine && game.flow.nstate == StateChallenge)
    for (TG2GroupItem* e : entities_of(*game.bonusengine, ArtFallStein))
      if (!e->Dead()) ++f.stones;
  f.steps = steps;
  // The cursor is rounded to the nearest whole cell, so 4.6 is reported as 5.
  f.editx = int(std::lround(game.level.ncursorx));
  f.edity = int(std::lround(game.level.ncursory));
  f.editcheck = game.editor.checkok;
  f.editoffer = game.editor.autosaveoffered ? 1 : 0;
  f.onlineplace = game.menu.nonlineplace;
  // An nonlinecount of 9 is reported as 10 rows, while a missing list gives 0 whatever the count
  // holds.
  f.onlinerows = game.online.haslist ? game.online.nonlinecount + 1 : 0;
  f.onlinerequests = int(game.online.requests);
  f.onlinepending = int(game.online.pending.size());
  f.maxtickms = g_MaxTickMs;
  // Rounding to whole percent lets scripts test with ==. In binary, 0.29 * 100 comes out just
  // below 29 and would otherwise miss it.
  f.renderscale = std::round(game.renderscale.Scale() * 100.0);
  return f;
}

// Strings go out without escaping. That works because state_name and status_name return entries of
// fixed tables that hold no quotes or backslashes; free text in a field would need escaping first.
std::string fields_json(const Fields& f) {
  std::ostringstream o;
  o << "{\"state\":\"" << state_name(f.state) << "\",\"world\":" << f.world << ",\"level\":" << f.level
    << ",\"cell\":[" << f.cellx << "," << f.celly << "],\"x\":" << Num(f.x) << ",\"y\":" << Num(f.y) << ",\"z\":" << Num(f.z)
    << ",\"drawx\":" << Num(f.drawx) << ",\"drawy\":" << Num(f.drawy)
    << ",\"anim\":\"" << f.anim << "\",\"hearts\":" << f.hearts << ",\"ammo\":" << f.ammo
    << ",\"rockets\":" << f.rockets << ",\"score\":" << f.score << ",\"key\":" << (f.key ? "true" : "false")
    << ",\"rune\":" << (f.rune ? "true" : "false") << ",\"monsters\":" << f.monsters << ",\"items\":" << f.items << ",\"stones\":" << f.stones
    << ",\"steps\":" << f.steps << ",\"editx\":" << f.editx << ",\"edity\":" << f.edity
    << ",\"editcheck\":" << f.editcheck << ",\"editoffer\":" << f.editoffer << ",\"onlineplace\":" << f.onlineplace
    << ",\"onlinerows\":" << f.onlinerows << ",\"onlinerequests\":" << f.onlinerequests
    << ",\"onlinepending\":" << f.onlinepending << ",\"mons\":[";
  // The comma goes before each entry but the first, so an empty list gives a valid [].
  for (size_t i = 0; i < f.mons.size(); ++i) {
    const Fields::Monster& m = f.mons[i];
    o << (i ? "," : "") << "[" << m.typ << "," << Num(m.x) << "," << Num(m.y) << "," << Num(m.z) << "]";
  }
  o << "]}";
  return o.str();
}

// Two answers come back: the return value says whether the comparison made sense, and holds
// carries its outcome. On false, holds is left as it was. anim and cell are settled first because
// they are not single numbers; the rest is reduced to two doubles for compare.
bool field_holds(const Fields& f, const std::string& field, int opi, const std::string& value, bool& holds,
                 std::string* error) {
  // The header takes a plain int and so does not need the definition of Op; the number passed must
  // be the value of an Op.
  const Op op = Op(opi);
  auto bad = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (field == "anim") {
    if (op != Op::Eq && op != Op::Ne) return bad("anim compares with == or !=");
    // One expression serves both operators: with anim "Gehen", the test != "Stehen" gives false ==
    // false, which is true.
    holds = (f.anim == value) == (op == Op::Eq);
    return true;
  }
  if (field == "cell") {
    // Both coordinates arrive in one string separated by a space, the form parse_script builds.
    std::istringstream in(value);
    std::string a, b;
    double x = 0, y = 0;
    if (!(in >> a >> b) || !ToDouble(a, x) || !ToDouble(b, y)) return bad("cell takes two integers");
    // != is the negation of the whole pair, so cell 3 4 differs from "3 5" although the x matches.
    if (op == Op::Eq) holds = f.cellx == x && f.celly == y;
    else if (op == Op::Ne) holds = !(f.cellx == x && f.celly == y);
    else return bad("cell compares with == or !=");
    return true;
  }
  double rhs = 0;
  if (field == "state") {
    // Names become numbers here, so the ordering operators compare state numbers.
    const int s = state_number(value);
    if (s < 0) return bad("unknown state " + value);
    rhs = s;
  } else if (field == "key" || field == "rune") {
    // Flags are compared as 1 and 0, so "key == true" ends up as 1 == 1.
    if (value == "true" || value == "1") rhs = 1;
    else if (value == "false" || value == "0") rhs = 0;
    else return bad(field + " takes true or false");
  } else if (!ToDouble(value, rhs)) {
    // The value is parsed before the field name is looked up, so an unknown field with the value
    // "abc" is reported as a bad number.
    return bad("not a number: " + value);
  }
  double lhs = 0;
  // A new numeric field needs a branch here as well as a line in read_fields, or scripts get
  // "unknown field".
  if (field == "state") lhs = f.state;
  else if (field == "world") lhs = f.world;
  else if (field == "level") lhs = f.level;
  else if (field == "x") lhs = f.x;
  else if (field == "y") lhs = f.y;
  else if (field == "z") lhs = f.z;
  else if (field == "drawx") lhs = f.drawx;
  else if (field == "drawy") lhs = f.drawy;
  else if (field == "hearts") lhs = f.hearts;
  else if (field == "ammo") lhs = f.ammo;
  else if (field == "rockets") lhs = f.rockets;
  else if (field == "score") lhs = f.score;
  else if (field == "key") lhs = f.key;
  else if (field == "rune") lhs = f.rune;
  else if (field == "monsters") lhs = f.monsters;
  else if (field == "items") lhs = f.items;
  else if (field == "stones") lhs = f.stones;
  else if (field == "steps") lhs = double(f.steps);
  else if (field == "editx") lhs = f.editx;
  else if (field == "edity") lhs = f.edity;
  else if (field == "editcheck") lhs = f.editcheck;
  else if (field == "editoffer") lhs = f.editoffer;
  else if (field == "onlineplace") lhs = f.onlineplace;
  else if (field == "onlinerows") lhs = f.onlinerows;
  else if (field == "onlinerequests") lhs = f.onlinerequests;
  else if (field == "onlinepending") lhs = f.onlinepending;
  else if (field == "maxtickms") lhs = f.maxtickms;
  else if (field == "renderscale") lhs = f.renderscale;
  else return bad("unknown field " + field);
  holds = compare(lhs, op, rhs);
  return true;
}

}  // namespace autoplay
