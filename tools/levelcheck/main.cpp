// Checks levels the way the game reads them: that the exit can be reached from the start
// and that the design rules hold. Prints one line per problem, naming its cell.
// Usage: pelmora-levelcheck [--place N] [--map] <game folder> <level>...
//        pelmora-levelcheck --campaign <game folder>
// A level is a base name relative to the game folder ("userlevel\mine", "Level\tomb01-3").
// The place (1..5) of a campaign name is taken from the name; --place sets it for others.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tools/levelcheck/level_check.h"

namespace {

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--place N] [--map] <game folder> <level>...\n"
               "       %s [--map] --campaign <game folder>\n",
               self, self);
  return 2;
}

// The middle layer, top row first: '#' blocked, 'H' rope, '/' stair, '+' a cell the player
// reaches, '.' anything else.
void PrintMap(const std::string& dir, const std::string& level, const levelcheck::Report& r) {
  platform::FileSystem files(dir);
  std::vector<uint8_t> mid;
  if (!files.ReadFile(level + ".lev", mid) || mid.size() != 10000) return;
  std::vector<std::string> rows(100, std::string(100, '.'));
  int top = 0, right = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) {
      const int c = mid[size_t(x * 100 + y)];
      char ch = c >= 200 && c != 212 && c != 229 && !(c >= 214 && c <= 217) && !(c >= 235 && c <= 252) && c != 255
                    ? '#' : (c >= 1 && c <= 3) ? 'H' : (c >= 214 && c <= 217) ? '/' : '.';
      rows[size_t(y)][size_t(x)] = ch;
      if (c) top = std::max(top, y), right = std::max(right, x);
    }
  for (const auto& [x, y] : r.reached) rows[size_t(y)][size_t(x)] = '+';
  for (int y = top; y >= 0; --y) std::printf("  %3d %s\n", y, rows[size_t(y)].substr(0, size_t(right + 1)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int place = -1;
  bool campaign = false;
  bool map = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--place" && i + 1 < argc) {
      place = std::atoi(argv[++i]);
      if (place < 0 || place > 5) return Usage(argv[0]);
    } else if (a == "--map") {
      map = true;
    } else if (a == "--campaign") {
      campaign = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(argv[0]);
    } else {
      args.push_back(a);
    }
  }
  if (args.empty() || (!campaign && args.size() < 2)) return Usage(argv[0]);
  const std::string dir = args[0];
  std::vector<std::string> levels(args.begin() + 1, args.end());
  if (campaign) {
    platform::FileSystem files(dir);
    for (int world = 1; world <= 8; ++world)
      for (int p = 1; p <= 5; ++p) {
        std::string base = "Level\\tomb0" + std::to_string(world) + "-" + std::to_string(p);
        if (files.Exists(base + ".lev")) levels.push_back(base);
      }
    if (levels.empty()) {
      std::fprintf(stderr, "no campaign levels under %s\n", dir.c_str());
      return 1;
    }
  }
  int failed = 0;
  for (const std::string& level : levels) {
    int world = 1;
    if (campaign) world = level[11] - '0';
    const int p = place >= 0 ? place : levelcheck::PlaceOfName(level);
    levelcheck::Report r = levelcheck::CheckLevelFiles(dir, level, p, world);
    if (r.ok()) {
      std::printf("%s: ok (%d cells reachable)\n", level.c_str(), r.reachedCells);
    } else {
      ++failed;
      std::printf("%s: %zu problem(s)\n", level.c_str(), r.problems.size());
      for (const auto& pr : r.problems) std::printf("  (%d, %d) %s: %s\n", pr.x, pr.y, pr.rule.c_str(), pr.message.c_str());
    }
    if (map) PrintMap(dir, level, r);
  }
  return failed ? 1 : 0;
}
