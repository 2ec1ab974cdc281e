// World 1's five levels, drawn in the characters of levels_world1.h. Difficulty rises from
// level to level: more floors, more monsters and traps, and the tougher kinds later.
#include "tools/content/levels_world1.h"

namespace content {

const std::vector<LevelDesign>& World1Levels() {
  static const std::vector<LevelDesign> levels = {
      // Descent through five terraces: a zig-zag down, the key on the second floor, the gate on
      // the third.
      {"Level\\tomb01-1", 1, {
          "##############################################",
          "# S  T  q   $ .. T  h   $  T  m  q T  $  .H  #",
          "##########################################H###",
          "# .. K T  $  c  T  q   H   T  $   w  T  q H .#",
          "#######################H######################",
          "# h  T  q  ..  T  $  a H  G  T  $  m  T H  j #",
          "########################################H#####",
          "#  *  T  $  H  T  q  ..  T  r  $  T  w  H  h #",
          "############H#################################",
          "# . E  T  q H  $ T  m   t  T  $  ..  T  q  c #",
          "##############################################",
      }},
      // A bat-haunted shaft, a hall with a footbridge, a hidden room behind a transport door; the
      // gate before the exit on the lowest floor.
      {"Level\\tomb01-2", 1, {
          "####################################################",
          "# . T  q  $  S  T  h  q T H $ #  T  1  c  T  p  $  #",
          "##########################H#########################",
          "# $ T H q #  T m  $  T  ..H  q  T  a  $  T   H j   #",
          "######H######################################H######",
          "# K T H  $  T   q T   H   T $  o  T   q  T  .H  h  #",
          "##############========H==============########b######",
          "# h T  $  . H   T  q  H  j  T  $  T  w    T  H  q  #",
          "############H################################H######",
          "#  T  $  q  H T  c  p  T  $  ..  T  q H #   TH $   #",
          "######################################H######b######",
          "# 1  T  H  $  T  m   $  T  q  C  T  Y H  T   H  *  #",
          "########H###########################################",
          "#  * T  H  q   T $  G k  T  $  w  T  q  ..  T  E t #",
          "####################################################",
      }},
      // Eastward: up a staircase to the rune, down to the lowest floor, across a sealed block by
      // transport door, through the rune gate to the exit.
      {"Level\\tomb01-3", 1, {
          "############################################################",
          "# U H T  q  $  T h  # ..  H  T  q     T # $  T  *   T  Hq  #",
          "####H#####################H############################H####",
          "# $ H  T  *  T  q   # T $ H      T jH p #  TH  $  M  T H h #",
          "####H#####################H##Lll####H#######H##########H####",
          "# h H T    $  T q H  T o  H  #Ll $ TH q   T Hw  #  T  $H c #",
          "####H##nnN########H#################H#######b###############",
          "# S HT nN# $  T q H # T  $  r  T  c H.. #  TH q  ..  T  $  #",
          "######^###########b#################H#######H###############",
          "# $  T  h   q  T  H #  q  m  T   $  H T #  1H H T  q  y  $ #",
          "##################H###########################H#############",
          "#  T  q  $    T   H  a  p   1 #  $ T  w  q  T H  $  G T  E #",
          "############################################################",
      }},
      // Upward through eight floors: a staircase, a guarded key gallery, a transport door across,
      // the gate on the top floor.
      {"Level\\tomb01-4", 1, {
          "########################################################",
          "# $  T  qH h  #  T  ..H  T  $  o  T  q  G  T  *   E  t #",
          "#########H############H#################################",
          "# q  H T H$  m  T  q  H  T W  #  T  $  u  T  q H  T  j #",
          "#####H#########################################H########",
          "#> K H  T  q  $  T  2   T  $  f  T  ..  #   T qH  T  h #",
          "###############################################b########",
          "# h  T   $  H  T q  #  T H$  k  T  c  w  T  $  HT Hq < #",
          "############H############H########################H#####",
          "# $  T  q   H  T  $  p  TH q  s  H  # T  $  r  T  H 2  #",
          "#################################H######################",
          "# q  T  H  $  T  h  m   T  $  V  H  T   H  q  T  $   a #",
          "########H###############################H###############",
          "# *  T  H   q  T  $  ..    T   j  T  q  H  T Hp  $  T  #",
          "#######################nnN###################H##########",
          "# S  T  q  $  T  h  r  nN# T  $  w  T  q  T  H$ m  T c #",
          "########################################################",
      }},
      // The deepest climb: two ways up from the bottom, two door pairs, a mummy-guarded key vault,
      // a wizard below the top floor.
      {"Level\\tomb01-5", 1, {
          "############################################################",
          "# t * H T $ #  T  h  q T  H $   T G  u  T $  E     T     c #",
          "######H###################H#######################^#########",
          "# q T H $  o  T  q  W  T  Hh  #  T  $  z  T  q  H  T  $  j #",
          "##########################b#####################H###########",
          "# $ HT  q  X  T  $  # T H H 1   T q H & #  T  $ H  THq  h  #",
          "####H###################H###########H###############H#######",
          "# >KHu  T  q  $  T  g   H  T  # q  TH  $  w  T  o  $H T H< #",
          "########################H###############################H###",
          "# h  T  H # $ T  q  p w H  T $   T  q  u  T  1  $ #  T  Hq #",
          "########H###############################################b###",
          "# $  T  H q  T   $  k  T  q 2 #  T  $  f  T  s  q  T  $ H  #",
          "########b###############################################H###",
          "# q  T  H $  T  # q H T  $  C  T  q  x  T   #  $  T  .. H  #",
          "####################H##############################nnN##H###",
          "# $  TH q  @  T  $  H T  q  2 #  T  r   H  T  $  qHnN#  HT #",
          "######H#############b###################H#########H#########",
          "# *  TH q   # T  $  H  T  m  S   T  q   H  Tw #  TH R  $ A #",
          "############################################################",
      }},
  };
  return levels;
}

}  // namespace content
