#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cutscene files: the scene's text script and its binary companions, all beside it in
// "Data\Cutscenes\" under the scene's full name plus an extension. Binary records are
// little-endian with 32-bit singles; every reader takes the whole file as bytes and never
// trusts a length or count it finds inside.

// One keyframe of a mesh or of the camera (72 bytes on disk).
struct TTimerrecord {
  float PosX = 0, PosY = 0, PosZ = 0;  // position (mesh) or eye (camera)
  float RotX = 0, RotY = 0, RotZ = 0;  // radians
  float Xto = 0, Yto = 0, Zto = 0;     // look-at target (camera)
  float fire = 0;                      // 0 none, (0, 10) burning, 10+ a steady light
  float engi = 0;
  float expl = 0;                      // > 0 shakes, 10+ hides
  bool bollinear = false;              // linear to the next key, else cosine-eased
  float nanimS = 0, nanimE = 0;        // animation range in tens of frames
  float ntime = 0;                     // seconds of scene time
  bool bolLoop = false;
  float nSpeed = 0;
};
constexpr int kTimelistKeys = 100;
using TTimelist = std::array<TTimerrecord, kTimelistKeys>;
constexpr size_t kTimerrecordSize = 72;
constexpr size_t kTimelistSize = kTimerrecordSize * kTimelistKeys;  // 7200
constexpr size_t kOldTimelistSize = 40 * kTimelistKeys;             // 4000

// 100 keys at rest, key i at time i (what a mesh or the camera has before its file).
TTimelist default_timelist();

// A timed sound event (64 bytes on disk).
struct TXSfxRec {
  float time = 0;
  float speakertime = 0;
  bool done = false;
  std::string name;  // relative to "SoundFX\", at most 50 characters
};
constexpr size_t kSfxRecSize = 64;
constexpr int kSfxRecords = 100;
constexpr size_t kSfxNameField = 50;

// A flying text (120 bytes on disk).
struct TXTextRec {
  float time = 0;     // T: the letters have arrived
  float y = 0;        // in the virtual 768-line height
  float spacing = 1;  // letter spacing factor
  float lead = 0;     // L: drawn from T - L on
  std::string text;   // at most 101 characters
};
constexpr size_t kTextRecSize = 120;
constexpr int kTextRecords = 100;
constexpr size_t kTextField = 101;

constexpr size_t kParSize = 4000;
constexpr size_t kDatSize = 144;

// One mesh group of the script.
struct XSceneMeshLine {
  std::string classword;
  std::string mesh;     // relative to "Data\"
  std::string texture;  // relative to "Data\", may be empty
  float scale = 1;
};

struct XSceneScript {
  int32_t length = 0;  // seconds
  std::vector<XSceneMeshLine> meshes;
};

// The text script. False when any line fails to convert or is missing; the groups read
// before the fault are kept in `out`. An unknown class word drops the mesh line's last two
// characters (scenes written for the old player rely on it).
bool parse_scene_script(std::string_view text, XSceneScript& out);

// `count` timelists in the 72-byte form (false when the file is shorter than that).
bool read_timelists(const std::vector<uint8_t>& bytes, size_t count, std::vector<TTimelist>& out);
// The same in the old 40-byte form: position, target, fire, engi, expl and time; the
// other fields 0.
bool read_old_timelists(const std::vector<uint8_t>& bytes, size_t count, std::vector<TTimelist>& out);
// Every done flag cleared. False when the file is shorter than the 100 records.
bool read_sfx(const std::vector<uint8_t>& bytes, std::array<TXSfxRec, kSfxRecords>& out);
bool read_texts(const std::vector<uint8_t>& bytes, std::array<TXTextRec, kTextRecords>& out);
// The 18 point singles (the first three are the fire point) and the 18 bounds.
bool read_dat(const std::vector<uint8_t>& bytes, std::array<float, 18>& points, std::array<float, 18>& bounds);

// Writers for the content generator and the tests.
void write_timelist(const TTimelist& list, std::vector<uint8_t>& out);
void write_old_timelist(const TTimelist& list, std::vector<uint8_t>& out);
std::vector<uint8_t> write_sfx(const std::array<TXSfxRec, kSfxRecords>& recs);
std::vector<uint8_t> write_texts(const std::array<TXTextRec, kTextRecords>& recs);
std::vector<uint8_t> write_dat(const std::array<float, 18>& points, const std::array<float, 18>& bounds);

// A length-prefixed string of a fixed field: the length byte clamped to the field.
std::string read_short_string(const uint8_t* p, size_t field);
