#include "tools/content/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/ini_files.h"
#include "tools/content/sounds_synth.h"

namespace content {
namespace {

using namespace synth;
constexpr Wave kSine = Wave::Sine, kTri = Wave::Triangle, kSaw = Wave::Saw, kSquare = Wave::Square;

// Vowel formants (first, second) for the grunts, moans and calls.
constexpr double kA[2] = {800, 1200}, kO[2] = {500, 900}, kU[2] = {350, 750}, kE[2] = {500, 1800}, kI[2] = {300, 2200};

struct VoiceLine {
  const char* english;
  const char* german;
};
// Effects 47, 48 and 49.
const VoiceLine kVoiceLines[3] = {
    {"Move left or right to avoid the obstacles!", "Weiche den Hindernissen nach links und rechts aus!"},
    {"This tomb hides old treasures. Find the key and the way out!",
     "Dieses Grab birgt alte Schätze. Finde den Schlüssel und den Ausgang!"},
    {"Press fire to jump, and down to duck!", "Feuer springt, nach unten duckst du dich!"},
};

// Stone dragged over stone: low grinding noise that judders, with a rumble under it.
void StoneGrind(Buffer& b, double start, double len, uint32_t seed) {
  Noise(b, start, 0.6, Env{0.08, len - 0.3, 0.22}, 120, 900, seed);
  Pulse(b, start, len, 13, 0.5);
  Tone(b, start, 55, 48, kSaw, 0.25, Env{0.1, len - 0.35, 0.25});
  Crackle(b, start, len, 25, 0.35, 1500, seed + 1);
}

// A thud: a falling sine under a short noise knock.
void Thud(Buffer& b, double start, double f, double amp, uint32_t seed) {
  Tone(b, start, f, f * 0.5, kSine, amp, Env{0.002, 0.01, 0.18});
  Noise(b, start, amp * 0.5, Env{0.001, 0.005, 0.05}, 0, 1200, seed);
}

// A bright metallic ping made of inharmonic partials.
void Ping(Buffer& b, double start, double f, double amp, double decay) {
  const double partials[] = {1.0, 2.76, 5.4};
  for (int i = 0; i < 3; ++i) Tone(b, start, f * partials[i], f * partials[i], kSine, amp / (i + 1), Env{0.001, 0, decay / (i + 1)});
}

void Explosion(Buffer& b, double start, double len, uint32_t seed) {
  Noise(b, start, 1.0, Env{0.003, 0.05, len * 0.8}, 0, 2500, seed);
  Tone(b, start, 90, 35, kSine, 0.9, Env{0.003, 0.05, len * 0.7});
  Crackle(b, start + 0.05, len * 0.8, 40, 0.4, 2000, seed + 1);
}

void Buzz(Buffer& b, double start, double f0, double f1, double len, double amp) {
  Tone(b, start, f0, f1, kSaw, amp, Env{0.03, len - 0.13, 0.1}, 9, 0.03);
  Tone(b, start, f0 * 1.01, f1 * 1.01, kSaw, amp * 0.6, Env{0.03, len - 0.13, 0.1}, 7, 0.02);
  Pulse(b, start, len, 31, 0.35);
}

Buffer Make(int k) {
  switch (k) {
    case 0: {  // footstep in the tomb: a soft heel knock and grit under the sole
      Buffer b(0.16);
      Thud(b, 0, 120, 0.8, 1);
      Noise(b, 0.01, 0.35, Env{0.004, 0.02, 0.07}, 800, 5000, 2);
      return b;
    }
    case 1: {  // pistol shot: a sharp crack that rings off the walls
      Buffer b(0.45);
      Noise(b, 0, 1.0, Env{0.0005, 0.01, 0.12}, 0, 7000, 3);
      Tone(b, 0, 180, 60, kSine, 0.7, Env{0.001, 0.01, 0.15});
      Room(b, 0.35);
      return b;
    }
    case 2:    // rope climbed up: fibres rubbing, a short creak
    case 3: {  // and down, a little lower
      Buffer b(0.32);
      const double f = k == 2 ? 1.0 : 0.8;
      SweptNoise(b, 0, 0.6, Env{0.03, 0.12, 0.12}, 1800 * f, 2600 * f, 3, 4 + uint32_t(k));
      Tone(b, 0.02, 330 * f, 300 * f, kSaw, 0.12, Env{0.02, 0.08, 0.1}, 0, 0);
      Pulse(b, 0, 0.3, 22, 0.6);
      return b;
    }
    case 4: {  // the hero is hurt: "ugh"
      Buffer b(0.42);
      Voice(b, 0, 180, 120, kU[0], kU[1], 0.9, Env{0.01, 0.12, 0.25}, 0.25);
      Thud(b, 0, 90, 0.3, 5);
      return b;
    }
    case 5: {  // jump: a short breath and the air rushing past
      Buffer b(0.3);
      Voice(b, 0, 220, 260, kA[0], kA[1], 0.4, Env{0.01, 0.04, 0.08}, 0.6);
      SweptNoise(b, 0.02, 0.5, Env{0.03, 0.06, 0.16}, 600, 2400, 2, 6);
      return b;
    }
    case 6: {  // +50: a coin's bright two-note bling
      Buffer b(0.42);
      Ping(b, 0, 1318, 0.6, 0.12);
      Ping(b, 0.07, 1976, 0.6, 0.3);
      return b;
    }
    case 7: {  // bat: quick leathery wing beats
      Buffer b(0.55);
      Noise(b, 0, 0.7, Env{0.02, 0.4, 0.12}, 300, 2500, 7);
      Pulse(b, 0, 0.55, 16, 0.95);
      return b;
    }
    case 8: {  // a creature's call: a throaty growl
      Buffer b(0.75);
      Voice(b, 0, 90, 75, kO[0], kO[1], 0.8, Env{0.05, 0.4, 0.28}, 0.5, 7, 8);
      Pulse(b, 0, 0.75, 23, 0.5);
      return b;
    }
    case 9: {  // a creature in pain: a squeal falling away
      Buffer b(0.45);
      Voice(b, 0, 420, 200, kE[0], kE[1], 0.8, Env{0.01, 0.1, 0.3}, 0.35, 9, 9);
      return b;
    }
    case 10: {  // sarcophagus lid: a heavy stone slab scraping aside
      Buffer b(1.6);
      StoneGrind(b, 0, 1.5, 10);
      Thud(b, 1.4, 70, 0.7, 11);
      return b;
    }
    case 11: {  // floor button: a stone click sinking in
      Buffer b(0.28);
      Noise(b, 0, 0.6, Env{0.001, 0.005, 0.03}, 1500, 0, 12);
      Thud(b, 0.03, 150, 0.8, 13);
      return b;
    }
    case 12: {  // door or gate: stone on stone
      Buffer b(1.3);
      StoneGrind(b, 0, 1.2, 14);
      return b;
    }
    case 13: {  // fire: a bed of hiss with crackling sparks
      Buffer b(1.5);
      Noise(b, 0, 0.25, Env{0.2, 1.0, 0.3}, 200, 3000, 15);
      Crackle(b, 0.05, 1.4, 30, 0.9, 1200, 16);
      return b;
    }
    case 14: {  // water drip: a drop that plops with a rising pitch
      Buffer b(0.45);
      Tone(b, 0, 900, 1900, kSine, 0.8, Env{0.001, 0.01, 0.06});
      Tone(b, 0.05, 1400, 1500, kSine, 0.25, Env{0.002, 0, 0.3});
      Room(b, 0.3);
      return b;
    }
    case 15: {  // menu click
      Buffer b(0.07);
      Noise(b, 0, 0.6, Env{0.0005, 0.002, 0.015}, 2000, 0, 17);
      Tone(b, 0, 1800, 1500, kSine, 0.5, Env{0.001, 0.005, 0.03});
      return b;
    }
    case 17: {  // ghost destroyed: a wail sucked away with a shimmer
      Buffer b(0.85);
      Voice(b, 0, 600, 150, kO[0], kO[1], 0.6, Env{0.02, 0.3, 0.45}, 0.4, 6, 18);
      SweptNoise(b, 0, 0.5, Env{0.05, 0.3, 0.4}, 3000, 400, 4, 19);
      return b;
    }
    case 18: {  // bat in pain: a tiny squeak
      Buffer b(0.26);
      Tone(b, 0, 3200, 2400, kTri, 0.8, Env{0.005, 0.06, 0.15}, 30, 0.05);
      return b;
    }
    case 19: {  // spider in pain: a dry hiss and chitter
      Buffer b(0.35);
      Noise(b, 0, 0.5, Env{0.005, 0.1, 0.2}, 2500, 0, 20);
      Crackle(b, 0, 0.3, 60, 0.8, 2000, 21);
      return b;
    }
    case 20: {  // transport door: planks creaking open, then a knock
      Buffer b(0.85);
      Tone(b, 0, 260, 340, kSaw, 0.35, Env{0.05, 0.4, 0.15}, 11, 0.04);
      Pulse(b, 0, 0.6, 17, 0.7);
      Thud(b, 0.62, 110, 0.8, 22);
      return b;
    }
    case 22: {  // trap fires: a hiss and a pop
      Buffer b(0.45);
      SweptNoise(b, 0, 0.7, Env{0.01, 0.1, 0.25}, 1200, 4000, 2, 23);
      Thud(b, 0, 200, 0.6, 24);
      return b;
    }
    case 23: {  // spikes or saw: metal shooting out
      Buffer b(0.4);
      SweptNoise(b, 0, 0.7, Env{0.005, 0.06, 0.12}, 2500, 5000, 5, 25);
      Ping(b, 0.04, 1100, 0.5, 0.3);
      return b;
    }
    case 24: {  // bee: a fat buzz
      Buffer b(0.8);
      Buzz(b, 0, 210, 230, 0.78, 0.6);
      return b;
    }
    case 25: {  // bee in pain: the buzz jumps up and cuts
      Buffer b(0.36);
      Buzz(b, 0, 240, 520, 0.34, 0.6);
      return b;
    }
    case 26: {  // empty: a dry double click of the hammer
      Buffer b(0.14);
      Noise(b, 0, 0.8, Env{0.0005, 0.002, 0.012}, 1800, 0, 26);
      Noise(b, 0.06, 0.6, Env{0.0005, 0.002, 0.012}, 1500, 0, 27);
      Tone(b, 0, 2400, 2200, kSine, 0.3, Env{0.001, 0, 0.02});
      return b;
    }
    case 27: {  // mouse: two quick squeaks
      Buffer b(0.42);
      Tone(b, 0, 2600, 3200, kSine, 0.7, Env{0.005, 0.05, 0.06}, 40, 0.03);
      Tone(b, 0.2, 2800, 3400, kSine, 0.7, Env{0.005, 0.06, 0.08}, 40, 0.03);
      return b;
    }
    case 28: {  // mouse in pain: a long high squeal
      Buffer b(0.32);
      Tone(b, 0, 3600, 2600, kTri, 0.8, Env{0.005, 0.15, 0.15}, 25, 0.04);
      return b;
    }
    case 29: {  // wall breaks: a crash with tumbling debris
      Buffer b(1.3);
      Explosion(b, 0, 0.9, 28);
      Crackle(b, 0.2, 1.0, 35, 0.6, 900, 29);
      return b;
    }
    case 30: {  // mummy: a long hollow moan
      Buffer b(1.3);
      Voice(b, 0, 110, 95, kO[0], kO[1], 0.8, Env{0.25, 0.6, 0.4}, 0.45, 4, 30);
      Room(b, 0.3);
      return b;
    }
    case 31: {  // mummy in pain: a short groan
      Buffer b(0.65);
      Voice(b, 0, 140, 90, kU[0], kU[1], 0.8, Env{0.03, 0.25, 0.3}, 0.5, 5, 31);
      return b;
    }
    case 32: {  // diamond: a sparkling run upwards
      Buffer b(0.75);
      const double notes[] = {1568, 1976, 2349, 3136};
      for (int i = 0; i < 4; ++i) Ping(b, i * 0.07, notes[i], 0.45, 0.35);
      return b;
    }
    case 34: {  // a stone starts to fall / the floor cracks
      Buffer b(0.75);
      Noise(b, 0, 0.9, Env{0.001, 0.01, 0.08}, 600, 0, 34);
      Crackle(b, 0.02, 0.3, 50, 0.6, 1200, 35);
      Tone(b, 0.05, 60, 45, kSaw, 0.4, Env{0.05, 0.3, 0.3});
      LowPass(b, 3000);
      return b;
    }
    case 35: {  // rocket: ignition and a roaring whoosh away
      Buffer b(1.05);
      Thud(b, 0, 140, 0.7, 36);
      SweptNoise(b, 0.02, 0.9, Env{0.05, 0.4, 0.5}, 400, 2500, 1.5, 37);
      return b;
    }
    case 36: {  // goblin call: a nasal chatter
      Buffer b(0.62);
      Voice(b, 0, 320, 380, kE[0], kE[1], 0.8, Env{0.02, 0.35, 0.2}, 0.3, 6, 38);
      Pulse(b, 0, 0.6, 9, 0.8);
      return b;
    }
    case 37: {  // goblin in pain: a yelp
      Buffer b(0.36);
      Voice(b, 0, 500, 300, kA[0], kA[1], 0.8, Env{0.005, 0.08, 0.22}, 0.3, 6, 39);
      return b;
    }
    case 38: {  // ammunition: a metallic clack-clack
      Buffer b(0.3);
      Ping(b, 0, 2100, 0.6, 0.06);
      Noise(b, 0, 0.5, Env{0.001, 0.003, 0.02}, 2500, 0, 40);
      Ping(b, 0.1, 2500, 0.6, 0.1);
      Noise(b, 0.1, 0.5, Env{0.001, 0.003, 0.02}, 2500, 0, 41);
      return b;
    }
    case 39: {  // key: a jingle of small metal
      Buffer b(0.45);
      for (int i = 0; i < 5; ++i) Ping(b, i * 0.05, 2600 + 300 * (i % 3), 0.35, 0.12);
      return b;
    }
    case 40: {  // a gate lock: a heavy clunk and a latch
      Buffer b(0.65);
      Thud(b, 0, 90, 1.0, 42);
      Ping(b, 0.12, 700, 0.35, 0.25);
      Noise(b, 0.12, 0.4, Env{0.001, 0.01, 0.04}, 1500, 0, 43);
      return b;
    }
    case 41: {  // potion: glugs rising
      Buffer b(0.62);
      for (int i = 0; i < 5; ++i) Tone(b, i * 0.1, 300 + 60 * i, 700 + 80 * i, kSine, 0.7, Env{0.005, 0.02, 0.07});
      return b;
    }
    case 42: {  // the hero hurt, another voice: "oh"
      Buffer b(0.34);
      Voice(b, 0, 200, 140, kO[0], kO[1], 0.9, Env{0.01, 0.08, 0.22}, 0.25, 5, 44);
      return b;
    }
    case 43: {  // a trap blown up
      Buffer b(1.25);
      Explosion(b, 0, 1.2, 45);
      return b;
    }
    case 44: {  // a bullet hits flesh: a thwack
      Buffer b(0.22);
      Thud(b, 0, 180, 0.9, 46);
      Noise(b, 0, 0.5, Env{0.001, 0.01, 0.06}, 400, 3000, 47);
      return b;
    }
    case 45: {  // the hero hurt, a third voice: "ah"
      Buffer b(0.38);
      Voice(b, 0, 230, 150, kA[0], kA[1], 0.9, Env{0.01, 0.1, 0.24}, 0.3, 5, 48);
      return b;
    }
    case 46: {  // the run begins: a horn call of two notes
      Buffer b(0.85);
      Tone(b, 0, 392, 392, kSaw, 0.4, Env{0.03, 0.15, 0.1}, 5, 0.01);
      Tone(b, 0.28, 523, 523, kSaw, 0.4, Env{0.03, 0.3, 0.2}, 5, 0.01);
      LowPass(b, 1800);
      Room(b, 0.3);
      return b;
    }
    case 50: {  // the corridor rumbles and splinters fall
      Buffer b(2.0);
      Noise(b, 0, 0.8, Env{0.3, 1.1, 0.55}, 0, 250, 50);
      Tone(b, 0, 42, 38, kSaw, 0.5, Env{0.3, 1.1, 0.55});
      Crackle(b, 0.2, 1.7, 25, 0.5, 2500, 51);
      return b;
    }
    case 51: {  // ghost: a hollow wail drifting
      Buffer b(1.25);
      Voice(b, 0, 350, 520, kU[0], kU[1], 0.7, Env{0.3, 0.5, 0.4}, 0.5, 3, 52);
      SweptNoise(b, 0, 0.3, Env{0.3, 0.5, 0.4}, 800, 1600, 6, 53);
      Room(b, 0.4);
      return b;
    }
    case 52: {  // heart: a warm rising chime
      Buffer b(0.55);
      Tone(b, 0, 523, 523, kTri, 0.5, Env{0.005, 0.05, 0.3});
      Tone(b, 0.09, 659, 659, kTri, 0.5, Env{0.005, 0.05, 0.3});
      Tone(b, 0.18, 784, 784, kTri, 0.5, Env{0.005, 0.05, 0.3});
      return b;
    }
    case 53: {  // the hero dies: a long groan and the fall
      Buffer b(1.25);
      Voice(b, 0, 190, 90, kA[0], kA[1], 0.9, Env{0.02, 0.4, 0.45}, 0.35, 4, 54);
      Thud(b, 0.85, 80, 1.0, 55);
      return b;
    }
    case 54: {  // travelling through the walls: a rolling rumble
      Buffer b(0.5);
      Noise(b, 0, 0.8, Env{0.05, 0.3, 0.14}, 0, 400, 56);
      Pulse(b, 0, 0.5, 12, 0.5);
      return b;
    }
    case 55: {  // a switch: a lever clanking over
      Buffer b(0.42);
      Noise(b, 0, 0.4, Env{0.01, 0.08, 0.05}, 700, 3000, 57);
      Ping(b, 0.13, 900, 0.5, 0.2);
      Thud(b, 0.13, 130, 0.7, 58);
      return b;
    }
    case 56: {  // footstep on wood: a hollow knock
      Buffer b(0.17);
      Tone(b, 0, 240, 200, kTri, 0.8, Env{0.001, 0.01, 0.1});
      Noise(b, 0, 0.3, Env{0.001, 0.01, 0.04}, 500, 3000, 59);
      return b;
    }
    case 57: {  // rifle: the bolt worked back and forth
      Buffer b(0.45);
      Noise(b, 0, 0.7, Env{0.001, 0.01, 0.03}, 1200, 0, 60);
      Ping(b, 0, 1500, 0.4, 0.06);
      Noise(b, 0.18, 0.8, Env{0.001, 0.01, 0.04}, 1000, 0, 61);
      Ping(b, 0.18, 1300, 0.5, 0.1);
      return b;
    }
    case 58: {  // rune: a chord of bells with a shimmer
      Buffer b(0.95);
      for (double f : {880.0, 1109.0, 1319.0}) Ping(b, 0, f, 0.35, 0.8);
      SweptNoise(b, 0, 0.15, Env{0.2, 0.3, 0.4}, 4000, 8000, 8, 62);
      return b;
    }
    case 59: {  // a creature hits the ground
      Buffer b(0.42);
      Thud(b, 0, 100, 1.0, 63);
      Noise(b, 0.01, 0.4, Env{0.002, 0.03, 0.1}, 200, 1500, 64);
      return b;
    }
    case 60: {  // frog in pain: a croak going up
      Buffer b(0.32);
      Voice(b, 0, 110, 190, kO[0], kO[1], 0.8, Env{0.01, 0.1, 0.18}, 0.4, 6, 65);
      Pulse(b, 0, 0.3, 35, 0.7);
      return b;
    }
    case 61: {  // frog call: two rattling croaks
      Buffer b(0.5);
      Voice(b, 0, 95, 90, kO[0], kO[1], 0.8, Env{0.01, 0.1, 0.07}, 0.3, 6, 66);
      Voice(b, 0.25, 100, 92, kO[0], kO[1], 0.8, Env{0.01, 0.12, 0.1}, 0.3, 6, 67);
      Pulse(b, 0, 0.5, 40, 0.8);
      return b;
    }
    case 62: {  // wizard in pain
      Buffer b(0.52);
      Voice(b, 0, 260, 160, kE[0], kE[1], 0.8, Env{0.01, 0.18, 0.3}, 0.3, 6, 68);
      return b;
    }
    case 63: {  // wizard laughs: "ha ha ha ha"
      Buffer b(1.45);
      for (int i = 0; i < 5; ++i)
        Voice(b, i * 0.26, 200 - 12 * i, 180 - 12 * i, kA[0], kA[1], 0.8, Env{0.01, 0.08, 0.12}, 0.5, 5, 69 + uint32_t(i));
      Room(b, 0.35);
      return b;
    }
    case 64: {  // wizard's bolt: a falling zap
      Buffer b(0.62);
      Tone(b, 0, 2200, 180, kSquare, 0.4, Env{0.005, 0.2, 0.35}, 60, 0.15);
      SweptNoise(b, 0, 0.35, Env{0.005, 0.2, 0.35}, 5000, 500, 3, 75);
      return b;
    }
    case 65: {  // wizard's quake: deep rumble with rattling stones
      Buffer b(1.85);
      Noise(b, 0, 0.9, Env{0.15, 1.0, 0.6}, 0, 180, 76);
      Tone(b, 0, 36, 30, kSaw, 0.6, Env{0.15, 1.0, 0.6});
      Pulse(b, 0, 1.8, 7, 0.5);
      Crackle(b, 0.1, 1.6, 20, 0.4, 1500, 77);
      return b;
    }
    case 66: {  // flying demon or skull: a screech over beating wings
      Buffer b(0.72);
      Voice(b, 0, 700, 520, kI[0], kI[1], 0.7, Env{0.02, 0.3, 0.3}, 0.6, 12, 78);
      Noise(b, 0, 0.4, Env{0.02, 0.4, 0.2}, 300, 2000, 79);
      Pulse(b, 0, 0.7, 14, 0.6);
      return b;
    }
    default:
      return Buffer(0.1);  // the unused numbers: silence
  }
}

// Speech that cannot be had (no synthesizer installed) becomes a murmur of vowels with the
// rhythm of the words, so the game still has something to play.
Buffer Murmur(const std::string& text) {
  const double vowels[5][2] = {{kA[0], kA[1]}, {kE[0], kE[1]}, {kI[0], kI[1]}, {kO[0], kO[1]}, {kU[0], kU[1]}};
  int words = 1;
  for (char c : text) words += c == ' ';
  Buffer b(0.3 * words + 0.3);
  for (int w = 0; w < words; ++w) {
    const auto& v = vowels[w % 5];
    Voice(b, 0.3 * w, 150 - 5 * (w % 4), 130, v[0], v[1], 0.7, Env{0.02, 0.12, 0.12}, 0.2, 5, 90 + uint32_t(w));
  }
  return b;
}

}  // namespace

const std::vector<EffectInfo>& EffectTable() {
  static const std::vector<EffectInfo> kTable = {
      {"step.wav", "hero footstep", 0.08, 0.3, 60},
      {"shot.wav", "pistol or rifle shot", 0.2, 0.8, 100},
      {"rope_up.wav", "rope climbed up", 0.15, 0.6, 60},
      {"rope_down.wav", "rope climbed down", 0.15, 0.6, 60},
      {"hurt.wav", "hero hurt", 0.2, 0.8, 100},
      {"jump.wav", "hero jumps", 0.15, 0.6, 80},
      {"coin.wav", "+50 pickup", 0.2, 0.8, 90},
      {"bat_flutter.wav", "bat flutters", 0.3, 1.0, 80},
      {"creature_call.wav", "creature call", 0.4, 1.5, 90},
      {"creature_pain.wav", "creature pain", 0.2, 0.8, 90},
      {"lid_open.wav", "sarcophagus lid opens", 0.8, 2.5, 100},
      {"floor_button.wav", "floor button pressed", 0.1, 0.5, 90},
      {"gate_stone.wav", "door or gate moves", 0.6, 2.0, 100},
      {"fire_crackle.wav", "fire crackles", 0.8, 2.5, 60, false, false, true},  // ambient, under the rest
      {"water_drip.wav", "water drips", 0.2, 0.8, 70},
      {"click.wav", "menu button click", 0.03, 0.15, 80},
      {"silence.wav", "unused", 0.05, 0.5, 0, true},
      {"ghost_killed.wav", "ghost destroyed by touch", 0.5, 1.5, 90},
      {"bat_pain.wav", "bat in pain", 0.1, 0.5, 90},
      {"spider_pain.wav", "spider in pain", 0.15, 0.6, 90},
      {"transport_door.wav", "transport door opens", 0.5, 1.5, 90},
      {"silence.wav", "unused", 0.05, 0.5, 0, true},
      {"trap_fire.wav", "trap fires", 0.2, 0.8, 90},
      {"spikes_out.wav", "spikes or saw come out", 0.2, 0.8, 90},
      {"bee_buzz.wav", "bee call", 0.4, 1.5, 80},
      {"bee_pain.wav", "bee in pain", 0.2, 0.8, 90},
      {"empty_click.wav", "no ammunition", 0.05, 0.3, 90},
      {"mouse_squeak.wav", "mouse call", 0.2, 0.8, 80},
      {"mouse_pain.wav", "mouse in pain", 0.15, 0.6, 90},
      {"wall_break.wav", "wall destroyed", 0.7, 2.0, 100},
      {"mummy_moan.wav", "mummy call", 0.7, 2.0, 90},
      {"mummy_pain.wav", "mummy in pain", 0.3, 1.0, 90},
      {"diamond.wav", "diamond pickup", 0.4, 1.2, 90},
      {"silence.wav", "unused", 0.05, 0.5, 0, true},
      {"stone_crack.wav", "stone starts falling, floor cracks", 0.4, 1.2, 90},
      {"rocket.wav", "rocket launch", 0.6, 1.8, 100},
      {"goblin_call.wav", "goblin call", 0.3, 1.0, 90},
      {"goblin_pain.wav", "goblin in pain", 0.2, 0.7, 90},
      {"ammo.wav", "ammunition pickup", 0.15, 0.6, 90},
      {"key.wav", "key pickup", 0.2, 0.8, 90},
      {"gate_lock.wav", "gate locks or unlocks", 0.3, 1.0, 100},
      {"potion.wav", "potion pickup", 0.3, 1.0, 90},
      {"hurt2.wav", "hero hurt", 0.2, 0.8, 100},
      {"trap_explode.wav", "trap blown up", 0.7, 2.0, 100},
      {"bullet_hit.wav", "bullet hits a creature", 0.1, 0.5, 90},
      {"hurt3.wav", "hero hurt", 0.2, 0.8, 100},
      {"run_start.wav", "challenge run starts", 0.4, 1.5, 100},
      {"voice_run_en.wav", "challenge instruction 1 (speech)", 1.0, 6.0, 100, false, true},
      {"voice_tomb_en.wav", "first level (speech)", 1.5, 8.0, 100, false, true},
      {"voice_duck_en.wav", "challenge instruction 2 (speech)", 1.0, 6.0, 100, false, true},
      {"rumble.wav", "challenge rumble, splinters fall", 1.2, 3.0, 100},
      {"ghost_wail.wav", "ghost", 0.7, 2.0, 80},
      {"heart.wav", "heart pickup", 0.3, 1.0, 90},
      {"death.wav", "hero dies", 0.8, 2.0, 100},
      {"transport_move.wav", "transport travel", 0.3, 0.8, 70},
      {"switch.wav", "switch pulled", 0.2, 0.8, 100},
      {"step_wood.wav", "footstep on wood", 0.08, 0.3, 60},
      {"rifle_pickup.wav", "rifle pickup", 0.25, 0.8, 90},
      {"rune.wav", "rune pickup", 0.5, 1.5, 90},
      {"fall_death.wav", "creature dies of a fall", 0.2, 0.8, 90},
      {"frog_pain.wav", "frog in pain", 0.15, 0.6, 90},
      {"frog_call.wav", "frog call", 0.3, 1.0, 80},
      {"wizard_pain.wav", "wizard in pain", 0.3, 1.0, 90},
      {"wizard_laugh.wav", "wizard laughs", 0.8, 2.5, 100},
      {"wizard_bolt.wav", "wizard casts a bolt", 0.3, 1.2, 100},
      {"wizard_quake.wav", "wizard casts a quake", 1.0, 3.0, 100},
      {"flyer_screech.wav", "flying demon or skull", 0.4, 1.2, 80},
  };
  return kTable;
}

namespace {

// The samples less their mean: the fades at both ends can leave a short sound off centre.
platform::PcmData Centred(platform::PcmData pcm) {
  double mean = 0;
  for (int16_t v : pcm.samples) mean += v;
  if (!pcm.samples.empty()) mean /= double(pcm.samples.size());
  const int shift = int(std::lround(mean));
  for (int16_t& v : pcm.samples) v = int16_t(std::clamp(int(v) - shift, -32767, 32767));
  return pcm;
}

// Effects are heard side by side, so each is brought to a like loudness: no DC offset (a
// 20 Hz high-pass, then the mean taken out), then, unless meant to be quiet, the peak set so that the RMS of its
// sounding part lies between -19 and -12.5 dBFS, never above 0.98 of full scale.
platform::PcmData LevelMatched(Buffer b, bool quiet) {
  const double r = 1.0 - 2.0 * 3.14159265358979 * 20.0 / b.rate;
  double px = 0, py = 0;
  for (float& x : b.s) {
    const double y = x - px + r * py;
    px = x;
    py = y;
    x = float(y);
  }
  // What a short sound keeps of its offset after the filter goes too.
  double mean = 0;
  for (float x : b.s) mean += x;
  if (!b.s.empty()) mean /= double(b.s.size());
  for (float& x : b.s) x -= float(mean);
  if (quiet) return Centred(Finish(b));
  float top = 0;
  for (float x : b.s) top = std::max(top, std::fabs(x));
  if (top <= 0) return Centred(Finish(b));
  const size_t w = size_t(std::max(1, b.rate / 50));
  double sum = 0;
  size_t windows = 0;
  for (size_t at = 0; at + w <= b.s.size(); at += w) {
    double e = 0;
    for (size_t i = at; i < at + w; ++i) e += double(b.s[i] / top * 0.8) * (b.s[i] / top * 0.8);
    e /= double(w);
    if (e < 1e-5) continue;  // below -50 dBFS
    sum += e;
    ++windows;
  }
  if (!windows) return Centred(Finish(b));
  const double db = 10 * std::log10(sum / double(windows));
  const double want = std::clamp(db, -19.0, -12.5);
  return Centred(Finish(b, std::min(0.98, 0.8 * std::pow(10.0, (want - db) / 20))));
}

}  // namespace

platform::PcmData MakeEffect(int k, bool german) {
  if (k >= 47 && k <= 49) {
    const VoiceLine& line = kVoiceLines[k - 47];
    const std::string text = german ? line.german : line.english;
    platform::PcmData speech;
    if (Speak(text, german, speech)) return Centred(std::move(speech));
    return Finish(Murmur(text));
  }
  return LevelMatched(Make(k), EffectTable()[size_t(k)].quiet);
}

std::string SoundFxIni() {
  std::vector<IniSection> sections;
  const auto& table = EffectTable();
  for (size_t k = 0; k < table.size(); ++k)
    sections.push_back({std::to_string(k),
                        {{"FileName", table[k].file}, {"Volume", std::to_string(table[k].volume)}, {"Frequency", "0"}}});
  return FormatIni(sections);
}

void WriteSounds(ContentTree& tree) {
  const auto& table = EffectTable();
  for (size_t k = 0; k < table.size(); ++k) {
    const EffectInfo& e = table[k];
    if (e.silent && k != 16) continue;  // one silent file serves every unused number
    const std::string name = std::string("SoundFX\\") + e.file;
    tree.WriteBytes(name, platform::EncodeWav16(MakeEffect(int(k))));
    if (e.voice) {
      std::string german = e.file;
      german.erase(german.find("_en"), 3);
      tree.WriteBytes(std::string("SoundFX\\") + german, platform::EncodeWav16(MakeEffect(int(k), true)));
    }
  }
  tree.WriteText("SoundFX\\SoundFX.ini", SoundFxIni());
}

}  // namespace content
