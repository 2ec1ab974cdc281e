/*
 * Decides which folder the game writes to, and prepares per-user folders when the shipped one is
 * read-only. PickGameFolder returns a writable shipped folder at once; otherwise it derives the
 * data and config folders from the environment and walks the shipped entries, copying, linking or
 * skipping each. Existing targets are left alone, so every start can repeat the walk.
 */
#include "platform/user_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string Lower(std::string s) {
  // The cast matters for bytes above 0x7F, which may be negative as char and are not valid input
  // for tolower.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string XdgDir(const char* (*env)(const char*), const char* var, const char* fallback) {
  const char* v = env(var);
  // The XDG rules ignore relative paths.
  if (v && v[0] == '/') return std::string(v) + "/pelmora2/";
  const char* home = env("HOME");
  // An empty result tells PickGameFolder that no folder can be derived.
  if (!home || !*home) return {};
  return std::string(home) + "/" + fallback + "/pelmora2/";
}

// The shipped files are read-only; the player's copies must not be.
void CopyWritable(const fs::path& from, const fs::path& to, std::error_code& ec) {
  // Without an overwrite option copy_file fails on an existing target, so callers check for one
  // first.
  if (!fs::copy_file(from, to, ec)) return;
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

// Copies what `to` lacks from `from`, folders included; never replaces a file.
void CopyMissing(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::create_directories(to, ec);
  if (ec) return;
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory()) {
      CopyMissing(e.path(), target, ec);
    } else if (e.is_regular_file() && !fs::exists(fs::symlink_status(target))) {
      CopyWritable(e.path(), target, ec);
    }
    if (ec) return;
  }
}

bool Executable(const fs::directory_entry& e) {
  std::error_code ec;
  // Folders usually carry the execute bit too, hence the regular-file test.
  return e.is_regular_file() && (fs::status(e.path(), ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

}  // namespace

GameFolder PickGameFolder(const std::string& shippedDir, const char* (*env)(const char*),
                          bool (*writable)(const std::string&)) {
  if (!env) env = [](const char* n) -> const char* { return std::getenv(n); };
  if (!writable) writable = [](const std::string& d) { return access(d.c_str(), W_OK) == 0; };
  GameFolder out;
  out.base = shippedDir;
  if (writable(shippedDir)) return out;
  const std::string data = XdgDir(env, "XDG_DATA_HOME", ".local/share");
  const std::string config = XdgDir(env, "XDG_CONFIG_HOME", ".config");
  if (data.empty() || config.empty()) {
    out.error = "no HOME for the per-user folders";
    return out;
  }
  std::error_code ec;
  fs::create_directories(data, ec);
  if (!ec) fs::create_directories(config, ec);
  if (ec) {
    out.error = "cannot make " + data + " or " + config + ": " + ec.message();
    return out;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(shippedDir, ec)) {
    // Targets keep the shipped spelling; the lower-case form is only for comparing, so "Ini" and
    // "INI" are treated alike.
    const std::string name = e.path().filename().string();
    const std::string low = Lower(name);
    // The programs stay where they are; logs belong to whoever ran the shipped copy.
    if (Executable(e) || low == "g2log.txt" || low == "errorlog.txt") continue;
    const fs::path target = fs::path(data) / name;
    // A separate code per entry, so one failure does not stop the walk.
    std::error_code one;
    if (low == "ini") {
      CopyMissing(e.path(), config, one);
      // The settings live in the config folder, and this link lets game paths still find them
      // under the data folder.
      if (!fs::exists(fs::symlink_status(target))) fs::create_directory_symlink(fs::path(config), target, one);
    } else if (low == "userlevel") {
      // Copied rather than linked, because the player adds files here.
      CopyMissing(e.path(), target, one);
    } else if (e.is_directory()) {
      // Read-only data: linked, never copied.
      if (!fs::exists(fs::symlink_status(target))) fs::create_directory_symlink(e.path(), target, one);
    } else if (e.is_regular_file() && !fs::exists(fs::symlink_status(target))) {
      CopyWritable(e.path(), target, one);
    }
    // Only the first failure is kept; the remaining entries are still set up and the data folder
    // is still chosen.
    if (one && out.error.empty()) out.error = "cannot set up " + target.string() + ": " + one.message();
  }
  if (ec) {
    out.error = "cannot read " + shippedDir + ": " + ec.message();
    return out;
  }
  out.base = data;
  out.perUser = true;
  out.config = config;
  return out;
}

}  // namespace platform
