// Cutscene files come from disk: the script and every companion must take any bytes. The
// first byte picks the reader; whatever a reader accepts must stay inside its fields, and
// the records written back read the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cutscene/xscene_files.h"
#include "game/cutscene/xscene_timeline.h"

// Hands one fuzzer input to one of the cutscene readers and aborts when an accepted result breaks
// a rule. Refused bytes end the run quietly. The script and point cases check nothing themselves,
// so only a crash inside the reader reports there. Sound and text records go through reader,
// writer and reader again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 6) {
    case 0: {
      XSceneScript s;
      parse_scene_script(std::string(bytes.begin(), bytes.end()), s);
      break;
    }
    case 1:
    case 2: {
      std::vector<TTimelist> lists;
      // The selector byte also gives the list count, 0 to 3: 13 picks read_timelists (13 % 6 = 1)
      // and asks for two lists (13 / 6 = 2).
      const size_t n = data[0] / 6 % 4;
      const bool ok = data[0] % 6 == 1 ? read_timelists(bytes, n, lists) : read_old_timelists(bytes, n, lists);
      if (ok && lists.size() != n) std::abort();
      // Runs after a refusal too, so lists left behind by a failed read must still be usable.
      for (const TTimelist& l : lists) {
        TG2Vec3 eye, at;
        camera_at(l, double(l[7].ntime), eye, at);
        XMeshPose p;
        set_posrot(p, l, double(l[3].ntime), 0.02, true);
      }
      break;
    }
    case 3: {
      std::array<TXSfxRec, kSfxRecords> recs{};
      if (!read_sfx(bytes, recs)) break;
      for (const TXSfxRec& r : recs)
        if (r.name.size() > kSfxNameField || r.done) std::abort();
      std::array<TXSfxRec, kSfxRecords> again{};
      // The writer's output must be accepted by its own reader.
      if (!read_sfx(write_sfx(recs), again)) std::abort();
      for (size_t k = 0; k < recs.size(); ++k)
        if (again[k].name != recs[k].name) std::abort();
      break;
    }
    case 4: {
      std::array<TXTextRec, kTextRecords> recs{};
      if (!read_texts(bytes, recs)) break;
      for (const TXTextRec& r : recs)
        if (r.text.size() > kTextField) std::abort();
      std::array<TXTextRec, kTextRecords> again{};
      if (!read_texts(write_texts(recs), again)) std::abort();
      for (size_t k = 0; k < recs.size(); ++k)
        if (again[k].text != recs[k].text) std::abort();
      break;
    }
    default: {
      std::array<float, 18> points{}, bounds{};
      read_dat(bytes, points, bounds);
      break;
    }
  }
  return 0;
}
