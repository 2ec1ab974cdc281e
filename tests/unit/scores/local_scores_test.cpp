/*
 * Checks the local high-score file, from its byte layout to what the game makes of it at start-up.
 * The ScoreFile tests encode and decode tables in memory. The fixture's tests first put a file in
 * the game's folder, drop the file cache, and then call the load hook, because the table that the
 * score check and the running-score notice use is filled only by that load. A file that is refused
 * gives way to the built-in table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/registration.h"
#include "game/scores/local_scores.h"
#include "game/scores/score_check.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller goes on. An existing file is replaced.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A table of 9000, 8000, ... 0 with a name of its own in the first entry.
ScoreTable Stored() {
  ScoreTable t = builtin_scoretable();
  // The cast keeps the sum signed; i = 9 gives 9000 - 9000 = 0 for the last entry.
  for (size_t i = 0; i < t.size(); ++i) t[i].score = 9000 - 1000 * int32_t(i);
  t[0].name = "Ada";
  t[0].level = 17;
  return t;
}

// Ten records of 144 bytes make the 1440. Within a record the score takes 4 bytes, then each text
// has a length byte and a fixed space: the name at 4 with 20 bytes, the statement at 25 with 32,
// the rank at 58. A change to one width moves everything behind it.
TEST(ScoreFile, RecordsSitAtTheirOffsetsAndReadBack) {
  const ScoreTable t = Stored();
  const std::vector<uint8_t> b = encode_scoretable(t);
  ASSERT_EQ(b.size(), 1440u);
  EXPECT_EQ(b[0] | b[1] << 8, 9000);                // score, little-endian
  EXPECT_EQ(b[4], 3);                               // the name's length byte
  EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 8), "Ada");
  EXPECT_EQ(b[58], 7);                              // "No rank"
  EXPECT_EQ(b[131], 17);                            // level
  EXPECT_EQ(b[144] | b[145] << 8, 8000);            // the second record
  const auto back = decode_scoretable(b);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)[0].name, "Ada");
  EXPECT_EQ((*back)[9].score, 0);
  EXPECT_EQ((*back)[1].statement, t[1].statement);
}

class LocalScores_ : public GameFixture {
protected:
  // Only the hooks are registered here. Loading is left to the tests, so that each can prepare its
  // file first.
  void SetUp() override {
    MakeGame("scores");
    register_local_scores(*game);
  }
  fs::path File() const { return dir / "Pelmora.HSC"; }
};

// What start-up makes of the file it finds; the score check then sees that table through
// the hook.
TEST_F(LocalScores_, StartUpFillsTheTableTheScoreCheckSees) {
  LocalScores scores{};
  EXPECT_FALSE(game->hooks.local_highscores(scores)) << "no table before start-up";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    int32_t first, last;
    const char* logged;  // the error written, if any
  };
  const Case cases[] = {
      {"no file: the built-in table, written", [](const fs::path&) {}, 1000, 100, nullptr},
      {"a stored table", [](const fs::path& f) { WriteBytes(f, encode_scoretable(Stored())); }, 9000, 0, nullptr},
      {"one byte short: built-in, logged",
       [](const fs::path& f) {
         auto b = encode_scoretable(Stored());
         b.pop_back();
         WriteBytes(f, b);
       },
       1000, 100, "Error loading scores"},
      {"a folder in the file's place: built-in, the write fails",
       [](const fs::path& f) { fs::create_directories(f); }, 1000, 100, "Error saving scores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path may hold a file or a folder, and remove_all clears either.
    fs::remove_all(File());
    // A message left from an earlier case would otherwise count for this one.
    fs::remove(dir / "Errorlog.txt");
    game->files.InvalidateCache();
    c.prepare(File());
    // The cache is dropped a second time because prepare changed the folder after the first.
    game->files.InvalidateCache();
    game->hooks.load_local_scores();
    ASSERT_TRUE(game->hooks.local_highscores(scores));
    EXPECT_EQ(scores[0], c.first);
    EXPECT_EQ(scores[9], c.last);
    // Both messages are checked in each case, so an unexpected one fails as well. The test for
    // null comes first because a std::string must not be built from a null pointer.
    for (const char* msg : {"Error loading scores", "Error saving scores"})
      EXPECT_EQ(ErrorLogged(msg), c.logged && std::string(c.logged) == msg) << msg;
    // In the folder case there is no file to decode; the built-in table is then held in memory
    // only.
    if (fs::is_regular_file(File())) {
      const auto written = decode_scoretable(ReadBytes(File()));
      ASSERT_TRUE(written) << "the file is written back whole";
      EXPECT_EQ((*written)[0].score, c.first);
    }
  }
}

// A file of the wrong size is refused and replaced by the built-in table; its bytes stay
// beside it, and the log says where.
TEST_F(LocalScores_, ARefusedFileIsKeptAsBadBeforeItIsReplaced) {
  // One byte too many, one too few, and hardly anything: only exactly 1440 bytes are accepted.
  for (size_t size : {size_t(1441), size_t(1439), size_t(1)}) {
    SCOPED_TRACE(size);
    fs::remove(dir / "Pelmora.HSC.bad");
    fs::remove(dir / "Errorlog.txt");
    auto b = encode_scoretable(Stored());
    // For 1441 this adds one byte of 0x5a; for the smaller sizes it cuts the table off.
    b.resize(size, 0x5a);
    WriteBytes(File(), b);
    game->files.InvalidateCache();
    game->hooks.load_local_scores();
    // The copy must hold the refused bytes unchanged, including the extra or missing end.
    EXPECT_EQ(ReadBytes(dir / "Pelmora.HSC.bad"), b);
    EXPECT_TRUE(ErrorLogged("Kept the refused scores as Pelmora.HSC.bad"));
    EXPECT_EQ(ReadBytes(File()), encode_scoretable(builtin_scoretable()));
  }
}

TEST_F(LocalScores_, ARunningScoreReachingAStoredPlaceIsAnnounced) {
  WriteBytes(File(), encode_scoretable(Stored()));
  game->files.InvalidateCache();
  // add_score compares with the table in memory, so the stored one has to be loaded before the
  // points are added.
  game->hooks.load_local_scores();
  game->progress.new_game();
  game->progress.nscore.set_shown(7400);
  add_score(*game, 200);  // 7600: place 3 of 9000, 8000, 7000...
  EXPECT_EQ(game->score.nnotice, "New local highscore entry: 3");
}

TEST(ScoreFile, OverlongTextsAreCut) {
  ScoreTable t = builtin_scoretable();
  t[0].name = std::string(40, 'n');
  std::vector<uint8_t> b = encode_scoretable(t);
  EXPECT_EQ(b[4], 20);
  // Reading holds the length to the field as well. Taken at its word, 255 would run through the
  // rank at 58 and on into the next record.
  b[25] = 255;  // a statement length past its 32 bytes
  const auto back = decode_scoretable(b);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)[0].name.size(), 20u);
  EXPECT_EQ((*back)[0].statement.size(), 32u);
}

}  // namespace
