/*
 * Turns the game's path names, written with either slash and in any letter case, into files on
 * disk, and reads, lists, writes and removes them. Lookups go through Resolve, which leans on
 * cached folder listings, so the methods that change the disk call InvalidateCache afterwards. A
 * single write goes to a synced temporary file that is renamed over the target; a set of files
 * adds a journal of the pending renames. After a crash FinishInterruptedSave has to run before
 * RemoveStaleTemporaries, which removes nothing while a journal of an ended process is still
 * there.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace platform {

namespace {

// ASCII letters only, whatever the locale; the bytes of a UTF-8 character above 127 pass
// unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Compares as unsigned bytes, so UTF-8 names sort after ASCII ones, and a name that is the
// beginning of another comes first. Names that differ only in case count as equal.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return (unsigned char)x < (unsigned char)y;
  }
  return a.size() < b.size();
}

// '*' any run, '?' one character, case-insensitive.
bool WildMatch(std::string_view pat, std::string_view s) {
  // `star` is the place of the last '*' met and `mark` where in `s` its run ends so far. "*.sav"
  // against "a.b.sav" first matches the '.' at 1, fails on 'b', and goes back to let the star take
  // one more character until ".sav" fits at 3.
  size_t p = 0, i = 0, star = std::string_view::npos, mark = 0;
  while (i < s.size()) {
    if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(s[i]))) {
      ++p;
      ++i;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = i;
    } else if (star != std::string_view::npos) {
      // Only the latest star is widened: whatever an earlier one could take instead, the later
      // star can absorb as well.
      p = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// Empty pieces are dropped, so leading, doubled and trailing slashes vanish: "a\b//c/" gives a, b,
// c.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

// The base is never empty and ends in '/'. Resolve appends names straight to it, and the journal
// cuts it off as a plain prefix.
FileSystem::FileSystem(std::string baseDir) : m_Base(std::move(baseDir)) {
  if (m_Base.empty()) m_Base = "./";
  if (m_Base.back() != '/') m_Base += '/';
}

// The folder of the running program, not the current directory; "./" when the link cannot be read.
std::string FileSystem::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string dir = ec ? std::string("./") : exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Reads a folder once and keeps the names. A folder that is missing or unreadable is kept as an
// empty list too, so a stale entry hides new files until the cache is dropped.
const std::vector<std::string>& FileSystem::Listing(const std::string& nativeDir) const {
  auto it = m_Listings.find(nativeDir);
  if (it != m_Listings.end()) return it->second;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator d(nativeDir, ec), end; !ec && d != end; d.increment(ec))
    names.push_back(d->path().filename().string());
  // Sorted so that Resolve picks the same file each time when several names differ only in case.
  std::sort(names.begin(), names.end());
  return m_Listings.emplace(nativeDir, std::move(names)).first->second;
}

// Walks the path one component at a time: an exact name wins, then the first that matches without
// case. With "Data/Map.ini" on disk, "data\MAP.INI" ends in "Data/Map.ini". From the first
// component not found the rest is kept as typed, which is how a new file gets its name. An empty
// path gives the base folder, and one starting with '/' is returned untouched.
std::string FileSystem::Resolve(std::string_view gamePath) const {
  if (!gamePath.empty() && gamePath[0] == '/') return std::string(gamePath);
  std::string cur = m_Base;
  bool exists = true;
  auto parts = SplitComponents(gamePath);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string chosen = part;
    // A folder listing does not contain "." and "..", so looking them up would count them as
    // missing and switch off the case matching for the rest of the path.
    if (exists && part != "." && part != "..") {
      const auto& names = Listing(cur.empty() ? "." : cur);
      auto exact = std::find(names.begin(), names.end(), part);
      if (exact == names.end()) {
        auto ci = std::find_if(names.begin(), names.end(),
                               [&](const std::string& n) { return EqualNoCase(n, part); });
        if (ci != names.end()) chosen = *ci;
        else exists = false;
      }
    }
    cur += chosen;
    if (i + 1 < parts.size()) cur += '/';
  }
  return cur;
}

bool FileSystem::Exists(std::string_view gamePath) const {
  std::error_code ec;
  return fs::is_regular_file(Resolve(gamePath), ec);
}

bool FileSystem::DirExists(std::string_view gamePath) const {
  std::error_code ec;
  return fs::is_directory(Resolve(gamePath), ec);
}

// On failure `out` is empty, never partly filled. An empty file is a success with no bytes.
bool FileSystem::ReadFile(std::string_view gamePath, std::vector<uint8_t>& out) const {
  out.clear();
  std::string native = Resolve(gamePath);
  // A folder opens as a stream on Linux and reports a huge size; only files are read.
  std::error_code ec;
  if (!fs::is_regular_file(native, ec)) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff n = in.tellg();
  if (n < 0) return false;
  in.seekg(0);
  out.resize(size_t(n));
  // Fails when fewer bytes arrive than were measured, as when the file shrinks in between.
  if (n > 0 && !in.read(reinterpret_cast<char*>(out.data()), n)) {
    out.clear();
    return false;
  }
  return true;
}

bool FileSystem::ReadText(std::string_view gamePath, std::string& out) const {
  std::vector<uint8_t> bytes;
  if (!ReadFile(gamePath, bytes)) {
    out.clear();
    return false;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// An error in creating the folders is not checked here, because the write into a missing folder
// then fails by itself. The cache is dropped even on failure, since folders may have been made.
bool FileSystem::WriteFileAtomic(std::string_view gamePath, const void* data, size_t size) {
  std::string native = Resolve(gamePath);
  std::error_code ec;
  fs::path parent = fs::path(native).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  bool ok = WriteFileAtomicNative(native, data, size);
  InvalidateCache();
  return ok;
}

bool FileSystem::WriteTextAtomic(std::string_view gamePath, std::string_view text) {
  return WriteFileAtomic(gamePath, text.data(), text.size());
}

// False also when there was nothing to remove. An empty folder is removed like a file.
bool FileSystem::Remove(std::string_view gamePath) {
  std::error_code ec;
  bool ok = fs::remove(Resolve(gamePath), ec);
  InvalidateCache();
  return ok && !ec;
}

// Reads the folder afresh rather than through the cache. Gives bare names of regular files, sorted
// without regard to case; a missing folder gives an empty list.
std::vector<std::string> FileSystem::List(std::string_view gameDir, std::string_view pattern) const {
  std::string dir = Resolve(gameDir);
  if (dir.empty()) dir = m_Base;
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
    if (!d->is_regular_file(ec)) continue;
    std::string name = d->path().filename().string();
    if (WildMatch(pattern, name)) out.push_back(name);
  }
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

// One table for the whole process, handed out by reference: an entry replaced by the caller is
// used by every later write here, which lets a single step be made to fail. SyncFolder calls the
// system directly and is not affected.
FileCalls& CurrentFileCalls() {
  static FileCalls calls = [] {
    FileCalls c;
    c.open = [](const char* path, int flags, int mode) { return ::open(path, flags, mode); };
    c.write = [](int fd, const void* data, size_t size) { return long(::write(fd, data, size)); };
    c.fsync = [](int fd) { return ::fsync(fd); };
    c.close = [](int fd) { return ::close(fd); };
    c.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    c.unlink = [](const char* path) { return ::unlink(path); };
    return c;
  }();
  return calls;
}

// Has to list the same calls as the initialiser above; one left out here would keep its
// replacement after a reset.
void ResetFileCalls() {
  FileCalls& c = CurrentFileCalls();
  c.open = [](const char* path, int flags, int mode) { return ::open(path, flags, mode); };
  c.write = [](int fd, const void* data, size_t size) { return long(::write(fd, data, size)); };
  c.fsync = [](int fd) { return ::fsync(fd); };
  c.close = [](int fd) { return ::close(fd); };
  c.rename = [](const char* from, const char* to) { return ::rename(from, to); };
  c.unlink = [](const char* path) { return ::unlink(path); };
}

namespace {

// One journal per writing process ("Pelmora.journal.<pid>"): two copies of the game in one
// folder each keep their own, and a start leaves alone the journal of a process that runs.
constexpr const char* kJournal = "Pelmora.journal.";

// Whether a process still runs (one of another user counts as running).
bool ProcessAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The pid in "NAME<digits>" after `prefix`, or 0.
pid_t PidAfter(const std::string& name, const std::string& prefix) {
  // One to nine digits, so the number cannot overflow a 32-bit pid. "Pelmora.journal.123" gives
  // 123, while "Pelmora.journal.123.tmp45", the journal's own temporary, gives 0 at the second
  // '.'.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0)
    return 0;
  pid_t pid = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// The bytes in a synced temporary file beside `nativePath`; its name, or "" on failure
// (nothing left behind then).
std::string WriteTemporary(const std::string& nativePath, const void* data, size_t size) {
  FileCalls& sys = CurrentFileCalls();
  // In the target's own folder, because a rename cannot cross file systems. RemoveStaleTemporaries
  // reads the pid back from the end of this name.
  std::string tmp = nativePath + ".tmp" + std::to_string(::getpid());
  int fd = sys.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "";
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    // A write may take only part: of 10 bytes it may take 6, and the next round offers the other
    // 4. A result of 0 counts as failure, or the loop might not end.
    long n = sys.write(fd, p, left);
    if (n <= 0) {
      sys.close(fd);
      sys.unlink(tmp.c_str());
      return "";
    }
    p += n;
    left -= size_t(n);
  }
  // The bytes must be on disk before the rename, or a power cut could leave the target's name on
  // an empty or partial file.
  if (sys.fsync(fd) != 0) {
    sys.close(fd);
    sys.unlink(tmp.c_str());
    return "";
  }
  // Close can still report a failed write. The descriptor is not closed a second time.
  if (sys.close(fd) != 0) {
    sys.unlink(tmp.c_str());
    return "";
  }
  return tmp;
}

// A rename is on disk once the folder holding the name is synced.
void SyncFolder(const std::string& nativePath) {
  // Best effort: a folder that cannot be opened or synced is not reported to the caller.
  std::string dir = fs::path(nativePath).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The rename replaces an existing target in one step, so a reader finds either the old file or the
// new one whole. Cached listings are left to the caller.
bool WriteFileAtomicNative(const std::string& nativePath, const void* data, size_t size) {
  const std::string tmp = WriteTemporary(nativePath, data, size);
  if (tmp.empty()) return false;
  if (CurrentFileCalls().rename(tmp.c_str(), nativePath.c_str()) != 0) {
    CurrentFileCalls().unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Goes through four stages: temporaries, journal, renames, removal of the journal. False before
// the journal is in place means the old set still stands; false after it means some targets may
// already be new while the rest wait in the journal. The targets must differ, since a temporary's
// name is made from its target and the pid alone.
bool FileSystem::WriteFileSetAtomic(const std::vector<FileContent>& files) {
  // Every file is written in full before the first is renamed into place: a failed write
  // (a full disk, a folder in the way) leaves the whole old set as it was.
  FileCalls& sys = CurrentFileCalls();
  std::vector<std::pair<std::string, std::string>> staged;  // temporary, target
  bool ok = true;
  for (const FileContent& f : files) {
    std::string native = Resolve(f.gamePath);
    std::error_code ec;
    fs::path parent = fs::path(native).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = WriteTemporary(native, f.bytes.data(), f.bytes.size());
    if (tmp.empty()) {
      ok = false;
      break;
    }
    staged.emplace_back(std::move(tmp), std::move(native));
  }
  // The journal names the pending renames relative to the base folder; once it is on disk
  // the new set wins, whenever the renames stop.
  const std::string journal = m_Base + kJournal + std::to_string(::getpid());
  if (ok) {
    std::string text;
    for (const auto& [tmp, target] : staged) {
      // With base "./" the pair "./a.sav.tmp12" and "./a.sav" becomes the line "a.sav.tmp12", tab,
      // "a.sav". A path outside the base stays as it is; FinishJournal reverses this.
      auto rel = [&](const std::string& p) { return StartsWith(p, m_Base) ? p.substr(m_Base.size()) : p; };
      text += rel(tmp) + "\t" + rel(target) + "\n";
    }
    // The closing line tells FinishJournal that the list is whole; without it the set is rolled
    // back.
    text += "end\n";
    ok = WriteFileAtomicNative(journal, text.data(), text.size());
    // Must come before the first rename, or a power cut could keep some renames and lose the
    // journal that completes them.
    if (ok) SyncFolder(journal);
  }
  if (!ok) {
    for (const auto& st : staged) sys.unlink(st.first.c_str());
    InvalidateCache();
    return false;
  }
  for (const auto& [tmp, target] : staged) {
    // A rename that fails here leaves the journal: the next start completes the set.
    if (sys.rename(tmp.c_str(), target.c_str()) != 0) {
      InvalidateCache();
      return false;
    }
  }
  // The renames have to be on disk before the journal goes, otherwise its removal could survive a
  // crash that the renames did not. The other way round does no harm: a journal that reappears
  // finds its temporaries gone and skips them.
  for (const auto& st : staged) SyncFolder(st.second);
  sys.unlink(journal.c_str());
  SyncFolder(journal);
  InvalidateCache();
  return true;
}

FileSystem::Recovery FileSystem::FinishInterruptedSave() {
  Recovery result = Recovery::Nothing;
  std::error_code ec;
  for (fs::directory_iterator d(m_Base, ec), end; !ec && d != end; d.increment(ec)) {
    const pid_t pid = PidAfter(d->path().filename().string(), kJournal);
    // Ours can only be an earlier process's whose number came round again.
    if (pid == 0 || (pid != ::getpid() && ProcessAlive(pid))) continue;  // a save under way
    const Recovery r = FinishJournal(d->path().string());
    // Keeps the first outcome, and lets only a failure replace it: Finished then Failed gives
    // Failed, and a later Finished does not hide that.
    if (result == Recovery::Nothing || r == Recovery::Failed) result = r;
  }
  InvalidateCache();
  return result;
}

// Can be repeated: if it stops halfway the journal is still there, and the next run skips the
// renames already made.
FileSystem::Recovery FileSystem::FinishJournal(const std::string& journal) {
  std::ifstream in(journal, std::ios::binary);
  if (!in) return Recovery::Failed;
  std::vector<std::pair<std::string, std::string>> pending;
  bool complete = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "end") {
      complete = true;
      break;
    }
    const size_t tab = line.find('\t');
    // A line without a tab ends the reading with `complete` still false, which leads to the
    // rollback.
    if (tab == std::string::npos) break;
    auto abs = [&](std::string p) { return !p.empty() && p[0] == '/' ? p : m_Base + p; };
    pending.emplace_back(abs(line.substr(0, tab)), abs(line.substr(tab + 1)));
  }
  in.close();
  FileCalls& sys = CurrentFileCalls();
  std::error_code ec;
  Recovery result = Recovery::Finished;
  if (!complete) {
    // Written whole or not at all, so this is not our journal's doing; what it names is
    // only ever a temporary file, which goes.
    for (const auto& p : pending)
      if (fs::is_regular_file(p.first, ec)) sys.unlink(p.first.c_str());
    result = Recovery::RolledBack;
  } else {
    for (const auto& [tmp, target] : pending) {
      if (!fs::exists(tmp, ec)) continue;  // renamed before the stop
      // Goes on after a failure, so that as many files as possible are in place; the journal then
      // stays for another try.
      if (sys.rename(tmp.c_str(), target.c_str()) != 0) result = Recovery::Failed;
    }
    for (const auto& p : pending) SyncFolder(p.second);
  }
  // A journal that cannot be carried out stays, so its temporary files are not cleaned up.
  if (result != Recovery::Failed) {
    sys.unlink(journal.c_str());
    SyncFolder(journal);
  }
  return result;
}

// Returns how many files were removed; 0 also when a leftover journal forbids the cleaning.
size_t FileSystem::RemoveStaleTemporaries() {
  std::error_code ec;
  // A journal left by a process that is gone names temporary files that are the new set.
  for (fs::directory_iterator d(m_Base, ec), end; !ec && d != end; d.increment(ec)) {
    const pid_t pid = PidAfter(d->path().filename().string(), kJournal);
    // Our own number counts as well: such a journal comes from an earlier process or from a set
    // whose rename failed in this one.
    if (pid != 0 && (pid == ::getpid() || !ProcessAlive(pid))) return 0;
  }
  ec.clear();
  size_t removed = 0;
  const pid_t self = ::getpid();
  // Folders without permission are passed over instead of ending the walk, and links to folders
  // are not entered.
  fs::recursive_directory_iterator it(m_Base.empty() ? "." : m_Base, fs::directory_options::skip_permission_denied, ec);
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    const size_t at = name.rfind(".tmp");
    // Needs something on both sides of the last ".tmp": "a.sav.tmp123" gives pid 123, while
    // "a.tmp" and ".tmp5" are left alone.
    if (at == std::string::npos || at == 0 || at + 4 == name.size()) continue;
    const pid_t pid = PidAfter(name, name.substr(0, at + 4));
    if (pid == 0 || pid == self || ProcessAlive(pid)) continue;  // a write still under way
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  InvalidateCache();
  return removed;
}

}  // namespace platform
