#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game names its files the Windows way: relative to the executable's folder, with
// backslashes, compared without regard to case ("Data\\Welt1\\Tor.X"). FileSystem maps
// such names onto the Linux tree, one component at a time, and is the one place the
// game reads and writes files through.
namespace platform {

class FileSystem {
public:
  // `baseDir`: the folder every game path is relative to (normally ExecutableDir()).
  explicit FileSystem(std::string baseDir);

  static std::string ExecutableDir();  // with a trailing '/'

  const std::string& BaseDir() const { return m_Base; }

  // The native path for a game path. Each existing component is matched case-insensitively
  // (an exact match wins); components that do not exist keep the spelling given, so the
  // result is also where a new file would be created. Accepts '\\' and '/' as separators.
  // Absolute native paths are returned unchanged.
  std::string Resolve(std::string_view gamePath) const;

  bool Exists(std::string_view gamePath) const;       // a regular file
  bool DirExists(std::string_view gamePath) const;
  bool ReadFile(std::string_view gamePath, std::vector<uint8_t>& out) const;
  bool ReadText(std::string_view gamePath, std::string& out) const;

  // Writes to a temporary file beside the target and renames it over the target, so a
  // crash leaves either the old or the new file, never a torn one. Creates missing folders.
  bool WriteFileAtomic(std::string_view gamePath, const void* data, size_t size);
  bool WriteTextAtomic(std::string_view gamePath, std::string_view text);
  // A set of files that belong together: all are written to temporary files first and
  // renamed into place only when every one was written, so a failed write leaves the old
  // set whole. (A rename failing part-way, which needs the folder to change under us,
  // can still leave a mix.)
  struct FileContent {
    std::string gamePath;
    std::vector<uint8_t> bytes;
  };
  //
  // The renames themselves are made crash-safe by a journal ("Pelmora.journal.<pid>" in the
  // base folder) listing every pending rename, written and synced once all temporary files
  // are complete and removed once every rename is done. A run killed in between leaves the
  // journal; FinishInterruptedSave at the next start completes the renames of every journal
  // whose process no longer runs.
  bool WriteFileSetAtomic(const std::vector<FileContent>& files);
  enum class Recovery { Nothing, Finished, RolledBack, Failed };
  Recovery FinishInterruptedSave();
  // Removes temporary files ("NAME.tmp<pid>") that a killed write left anywhere below the
  // base folder, except those of a process that still runs; returns how many.
  size_t RemoveStaleTemporaries();
  bool Remove(std::string_view gamePath);

  // Names (not paths) of the regular files in a folder matching a pattern with '*' and '?',
  // compared without regard to case, sorted case-insensitively.
  std::vector<std::string> List(std::string_view gameDir, std::string_view pattern = "*") const;

  // Directory listings are cached per folder; writes through this object keep the cache
  // right, anything else that changes the tree should call this.
  void InvalidateCache() const { m_Listings.clear(); }

private:
  const std::vector<std::string>& Listing(const std::string& nativeDir) const;
  Recovery FinishJournal(const std::string& journal);
  std::string m_Base;
  mutable std::map<std::string, std::vector<std::string>> m_Listings;
};

// Atomic write on a native path (temporary file in the same folder, fsync, rename).
bool WriteFileAtomicNative(const std::string& nativePath, const void* data, size_t size);

// The system calls the atomic writes go through. Tests replace them to check their order
// or to fail or stop at a chosen call; ResetFileCalls puts the real ones back.
struct FileCalls {
  std::function<int(const char* path, int flags, int mode)> open;
  std::function<long(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
};
FileCalls& CurrentFileCalls();
void ResetFileCalls();

}  // namespace platform
