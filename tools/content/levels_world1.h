#pragma once
#include <string>
#include <vector>

// Hand-made levels, each drawn as rows of characters (top row first, one character per
// cell) and turned into the five level files the game reads.
//
// Structure        '#' wall (with a facade in front)   ' ' free (the back-wall panels
//                  show behind)   '.' free with a stone wall behind   'H' rope
//                  '=' wooden footbridge
//                  'l' 'L' stair pieces climbing left (lower 214, upper 215)
//                  'n' 'N' stair pieces climbing right (lower 216, upper 217)
// Doors (front)    'S' player start   'E' exit   'G' locked gate   'C' crypt with the
//                  sarcophagus   'V' crypt with the crumbling floor   '1'..'9' transport
//                  doors: the two cells with the same digit lead to each other
// Back             'T' torch   'B' fire bowl
// Middle           '^' level-up shrine (in a floor row, under the cell the hero
//                  stands on to open the shop)   'K' key   'U' rune
// Items            'y' skull bottle  'c' chest  'q' gold  'Y' shield bottle  'Q' golden
//                  'h' heart  't' treasure  'j' coin jar  'a' three bullets  'A' bullet box
//                  '$' coin  '*' diamond  'M' map  'R' rocket  'F' rifle
// Monsters         'm' spike  'b' bat (on a rope)  'p' spider  'g' ghost  'f' bee
//                  'r' mouse  'o' goblin  'u' mummy  'k' frog  'x' giant frog  'z' wizard
// Traps            'w' spikes up  'W' spikes down  '<' '>' cobra left/right  's' saw up
//                  'X' saw down  '{' '}' island head left/right  '(' ')' twin snake
//                  left/right  '@' dragon  '&' monster base
//
// The bottom row is y = 1, the left column x = 0.
namespace content {
class ContentTree;

struct LevelDesign {
  std::string base;  // "Level\\tomb01-1"
  int world = 1;
  std::vector<std::string> rows;
};

// Writes ".lev", ".le1", ".le3", ".doo" and ".cfg"; a malformed design (ragged rows, an
// unknown character, a door digit not used exactly twice) fails the run.
void WriteDesignedLevel(ContentTree& tree, const LevelDesign& design);

// The five levels of world 1, and the thirty-five of worlds 2 to 8 (levels_worlds2_8.cpp).
const std::vector<LevelDesign>& World1Levels();
const std::vector<LevelDesign>& LaterWorldLevels();
// Writes all forty.
void WriteCampaignLevels(ContentTree& tree);

}  // namespace content
