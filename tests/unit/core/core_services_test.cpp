/*
 * Checks that each core owns one list of mesh loaders and that its mesh managers consult that list
 * when they are asked for a mesh, not a copy taken when they were made. PlainLoader stands in for
 * a second format, so a test can add a loader late and tell by a null or non-null mesh whether a
 * manager saw it. The registration itself is checked through the log.
 */
#include <cstring>
#include <memory>
#include <string>

#include "core_fixture.h"
#include "engine/g2_mesh_loader_registry.h"
#include "engine/g2_mesh_mgr.h"

namespace {

// A loader for data starting with "PLMA"; it reads nothing, which leaves an empty mesh.
class PlainLoader : public TG2MeshLoader {
public:
  using TG2MeshLoader::TG2MeshLoader;
  TG2Result LoadStream(const uint8_t*, size_t, const std::string&) override { return grOk; }
  TG2Result ExportMesh(TG2MeshData&) override { return grOk; }

  static TG2MeshLoaderClass Class() {
    TG2MeshLoaderClass c;
    c.GetDifinition = [] { return std::string("Plain Mesh Loader"); };
    // The size test comes first so that memcmp never reads past a buffer shorter than four bytes.
    c.CanLoadStream = [](const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "PLMA", 4) == 0; };
    c.Create = [](TG2Log* log) -> std::unique_ptr<TG2MeshLoader> { return std::make_unique<PlainLoader>(log); };
    return c;
  }
};

// Matches only the end of each line, so the time and source in front need not be known. The length
// test keeps the subtraction from wrapping on lines shorter than the tail.
int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& tail) {
  int n = 0;
  for (const auto& l : lines)
    if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) ++n;
  return n;
}

TEST_F(CoreTest, TheXLoaderIsRegisteredOncePerCoreAndLogged) {
  {
    // The inner block destroys the core before the log is read, so the count below covers its
    // whole life.
    TG2Core core(CoreSetup());
    ASSERT_EQ(core.MeshLoaders().Count(), 1u);
    EXPECT_EQ(core.MeshLoaders()[0].GetDifinition(), "DirectX Mesh Loader");
    // Starting twice must not list it twice.
    ASSERT_EQ(core.Initialize(), grOk);
    ASSERT_EQ(core.Finalize(), grOk);
    ASSERT_EQ(core.Initialize(), grOk);
    EXPECT_EQ(core.MeshLoaders().Count(), 1u);
  }
  EXPECT_EQ(CountLinesEndingWith(LogLines(), "] - Mesh Loader Registered (DirectX Mesh Loader)"), 1);
}

TEST_F(CoreTest, EveryMeshManagerOfACoreAsksTheCoresLoaders) {
  TG2Core core(CoreSetup());
  TG2CoreSetup otherSetup = CoreSetup();
  // Both setups come from one test and would otherwise name the same log file.
  otherSetup.logPath += ".other";
  TG2Core other(otherSetup);
  ASSERT_EQ(core.Initialize(), grOk);
  ASSERT_EQ(other.Initialize(), grOk);
  TG2MeshMgr* first = nullptr;
  TG2MeshMgr* second = nullptr;
  TG2MeshMgr* foreign = nullptr;
  ASSERT_EQ(core.RequestMod(first), grOk);
  ASSERT_EQ(core.RequestMod(second), grOk);
  ASSERT_EQ(other.RequestMod(foreign), grOk);

  const uint8_t plain[] = {'P', 'L', 'M', 'A', 0};
  // Before the loader is known nobody reads the data.
  EXPECT_EQ(first->CreateMeshFromBuffer("before", plain, sizeof plain), nullptr);

  // Registered after the managers were made: both still see it, the other core's does not.
  core.MeshLoaders().Register(PlainLoader::Class(), &core.Log());
  EXPECT_NE(first->CreateMeshFromBuffer("a", plain, sizeof plain), nullptr);
  EXPECT_NE(second->CreateMeshFromBuffer("b", plain, sizeof plain), nullptr);
  EXPECT_EQ(foreign->CreateMeshFromBuffer("c", plain, sizeof plain), nullptr);

  // The ".x" loader stays first in line.
  const char xfile[] = "xof 0303txt 0032\nFrame P { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; } }\n";
  // The length leaves out the string literal's closing zero byte.
  TG2Mesh* plate = second->CreateMeshFromBuffer("plate", reinterpret_cast<const uint8_t*>(xfile), sizeof xfile - 1);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->GeomCount(), 1u);

  core.ReleaseMod(first);
  core.ReleaseMod(second);
  other.ReleaseMod(foreign);
}

}  // namespace
