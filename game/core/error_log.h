#pragma once
#include <string>
#include <string_view>

namespace platform {
class FileSystem;
}

// "Errorlog.txt": not a trace but a collection of every distinct failure the game ever
// met, so a player can send it in and we see at a glance what went wrong. It is a profile
// file with one section "[Pelmora2]" and each message a key with an empty value; a message
// already present in any letter case is not added again.
//
// Two entry points with their own budget of 999 writes per run keep a failure that repeats
// every frame from hammering the disk: one for the main window's routines
// (write_errorlog), one for the shared routines (write_errorlog_shared). Every write is a
// whole-file atomic rewrite, so the file is well formed whenever the game dies. Nothing
// here ever throws or reports: logging must not become a failure of its own.
class ErrorLog {
public:
  static constexpr int kBudget = 999;
  static constexpr const char* kFileName = "Errorlog.txt";
  static constexpr const char* kSection = "Pelmora2";

  // `files` must outlive the log; the file lives at its base folder.
  explicit ErrorLog(platform::FileSystem& files) : m_Files(files) {}

  void write_errorlog(std::string_view msg) noexcept;
  void write_errorlog_shared(std::string_view msg) noexcept;

  // Progress markers ("Start Loadini" ...) appear only with the "Errorlog" setting on.
  void marker(std::string_view msg) noexcept {
    if (m_MarkersEnabled) write_errorlog(msg);
  }
  void marker_shared(std::string_view msg) noexcept {
    if (m_MarkersEnabled) write_errorlog_shared(msg);
  }
  bool markers_enabled() const { return m_MarkersEnabled; }
  void set_markers_enabled(bool on) { m_MarkersEnabled = on; }

  // The game is closing in the middle of loading and winds down half loaded: this last
  // message is written, and nothing after it this run, since every failure that follows
  // only repeats that the loading was cut short.
  void write_last_before_closing(std::string_view msg) noexcept;

  int main_calls() const { return m_MainCalls; }
  int shared_calls() const { return m_SharedCalls; }

  // What a message becomes as a key: line breaks would split the entry and '=' would cut
  // the key short (so it would never be found again and be added on every call), hence
  // both become blanks.
  static std::string ToKey(std::string_view msg);

private:
  void Write(int& calls, std::string_view msg) noexcept;

  platform::FileSystem& m_Files;
  int m_MainCalls = 0;
  int m_SharedCalls = 0;
  bool m_MarkersEnabled = false;
  bool m_Closed = false;
};
