/*
 * Runs the built pelmora-meshinfo program as a child process on files written to the test output
 * directory, then checks its exit status and the JSON lines it prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

// The temporary stream closes at the end of its statement, so the file is complete before the tool
// opens it.
std::string Write(const std::string& name, const std::string& text) {
  std::string path = std::string(PELMORA_TEST_OUTPUT) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Runs the tool and returns its exit status with the lines it printed.
int RunTool(const std::string& args, std::vector<std::string>& lines) {
  // The command goes through a shell, so callers quote their paths; stderr is discarded and cannot
  // mix with the JSON.
  std::string cmd = std::string(PELMORA_BIN_DIR) + "/pelmora-meshinfo " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string l = buf;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    lines.push_back(l);
  }
  int status = pclose(p);
  // A tool ended by a signal gives -1, which no normal exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MeshInfoTool, OneJsonLinePerFileAndStatusForFailures) {
  if (!std::filesystem::exists(std::string(PELMORA_BIN_DIR) + "/pelmora-meshinfo"))
    GTEST_SKIP() << "pelmora-meshinfo not built";
  // The quad becomes two triangles, and the last key at tick 4800 of 4800 per second makes the
  // animation one second long.
  std::string good = Write("meshinfo_good.x", R"(xof 0303txt 0032
AnimTicksPerSecond { 4800; }
Frame "Root" { Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4; 0,1,2,3;; } }
AnimationSet Run { Animation { {Root} AnimationKey { 2; 2; 0; 3; 0,0,0;;, 4800; 3; 1,1,1;;; } } }
)");
  std::string bad = Write("meshinfo_bad.x", "xof 0303txt 0032 Frame A { Mesh { 5; 0;0;");
  std::vector<std::string> lines;
  ASSERT_EQ(RunTool("'" + good + "'", lines), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "{\"file\":\"" + good +
                          "\",\"ok\":true,\"frames\":1,\"meshes\":1,\"vertices\":4,\"faces\":2,\"skins\":0,"
                          "\"bones\":0,\"animsets\":[{\"name\":\"Run\",\"frames\":31}],\"error\":\"\"}");
  // RunTool appends, so the earlier line must go first.
  lines.clear();
  // One bad file sets the status to 1, yet both files still get their line.
  ASSERT_EQ(RunTool("'" + good + "' '" + bad + "'", lines), 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\"ok\":false,\"frames\":0"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"error\":\"count of vertices (5) exceeds"), std::string::npos) << lines[1];
}

}  // namespace
