#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/core/ini_file.h"
#include "game/scores/local_scores.h"
#include "game/scores/saved_game.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Two versions of each file the game writes while it plays: the table, a saved game and
// the statistics. Version v puts v everywhere it can.
void Prepare(Game& g, int v) {
  ScoreTable t = builtin_scoretable();
  for (auto& e : t) {
    e.score = 5000 * (v + 1);
    e.name = std::string(20, char('a' + v));
  }
  g.localscores.nscoretable = t;
  g.localscores.filled = true;
  g.progress.splayername = "Player 1";
  g.progress.nlevel = 10 + v;
  g.round.stats.nstatmonstersharmed = 1000 + v;
}

void WriteAll(Game& g) {
  save_scores(g);
  save_Game(g);
  save_Statistik(g);
}

class KillDuringWrite : public GameFixture {
protected:
  void SetUp() override { MakeGame("saves"); }
};

// The game killed at a random moment while it writes, again and again: each file is
// always one whole version, the old or the new, never torn and never empty.
TEST_F(KillDuringWrite, EveryFileIsAlwaysOneWholeVersion) {
  Prepare(*game, 0);
  WriteAll(*game);
  std::mt19937 rnd(35);
  std::uniform_int_distribution<int> delay(500, 40000);  // microseconds
  bool seen[3][2] = {};
  constexpr int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Game g(dir.string() + "/");
      for (int v = 0;; v ^= 1) {
        Prepare(g, v);
        WriteAll(g);
      }
    }
    ::usleep(useconds_t(delay(rnd)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run;

    const auto table = decode_scoretable(ReadBytes(dir / "Pelmora.HSC"));
    ASSERT_TRUE(table) << "run " << run << ": the table is torn";
    const int tv = (*table)[0].score / 5000 - 1;
    ASSERT_TRUE(tv == 0 || tv == 1) << run;
    for (const auto& e : *table) ASSERT_EQ(e.name, std::string(20, char('a' + tv))) << "run " << run;
    seen[0][tv] = true;

    const auto sav = ReadBytes(dir / "Player 1.sav");
    ASSERT_EQ(sav.size(), 48u) << "run " << run;
    const int sv = decode_savedgame(sav)->level - 10;
    ASSERT_TRUE(sv == 0 || sv == 1) << run;
    seen[1][sv] = true;

    IniFile stats;
    ASSERT_TRUE(stats.Load(game->files, "Stats.ini")) << run;
    const int mv = stats.ReadInteger("Pelmora2", "MonstersHarmed", -1) - 1000;
    ASSERT_TRUE(mv == 0 || mv == 1) << "run " << run << ": " << stats.Text();
    EXPECT_EQ(stats.ReadString("Pelmora2", "Lastgame", ""), "Player 1") << run;
    seen[2][mv] = true;
  }
  // The kills came while the files were being rewritten, not before the first write.
  for (int f = 0; f < 3; ++f) EXPECT_TRUE(seen[f][0] && seen[f][1]) << "file " << f;
}

}  // namespace
