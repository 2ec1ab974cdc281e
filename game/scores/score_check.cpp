/*
 * Adds points and turns the new score into at most one notice. add_score calls check_score, which
 * gets the local table through a hook and lets score_announcement choose; nlastplace and nlastrank
 * in the score state keep a repeat silent.
 */
#include "game/scores/score_check.h"

#include <string>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/scores/rank_table.h"

namespace {
constexpr float kNoticeSeconds = 4.0f;
constexpr int32_t kRankWindow = 200;
}  // namespace

ScoreNotice score_announcement(ScoreState& st, int32_t s, const std::optional<LocalScores>& table) {
  ScoreNotice out;
  if (table && s >= (*table)[9] && st.nnoticetime <= 0) {
    int32_t place = 0;
    // The table runs best first, so the first score reached gives the place, and a tie takes the
    // better one.
    for (int32_t p = 1; p <= 10 && !place; ++p)
      if (s >= (*table)[size_t(p - 1)]) place = p;
    if (place && place != st.nlastplace) {
      st.nlastplace = place;
      out.kind = ScoreNotice::Place;
      out.place = place;
    }
  }
  for (int32_t i = 0; i < int32_t(kRankTable.size()); ++i) {
    // A score of 5100 is 100 over entry 1 and announces it; 5200 is 200 over and does not.
    const int32_t over = s - kRankTable[size_t(i)].nScore;
    if (over > 0 && over < kRankWindow && i != st.nlastrank) {
      st.nlastrank = i;
      out.kind = ScoreNotice::Rank;
      out.rank = i;
    }
  }
  return out;
}

void check_score(Game& game) {
  guard(game.errorlog, "Error checking score", [&] {
    std::optional<LocalScores> table;
    if (game.hooks.local_highscores) {
      LocalScores t{};
      if (game.hooks.local_highscores(t)) table = t;
    }
    const ScoreNotice n = score_announcement(game.score, game.progress.nscore.shown(), table);
    if (n.kind == ScoreNotice::None) return;
    game.score.nnotice = n.kind == ScoreNotice::Rank
                             ? get_text(game, "New Rank received, find a LevelUp-Sphere")
                             : get_text(game, "New local highscore entry:") + " " + std::to_string(n.place);
    game.score.nnoticetime = kNoticeSeconds;
  });
}

void add_score(Game& game, int32_t points) {
  game.progress.nscore.add(points);
  check_score(game);
}
