/*
 * Checks the 48-byte saved-game record and the functions that write, read and apply it. The record
 * tests work in memory: one pins the byte layout, the other feeds records to apply_savedgame and
 * looks at the resulting progress. The SavedGames tests run a game over a test folder, save
 * through save_Game or the statistics hooks, and then look both at the raw files and at Lastgame
 * in Stats.ini. Where a test changes that folder itself, it calls InvalidateCache before the game
 * next uses the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/ini_file.h"
#include "game/flow/registration.h"
#include "game/flow/results_screen.h"
#include "game/scores/saved_game.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line-end bytes as they are on every platform. A file that cannot be opened
// gives an empty vector, so callers check the size before they index.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Each byte becomes unsigned before its shift, so a top byte of 0x80 or more cannot shift into the
// sign of an int. Four bytes of 0xff give -1. Nothing checks the range: at + 3 must lie inside b.
int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// Every field a value of its own, one negative and one past 16 bits, so a swapped pair
// or a wrong byte order shows.
SavedGame Distinct() {
  // The values fill the members by position, so a reordered struct changes what each one means.
  // The first is 118611, or 0x1CF53, stored as 53 CF 01 00.
  return SavedGame{48611 + 70000, 2, 6, 5, -1, 6, 10, 3, 2, 4, 1, 7};
}

TEST(SavedGameRecord, FieldsSitInOrderLittleEndianAndReadBack) {
  const SavedGame g = Distinct();
  const auto bytes = encode_savedgame(g);
  const std::vector<uint8_t> b(bytes.begin(), bytes.end());
  ASSERT_EQ(b.size(), 48u);
  const int32_t expected[12] = {48611 + 70000, 2, 6, 5, -1, 6, 10, 3, 2, 4, 1, 7};
  // Twelve fields of four bytes without padding make the 48; field i starts at i * 4.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(Le32(b, i * 4), expected[i]) << "field at " << i * 4;
  EXPECT_EQ(b[0], uint8_t((48611 + 70000) & 0xff)) << "low byte first";
  // The fifth field, -1, starts at 4 * 4 = 16 and is stored in two's complement, so its low byte
  // is 0xff.
  EXPECT_EQ(b[16], 0xff);
  const auto back = decode_savedgame(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, g);
  EXPECT_FALSE(decode_savedgame(std::span<const uint8_t>(b.data(), 47))) << "a short file is no record";
}

TEST(SavedGameRecord, LoadingFillsHeartsLiftsLevelZeroAndCorrectsTheRank) {
  struct Case {
    const char* what;
    int32_t level, rank, storedScore;
    int32_t wantLevel, wantRank;
  };
  // Rank 11 is worked out again from the stored score: 1500 gives 10, 2500 gives 1, 5001 gives 2,
  // 12000 gives 3 and 20001 gives 4. Ranks 7 and 10 stay whatever the score says. The level is
  // held to 1 through 40, and a rank of -3 becomes 0.
  const Case cases[] = {
      {"level 0 loads as 1", 0, 3, 60000, 1, 3},
      {"rank 11, stored 12000", 6, 11, 12000, 6, 3},
      {"rank 11, stored 2500", 6, 11, 2500, 6, 1},
      {"rank 11, stored 1500", 6, 11, 1500, 6, 10},
      {"rank 11, stored 20001", 6, 11, 20001, 6, 4},
      {"rank 11, stored 5001", 6, 11, 5001, 6, 2},
      {"rank 7 unchanged", 6, 7, 12000, 6, 7},
      {"rank 10 unchanged", 6, 10, 100, 6, 10},
      {"a damaged file: rank -3, level 99", 99, -3, 100, 40, 0},
      {"a damaged file: level -7", -7, 2, 100, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedGame g = Distinct();
    g.level = c.level;
    g.rank = c.rank;
    g.score = c.storedScore;
    // Hearts and their maximum differ here, so the 6 expected below can only come from maxhearts.
    g.hearts = 2;
    g.maxhearts = 6;
    PlayerProgress p;
    p.splayername = "Indy";
    apply_savedgame(g, p);
    EXPECT_EQ(p.nlevel, c.wantLevel);
    EXPECT_EQ(p.nrank, c.wantRank);
    EXPECT_EQ(p.nhearts, 6) << "hearts load at their maximum";
    EXPECT_EQ(p.nmaxhearts, 6);
    // The record's score already carries the offset; loading must take it over as it is and not
    // add the offset again.
    EXPECT_EQ(p.nscore.stored_with_offset(), c.storedScore);
    EXPECT_EQ(p.nammo, 5);
    EXPECT_EQ(p.nrockets, -1);
    EXPECT_EQ(p.nmaxammo, 10);
    EXPECT_EQ(p.nmaxrockets, 3);
    EXPECT_EQ(p.nspeedup, 2);
    EXPECT_EQ(p.nclimbup, 4);
    EXPECT_EQ(p.nextraup, 1);
    EXPECT_EQ(p.splayername, "Indy") << "the name is the file's, not the record's";
  }
}

TEST(SavedGameNames, OnlyPlainNamesInTheGamesFolder) {
  for (const char* ok : {"Player 1.sav", "INDY-2", "mine.lev", "a.b"}) EXPECT_TRUE(safe_file_name(ok)) << ok;
  // Two dots in a row are enough for a refusal, even inside "a..b.sav", while the single dot of
  // "a.b" passes. Both kinds of slash, a colon and control characters are refused too.
  for (const char* bad : {"", "..", "../Stats.ini", "a..b.sav", "/etc/passwd", "sub/x.sav", "sub\\x.sav", "C:x",
                          "tab\there", "new\nline"})
    EXPECT_FALSE(safe_file_name(bad)) << bad;
}

class SavedGames : public GameFixture {
protected:
  // The statistics tests call the game through its hooks, which have to be registered once the
  // game exists.
  void SetUp() override {
    MakeGame("saves");
    register_local_scores(*game);
  }
  std::string Lastgame() const { return ini::ReadString(game->files, "Stats.ini", "Pelmora2", "Lastgame", "<none>"); }
};

TEST_F(SavedGames, SaveWritesFortyEightBytesUnderThePlayersNameAndLastgame) {
  PlayerProgress& p = game->progress;
  p.new_game();
  p.nlevel = 6;
  p.nscore.set_shown(1234);
  p.nhearts = 2;
  ASSERT_TRUE(save_Game(*game));
  const auto b = ReadBytes(dir / "Player 1.sav");
  ASSERT_EQ(b.size(), 48u);
  EXPECT_EQ(Le32(b, 0), 1234 + ProgressScore::kOffset) << "the score keeps its offset";
  // The file keeps the 2 hearts the player had; it is apply_savedgame that raises them to the
  // maximum on loading.
  EXPECT_EQ(Le32(b, 4), 2);
  EXPECT_EQ(Le32(b, 8), 6);
  EXPECT_EQ(Lastgame(), "Player 1");
  // Saved again: the file is replaced, not appended to.
  p.nlevel = 7;
  ASSERT_TRUE(save_Game(*game));
  EXPECT_EQ(ReadBytes(dir / "Player 1.sav").size(), 48u);
  EXPECT_EQ(Le32(ReadBytes(dir / "Player 1.sav"), 8), 7);

  std::string player;
  const auto back = read_savedgame(*game, "Player 1", &player);
  ASSERT_TRUE(back);
  EXPECT_EQ(player, "Player 1");
  EXPECT_EQ(back->level, 7);
  // The name works with or without its ending, and the player's name comes back without it.
  ASSERT_TRUE(read_savedgame(*game, "Player 1.sav", &player));
  EXPECT_EQ(player, "Player 1");
}

TEST_F(SavedGames, AUserLevelNeitherSavesNorMovesLastgame) {
  game->progress.new_game();
  game->progress.splayername = "Indy";
  game->progress.nlevel = 3;
  ASSERT_TRUE(save_Game(*game));
  game->level.bolUserLevel = true;
  game->progress.splayername = "Player 1";
  game->progress.nlevel = 1;
  // Skipping the save for a user level counts as success, so true does not prove that a file was
  // written. Lastgame still names Indy from the save before.
  EXPECT_TRUE(save_Game(*game));
  EXPECT_FALSE(fs::exists(dir / "Player 1.sav"));
  EXPECT_EQ(Lastgame(), "Indy");
}

TEST_F(SavedGames, ASaveThatCannotBeWrittenIsLoggedAndChangesNothing) {
  fs::create_directories(dir / "Player 1.sav");  // a folder where the file goes
  // The folder was made directly on disk, so the game's cached view of its files has to be dropped
  // first.
  game->files.InvalidateCache();
  game->progress.new_game();
  game->progress.nlevel = 2;
  EXPECT_FALSE(save_Game(*game));
  EXPECT_TRUE(ErrorLogged("Error saving game"));
  // Lastgame moves only with a save that worked; otherwise it would name a game that is not there.
  EXPECT_EQ(Lastgame(), "<none>");
  game->progress.splayername = "../outside";
  EXPECT_FALSE(save_Game(*game));
  // With ".sav" added, the refused name would have landed one folder above the game's own.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "outside.sav"));
}

TEST_F(SavedGames, MissingShortOrRefusedFilesReadAsNothing) {
  std::ofstream(dir / "Short.sav", std::ios::binary) << std::string(47, 'x');
  // This file has the full 48 bytes, so its size cannot be the reason it reads as nothing: the
  // name "../Escape" has to be refused.
  std::ofstream(dir.parent_path() / "Escape.sav", std::ios::binary) << std::string(48, 'x');
  game->files.InvalidateCache();
  for (const char* name : {"Nobody", "Short", "Short.sav", "../Escape", "*.sav"}) {
    std::string player;
    EXPECT_FALSE(read_savedgame(*game, name, &player)) << name;
  }
}

TEST_F(SavedGames, StatisticsSurviveARestart) {
  // "Monstersharmed" and "MonstersHarmed" are one key.
  std::ofstream(dir / "Stats.ini", std::ios::binary) << "[Pelmora2]\r\nMonstersharmed=5\r\nLastgame=Indy\r\n";
  game->files.InvalidateCache();
  game->hooks.load_statistics();
  EXPECT_EQ(game->round.stats.nstatmonstersharmed, 5);
  // A counter missing from the file loads as 0.
  EXPECT_EQ(game->round.stats.nstatplayerharmedtrap, 0);
  game->round.stats.nstatmonstersharmed = 12;
  game->round.stats.nstatplayerharmedmonster = 3;
  game->round.stats.nstatplayerharmedtrap = 4;
  game->hooks.save_statistics();
  EXPECT_EQ(Lastgame(), "Indy") << "the counters' save keeps the other keys";

  // The first game is destroyed before the second is built, so the counters can only come back
  // through Stats.ini.
  game.reset();
  game = std::make_unique<Game>(dir.string() + "/");
  // The new game starts with hooks of its own, which need registering before load_statistics can
  // be called.
  register_local_scores(*game);
  game->hooks.load_statistics();
  EXPECT_EQ(game->round.stats.nstatmonstersharmed, 12);
  EXPECT_EQ(game->round.stats.nstatplayerharmedmonster, 3);
  EXPECT_EQ(game->round.stats.nstatplayerharmedtrap, 4);
}

TEST_F(SavedGames, LeavingTheResultsRecordsTheLastCampaignGameBelowLevelForty) {
  struct Case {
    int32_t level, world;
    bool user;
    bool written;
  };
  // Levels 2 and 39 are the ends of the range that is recorded; 1 and 40 lie just outside it.
  // Level 7 would count, but as a user level it is left out.
  const Case cases[] = {{1, 1, false, false}, {2, 1, false, true}, {39, 8, false, true},
                        {40, 8, false, false}, {7, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Without this, the "Indy" written for level 2 would still be there when level 40 expects
    // nothing.
    fs::remove(dir / "Stats.ini");
    game->files.InvalidateCache();
    game->progress.splayername = "Indy";
    game->progress.nlevel = c.level;
    game->progress.nwelt = c.world;
    game->level.bolUserLevel = c.user;
    leave_success(*game);
    EXPECT_EQ(Lastgame(), c.written ? "Indy" : "<none>");
  }
}

}  // namespace
