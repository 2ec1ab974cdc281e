/*
 * Sends list downloads and score submissions to the score server without waiting, and applies
 * their replies later. Each request goes out through one shared HTTP client, and a Pending record
 * with its id, kind and flags joins game.online.pending. poll_online matches finished replies to
 * these records by id: a list reply is written to disk and parsed into the table, while a
 * submission's reply yields the player's place and may queue another list download. With online_on
 * false neither kind is sent, though the list on disk is still read at start-up.
 */
#include "game/flow/online_scores.h"

#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/scores/online_form.h"
#include "game/scores/online_list.h"

namespace {

constexpr const char* kListFile = "Highscoreliste.html";
constexpr const char* kListPath = "/highscore/requestscoresall.php?ModeID=2";
constexpr const char* kSubmitPath = "/highscore/newscore.php";

std::string base_address(const Game& game) {
  // The paths appended to the address begin with a slash, so those ending it are dropped.
  std::string b = game.settings.ScoreServer;
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b;
}

platform::HttpClient& http(Game& game) {
  // The client is created by the first request; until then poll_online finds it null and returns.
  if (!game.online.http) game.online.http = std::make_unique<platform::HttpClient>();
  return *game.online.http;
}

uint64_t send(Game& game, platform::HttpRequest req) {
  ++game.online.requests;
  return http(game).Submit(std::move(req));
}

}  // namespace

bool online_on(const Game& game) {
  if (game.settings.IgnoreOnline) return false;
  const std::string& s = game.settings.ScoreServer;
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

void apply_onlinelist(Game& game, const std::string& text, bool fresh) {
  OnlineState& o = game.online;
  // Only a fresh read passes the player's name and takes over the place found; otherwise
  // nonlineplace keeps its value.
  OnlineListRead list = read_onlinelist(text, fresh ? game.progress.splayername : std::string(), online_now());
  if (fresh) game.menu.nonlineplace = list.place;
  // The tips are built before the entries are moved out of the list on the next line.
  o.tips = online_tips(list, [&game](int32_t n) { return game.Random(n); });
  o.nonlinetable = std::move(list.entries);
  o.nonlinecount = list.count;
  o.haslist = true;
}

void read_onlinescores(Game& game, bool fresh) {
  if (fresh) game.menu.nonlineplace = -1;
  if (!online_on(game)) return;
  platform::HttpRequest req;
  req.url = base_address(game) + kListPath;
  const uint64_t id = send(game, std::move(req));
  OnlineState::Pending p;
  p.id = id;
  p.kind = OnlineState::Pending::List;
  p.fresh = fresh;
  game.online.pending.push_back(p);
}

void submit_score(Game& game, const std::string& name, const std::string& statement, const std::string& rank,
                  int32_t quest, int32_t level, int32_t skill, int32_t shownScore, bool startup) {
  if (!online_on(game)) return;
  guard_shared(game.errorlog, "Error SendOnlineHi", [&] {
    const ScoreForm form = make_score_form(name, statement, rank, quest, level, skill, shownScore);
    platform::HttpRequest req;
    req.url = base_address(game) + kSubmitPath;
    req.post = true;
    req.body = score_form_body(form, game.settings.ScoreSecret);
    const uint64_t id = send(game, std::move(req));
    OnlineState::Pending p;
    p.id = id;
    p.kind = OnlineState::Pending::Submit;
    p.startup = startup;
    p.scoresent = form.score;
    game.online.pending.push_back(p);
  });
}

void online_startup(Game& game) {
  std::string text;
  if (game.files.ReadText(kListFile, text)) apply_onlinelist(game, text, false);
  read_onlinescores(game, false);
  submit_score(game, "Testxxxx", "This is a test", "Testrank", 1, 1, 1, -1, true);
}

void poll_online(Game& game) {
  OnlineState& o = game.online;
  if (!o.http || o.pending.empty()) return;
  for (platform::HttpReply& r : o.http->TakeFinished()) {
    OnlineState::Pending p;
    bool found = false;
    for (size_t i = 0; i < o.pending.size(); ++i) {
      if (o.pending[i].id != r.id) continue;
      // Copied out and erased before handling, as read_onlinescores below may push to the same
      // vector.
      p = o.pending[i];
      o.pending.erase(o.pending.begin() + std::ptrdiff_t(i));
      found = true;
      break;
    }
    if (!found) continue;
    if (p.kind == OnlineState::Pending::List) {
      // A failed download keeps the list file and the table as they were.
      if (!r.ok) {
        game.errorlog.write_errorlog_shared("Error downloading Hi-Score");
        continue;
      }
      if (!game.files.WriteTextAtomic(kListFile, r.body))
        game.errorlog.write_errorlog_shared("Error downloading Hi-Score");
      // Runs even when the file could not be written, since the reply's text is parsed from
      // memory.
      guard_shared(game.errorlog, "Error reading online high rank", [&] { apply_onlinelist(game, r.body, p.fresh); });
      continue;
    }
    if (!r.ok) {
      game.errorlog.write_errorlog_shared("Error setting online hiscores");
      continue;
    }
    game.menu.nonlineplace = p.startup ? 0 : reply_place(r.body, game.menu.nonlineplace);
    // The server has stored the entry before it answered: the list can follow at once.
    if (p.scoresent > 0) read_onlinescores(game, false);
  }
}
