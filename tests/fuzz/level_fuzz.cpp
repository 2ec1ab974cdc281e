// Level files are shared between players: whatever bytes arrive, loading must either
// refuse the level or leave a level whose door table stays on the grid, whose world is one
// of the eight, and which saves and loads back to itself.
//
// Input: one flag byte (bit 0 user level, bit 1 main menu, bit 2 pad every record with
// zeros to its full size), four 16-bit little-endian lengths for ".doo", ".lev", ".le1",
// ".le3", then those files' bytes in that order and the rest as ".cfg". Missing bytes make
// short files unless bit 2 pads them; the padding keeps the seeds small.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/error_log.h"
#include "game/level/grid_queries.h"
#include "game/core/game_effects.h"
#include "game/level/level_files.h"
#include "platform/file_system.h"

namespace {

std::string g_Dir;

void RemoveWorkDir() {
  std::error_code ec;
  std::filesystem::remove_all(g_Dir, ec);
}

// Memory-backed when there is one: every save syncs to disk, which would slow the fuzzer
// to a crawl.
std::string WorkDir() {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
  g_Dir = (root / ("pelmora_level_fuzz_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(g_Dir + "/userlevel");
  std::atexit(RemoveWorkDir);
  return g_Dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = WorkDir();  // one scratch folder per fuzzing process
  platform::FileSystem files(dir);
  ErrorLog log(files);
  if (size < 9) return 0;
  const bool user = data[0] & 1, menu = data[0] & 2, pad = data[0] & 4;
  size_t len[4];
  for (int i = 0; i < 4; ++i) len[i] = std::min<size_t>(size_t(data[1 + 2 * i] | data[2 + 2 * i] << 8), 10100);
  size_t pos = 9;
  const char* exts[] = {".doo", ".lev", ".le1", ".le3"};
  for (int i = 0; i < 4; ++i) {
    size_t n = std::min(len[i], size - pos);
    std::string bytes(reinterpret_cast<const char*>(data + pos), n);
    if (pad) bytes.resize(std::max<size_t>(n, i == 0 ? 320 : 10000), '\0');
    files.WriteFileAtomic(std::string("userlevel\\f") + exts[i], bytes.data(), bytes.size());
    pos += n;
  }
  files.WriteFileAtomic("userlevel\\f.cfg", data + pos, size - pos);

  LevelState lv;
  lv.bolUserLevel = user;
  int nwelt = 3, edit = 0;
  LevelIo io{files, log, nwelt, edit, menu, false};
  LevelResult r = load_level(lv, io, user ? "userlevel\\f.lev" : "userlevel\\f");
  for (const DoorRecord& d : lv.doortable)
    if (!GridLayer::Inside(d.doorx, d.doory) || !GridLayer::Inside(d.targetx, d.targety)) std::abort();
  if (user && (nwelt < 1 || nwelt > 8) ) std::abort();
  if (!r.loaded) return 0;

  GameEffects fx;
  for (int i = 0; i < 64; ++i) {
    float x = float(data[i % size]) / 2.0f - 10, y = float(data[(i * 7) % size]) / 2.0f - 10;
    check_free(lv, x, y, i & 1);
    check_stand(lv, x, y, i & 2);
    check_solid(lv, i & 1, x, y);
    check_bulletlevel(lv, fx, log, nullptr, i % 3, x, y);
    int tx, ty;
    transport_target(lv, int(x), int(y), tx, ty);
  }
  recode_ropes(lv.levelmitte);
  load_levelstat(lv, files, log, "userlevel\\f");

  LevelState copy = lv;
  if (!save_level(lv, io, "userlevel\\g").loaded) return 0;
  LevelState back;
  back.bolUserLevel = true;
  if (!load_level(back, io, "userlevel\\g").loaded) std::abort();
  if (!(back.levelmitte == copy.levelmitte) || !(back.levelvorne == copy.levelvorne) ||
      !(back.levelhinten == copy.levelhinten) || back.doortable != copy.doortable)
    std::abort();
  return 0;
}
