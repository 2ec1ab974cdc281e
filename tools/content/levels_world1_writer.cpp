// Turns a level drawn in characters into the five files of a level.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/content/content_tree.h"
#include "tools/content/levels_world1.h"
#include "tools/content/texture.h"

namespace content {

namespace {

constexpr int kSize = 100;

// Free cells leave the back layer open, so the darker back-wall panels show behind the
// play layer and the corridors read against the stone around them.
struct Cell {
  int middle = 0, front = 0, back = 0;
};

// The character legend of levels_world1.h. False for a character it does not know.
bool Decode(char ch, Cell& c) {
  static const std::map<char, int> middleCodes = {
      {'H', 1},   {'=', 210}, {'l', 214}, {'L', 215}, {'n', 216}, {'N', 217}, {'^', 229}, {'K', 162}, {'U', 165},
      {'y', 150}, {'c', 151}, {'q', 152}, {'Y', 153}, {'Q', 154}, {'h', 155}, {'t', 156}, {'j', 157}, {'a', 158},
      {'A', 159}, {'$', 160}, {'*', 161}, {'M', 163}, {'R', 164}, {'F', 166}, {'m', 50},  {'b', 51},  {'p', 52},
      {'g', 53},  {'f', 54},  {'r', 55},  {'o', 56},  {'u', 57},  {'k', 58},  {'x', 59},  {'z', 60},  {'w', 180},
      {'W', 181}, {'<', 182}, {'>', 183}, {'s', 184}, {'X', 185}, {'{', 186}, {'}', 187}, {'(', 188}, {')', 189},
      {'@', 190}, {'&', 191}, {'S', 255}};
  static const std::map<char, int> frontCodes = {{'E', 221}, {'G', 225}, {'C', 220}, {'V', 224}};
  c = Cell{};
  if (ch == '#') {
    c.middle = c.front = c.back = 200;
  } else if (ch == ' ') {
  } else if (ch == '.') {
    c.back = 200;
  } else if (ch == 'T') {
    c.back = 212;
  } else if (ch == 'B') {
    c.back = 218;
  } else if (ch >= '1' && ch <= '9') {
    c.front = 222;
  } else if (auto m = middleCodes.find(ch); m != middleCodes.end()) {
    c.middle = m->second;
  } else if (auto f = frontCodes.find(ch); f != frontCodes.end()) {
    c.front = f->second;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void WriteDesignedLevel(ContentTree& tree, const LevelDesign& d) {
  const int height = int(d.rows.size());
  if (height == 0 || height > 90) return tree.Fail(d.base + ": a level needs 1 to 90 rows");
  const int width = int(d.rows[0].size());
  if (width > 91) return tree.Fail(d.base + ": a level is at most 91 cells wide");
  // Column by column, y upward: cell (x, y) is byte x * 100 + y.
  std::vector<uint8_t> front(kSize * kSize), middle(kSize * kSize), back(kSize * kSize);
  std::map<char, std::vector<std::array<int, 2>>> doors;
  for (int r = 0; r < height; ++r) {
    const std::string& row = d.rows[size_t(r)];
    if (int(row.size()) != width)
      return tree.Fail(d.base + ": row " + std::to_string(r + 1) + " is " + std::to_string(row.size()) +
                       " cells wide, the first " + std::to_string(width));
    const int y = height - r;  // the bottom row is y = 1
    for (int x = 0; x < width; ++x) {
      Cell c;
      const char ch = row[size_t(x)];
      if (!Decode(ch, c))
        return tree.Fail(d.base + ": unknown character '" + std::string(1, ch) + "' at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
      // Now and then a carved front object instead of a plain facade, away from the frame.
      const bool frame = x == 0 || x == width - 1 || r == 0 || r == height - 1;
      if (c.front == 200 && !frame && Hash(uint32_t(x), uint32_t(y), uint32_t(d.base.size() * 31 + uint32_t(d.base.back()))) % 11 == 0)
        c.front = 230 + int(Hash(uint32_t(x), uint32_t(y), 7) % 5);
      const size_t i = size_t(x * kSize + y);
      middle[i] = uint8_t(c.middle);
      front[i] = uint8_t(c.front);
      back[i] = uint8_t(c.back);
      if (ch >= '1' && ch <= '9') doors[ch].push_back({x, y});
    }
  }
  // Door table: twenty records of four little-endian 32-bit integers, each door of a pair
  // leading to the other.
  std::vector<uint8_t> doo(20 * 16, 0);
  size_t record = 0;
  for (const auto& [digit, cells] : doors) {
    if (cells.size() != 2) return tree.Fail(d.base + ": transport door '" + std::string(1, digit) + "' needs exactly two cells");
    for (int k = 0; k < 2; ++k) {
      if (record >= 20) return tree.Fail(d.base + ": more than twenty transport doors");
      const int32_t v[4] = {cells[size_t(k)][0], cells[size_t(k)][1], cells[size_t(1 - k)][0], cells[size_t(1 - k)][1]};
      for (int j = 0; j < 4; ++j)
        for (int b = 0; b < 4; ++b) doo[record * 16 + size_t(j) * 4 + size_t(b)] = uint8_t(uint32_t(v[j]) >> (8 * b));
      ++record;
    }
  }
  tree.WriteBytes(d.base + ".doo", doo);
  tree.WriteBytes(d.base + ".lev", middle);
  tree.WriteBytes(d.base + ".le1", front);
  tree.WriteBytes(d.base + ".le3", back);
  tree.WriteText(d.base + ".cfg", "[]\r\nEnvironment:=" + std::to_string(d.world) + "\r\nNextLevel:=\r\n");
}

void WriteCampaignLevels(ContentTree& tree) {
  for (const LevelDesign& d : World1Levels()) WriteDesignedLevel(tree, d);
  for (const LevelDesign& d : LaterWorldLevels()) WriteDesignedLevel(tree, d);
}

}  // namespace content
