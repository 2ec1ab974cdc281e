#include "game/level/level_files.h"

#include <cstring>
#include <vector>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "game/core/text_helpers.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"
#include "platform/file_system.h"

namespace {

constexpr size_t kGridBytes = GridLayer::kCells;
constexpr size_t kDoorBytes = LevelState::kDoorRecords * 16;
constexpr const char* kMsgLoadError = "Error loading level";
constexpr int kFirstWorld = 1, kLastWorld = 8;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The chooser asks for "the game directory" + "userlevel\" + name; the folder part is the
// file system's base and is dropped, so every level name is checked the same way.
std::string_view Relative(const platform::FileSystem& files, std::string_view name) {
  const std::string& base = files.BaseDir();
  if (name.size() > base.size() && name.substr(0, base.size()) == base) name.remove_prefix(base.size());
  return name;
}

// Everything from the first ".lev" (any case) onward goes.
std::string CutLev(std::string_view name) {
  for (size_t i = 0; i + 4 <= name.size(); ++i)
    if (ini::EqualNoCase(name.substr(i, 4), ".lev")) return std::string(name.substr(0, i));
  return std::string(name);
}

// The folder part and the file part of "folder\file".
bool SplitBase(std::string_view base, std::string_view& folder, std::string_view& file) {
  size_t sep = std::string_view::npos;
  for (size_t i = 0; i < base.size(); ++i)
    if (IsSeparator(base[i])) {
      sep = i;
      break;
    }
  if (sep == std::string_view::npos) return false;
  folder = base.substr(0, sep);
  file = base.substr(sep + 1);
  return true;
}

bool IsUserFolderOnly(std::string_view base) {
  std::string_view folder, file;
  return SplitBase(base, folder, file) && file.empty() && ini::EqualNoCase(folder, kUserLevelFolder);
}

int32_t ReadInt32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

// One fixed-size record from the start of a file; a shorter file is a read error.
bool ReadRecord(const platform::FileSystem& files, const std::string& path, size_t size,
                std::vector<uint8_t>& out) {
  if (!files.ReadFile(path, out) || out.size() < size) return false;
  out.resize(size);
  return true;
}

bool InGrid(int32_t v) { return v >= 0 && v < GridLayer::kSize; }

}  // namespace

std::string campaign_level_name(int nwelt, int nlevel) {
  int place = ((nlevel % 5) + 5) % 5;
  if (place == 0) place = 5;
  return "Level\\tomb" + pad_zeros(std::to_string(nwelt), 2) + "-" + std::to_string(place);
}

std::string user_level_name(std::string_view name) {
  return std::string(kUserLevelFolder) + "\\" + std::string(name);
}

bool is_safe_level_name(std::string_view base) {
  std::string_view folder, file;
  if (!SplitBase(base, folder, file)) return false;
  if (!ini::EqualNoCase(folder, kUserLevelFolder) && !ini::EqualNoCase(folder, "Level")) return false;
  if (file.empty() || file == "." || file == "..") return false;
  for (char c : file) {
    unsigned char u = static_cast<unsigned char>(c);
    if (IsSeparator(c) || c == ':' || u < 32 || u == 127) return false;
  }
  return true;
}

int user_level_world(const platform::FileSystem& files, std::string_view name, int fallback) {
  const std::string base = CutLev(Relative(files, user_level_name(name)));
  if (!is_safe_level_name(base)) return fallback;
  IniFile cfg;
  if (!cfg.Load(files, base + ".cfg") || !cfg.KeyExists("", "Environment:")) return fallback;
  const int world = cfg.ReadInteger("", "Environment:", fallback);
  return world < kFirstWorld ? kFirstWorld : world > kLastWorld ? kLastWorld : world;
}

LevelResult load_level(LevelState& lv, LevelIo& io, std::string_view name) {
  LevelResult r;
  lv.doortable.fill(DoorRecord{});
  lv.boltransportdoor = true;
  lv.nlevelname = std::string(name);
  lv.ncursorx = lv.ncursory = 1.0f;

  if (name.empty()) {
    lv.nlevelfile.clear();
    r.screen = LevelScreen::FileChooser;
    return r;
  }

  const std::string base = CutLev(Relative(io.files, name));

  // A user level's name came from the player or from a file; it must name one file inside
  // "userlevel" (campaign names are built by the game, but get the same check).
  if (IsUserFolderOnly(base)) {
    if (lv.bolUserLevel) {
      lv.bolLoadFailed = true;
      r.screen = LevelScreen::MainMenu;
    }
    return r;
  }
  if (!is_safe_level_name(base)) {
    io.log.write_errorlog("Refused level name outside the level folders");
    lv.bolLoadFailed = true;
    r.screen = lv.bolUserLevel ? LevelScreen::MainMenu : LevelScreen::Refusal;
    return r;
  }

  if (lv.bolUserLevel) {
    IniFile cfg;
    cfg.Load(io.files, base + ".cfg");
    int world = cfg.ReadInteger("", "Environment:", io.nwelt);
    if (cfg.KeyExists("", "Environment:") && (world < kFirstWorld || world > kLastWorld)) {
      io.log.write_errorlog("Level environment out of range");
      world = world < kFirstWorld ? kFirstWorld : kLastWorld;
    }
    io.nwelt = world;
    (void)cfg.ReadString("", "NextLevel:", "");

    if (!io.files.Exists(base + ".lev")) {
      lv.bolLoadFailed = true;
      r.screen = LevelScreen::MainMenu;
      return r;
    }
  }

  // All four records are read before any layer changes: a damaged level is refused as a
  // whole instead of being played as a mix of it and the level before.
  std::vector<uint8_t> doo, lev, le1, le3;
  bool ok = ReadRecord(io.files, base + ".doo", kDoorBytes, doo) &&
            ReadRecord(io.files, base + ".lev", kGridBytes, lev) &&
            ReadRecord(io.files, base + ".le1", kGridBytes, le1) &&
            ReadRecord(io.files, base + ".le3", kGridBytes, le3);
  if (!ok) {
    io.log.write_errorlog(kMsgLoadError);
    lv.bolLoadFailed = true;
    r.screen = lv.bolUserLevel ? LevelScreen::MainMenu : LevelScreen::Refusal;
    return r;
  }

  bool badDoor = false;
  for (int i = 0; i < LevelState::kDoorRecords; ++i) {
    const uint8_t* p = doo.data() + i * 16;
    DoorRecord d{ReadInt32(p), ReadInt32(p + 4), ReadInt32(p + 8), ReadInt32(p + 12)};
    // A shared level could send a door's target anywhere in memory; such a record is free.
    if (!InGrid(d.doorx) || !InGrid(d.doory) || !InGrid(d.targetx) || !InGrid(d.targety)) {
      badDoor = true;
      d = DoorRecord{};
    }
    lv.doortable[size_t(i)] = d;
  }
  if (badDoor) io.log.write_errorlog("Door record outside the level ignored");
  std::memcpy(lv.levelmitte.bytes().data(), lev.data(), kGridBytes);
  std::memcpy(lv.levelvorne.bytes().data(), le1.data(), kGridBytes);
  std::memcpy(lv.levelhinten.bytes().data(), le3.data(), kGridBytes);

  // The marker guards the campaign. The editor opens levels of "userlevel" without
  // bolUserLevel, and those carry the marker whenever they were saved through the chooser.
  std::string_view folder, file;
  SplitBase(base, folder, file);
  const bool userFolder = ini::EqualNoCase(folder, kUserLevelFolder);
  if (!lv.bolUserLevel && !userFolder && has_edited_marker(lv)) {
    lv.bolLoadFailed = true;
    r.screen = LevelScreen::Refusal;
    return r;
  }

  for (int x = 0; x < GridLayer::kSize; ++x) {
    for (int y = 0; y < GridLayer::kSize; ++y) {
      uint8_t c = lv.levelmitte.at(x, y);
      if (c == tile::kEditorCursorItem) {
        lv.ncursorx = r.camerax = float(x);
        lv.ncursory = r.cameray = float(y);
      } else if (c == tile::kPlayerStart) {
        lv.nstartx = x;
        lv.nstarty = y;
      }
    }
  }

  lv.nmapmaxx = lv.nmapmaxy = 0;
  calc_levelsize(lv, io.nwelt);
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y)
      if (lv.levelmitte.at(x, y) != 0) {
        if (x > lv.nmapmaxx) lv.nmapmaxx = x;
        if (y > lv.nmapmaxy) lv.nmapmaxy = y;
      }

  if (io.neditstate == 0) io.neditstate = 1;
  if (io.mainMenu) {
    calc_levelsize(lv, io.nwelt);
    r.centreView = true;
    r.viewx = float(lv.nlevelmaxx / 2);
    r.viewy = float(lv.nlevelmaxy / 2);
  }
  r.loaded = true;
  return r;
}

LevelResult save_level(LevelState& lv, LevelIo& io, std::string_view name) {
  LevelResult r;
  if (name.empty()) {
    set_edited_marker(lv);
    lv.nlevelfile.clear();
    r.screen = LevelScreen::FileChooser;
    r.saveMode = true;
    if (io.inEditor && !ini::EqualNoCase(lv.nlevelname, "new")) {
      std::string file = CutLev(lv.nlevelname);
      size_t sep = file.find_last_of("\\/");
      lv.nlevelfile = sep == std::string::npos ? file : file.substr(sep + 1);
    }
    return r;
  }

  const std::string base = CutLev(Relative(io.files, name));
  if (!is_safe_level_name(base)) {
    io.log.write_errorlog("Refused level name outside the level folders");
    return r;
  }
  lv.nlevelname = std::string(name);

  std::vector<uint8_t> doo;
  doo.reserve(kDoorBytes);
  for (const DoorRecord& d : lv.doortable) {
    PutInt32(doo, d.doorx);
    PutInt32(doo, d.doory);
    PutInt32(doo, d.targetx);
    PutInt32(doo, d.targety);
  }
  IniFile cfg;
  cfg.WriteInteger("", "Environment:", io.nwelt);
  cfg.WriteString("", "NextLevel:", "");
  const std::string cfgText = cfg.Text();
  auto grid = [](const GridLayer& g) { return std::vector<uint8_t>(g.bytes().begin(), g.bytes().begin() + kGridBytes); };
  // The five files make one level: a failure on any of them keeps the old five, never a
  // mix of old and new layers.
  const bool ok = io.files.WriteFileSetAtomic({{base + ".lev", grid(lv.levelmitte)},
                                                {base + ".le1", grid(lv.levelvorne)},
                                                {base + ".le3", grid(lv.levelhinten)},
                                                {base + ".doo", doo},
                                                {base + ".cfg", std::vector<uint8_t>(cfgText.begin(), cfgText.end())}});
  if (!ok) {
    io.log.write_errorlog("Error saving level");
    return r;
  }
  r.loaded = true;
  return r;
}

std::string load_levelstat(const LevelState& lv, const platform::FileSystem& files, ErrorLog& log,
                           std::string_view name) {
  if (name.empty()) return level_statistics(lv.levelmitte);
  GridLayer grid;
  std::string base = CutLev(Relative(files, name));
  std::vector<uint8_t> lev;
  if (is_safe_level_name(base) && ReadRecord(files, base + ".lev", kGridBytes, lev))
    std::memcpy(grid.bytes().data(), lev.data(), kGridBytes);
  else
    log.write_errorlog("Error loading levelstat");
  return level_statistics(grid);
}
