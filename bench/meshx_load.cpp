// Loading every shared ".x" sample from memory: parse plus building the mesh data, no GPU.
// With assimp installed its importer reads the same files in the same run; the run prints
// each file's throughputs and ratios, then ends with the ratio of the two throughputs over
// the whole set (ours / assimp; the goal is at least 2).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/g2_mesh_loader_x.h"
#include "platform/memory.h"

#ifdef PELMORA_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

namespace {

struct Sample {
  std::string name;
  std::vector<uint8_t> bytes;
};

bool OursLoads(const Sample& s) {
  TG2MeshLoaderX loader(nullptr);
  TG2MeshData data;
  return G2ResOk(loader.LoadStream(s.bytes.data(), s.bytes.size(), s.name)) && G2ResOk(loader.ExportMesh(data));
}

#ifdef PELMORA_HAVE_ASSIMP
// Triangulation and tangents, so assimp does the work our loader always does.
constexpr unsigned kAssimpFlags = aiProcess_Triangulate | aiProcess_CalcTangentSpace;
bool AssimpLoads(const Sample& s, unsigned flags) {
  Assimp::Importer importer;
  return importer.ReadFileFromMemory(s.bytes.data(), s.bytes.size(), flags, "x") != nullptr;
}
#endif

// The samples both importers read (the deliberately broken ones are left out).
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> out;
    std::filesystem::path dir = std::filesystem::path(PELMORA_SHARED_TESTDATA) / "x";
    if (!std::filesystem::is_directory(dir)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      Sample s{e.path().filename().string(),
               std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
      // The two deliberately damaged samples measure nothing useful, and assimp 5.2
      // crashes on one of them.
      if (s.name == "malformed_skinweights_oob.x" || s.name == "OV_GetNextToken") continue;
      if (s.bytes.size() < 16 || !TG2MeshLoaderX::CanLoadStream(s.bytes.data(), s.bytes.size())) continue;
      if (!OursLoads(s)) continue;
#ifdef PELMORA_HAVE_ASSIMP
      if (!AssimpLoads(s, kAssimpFlags)) continue;
#endif
      out.push_back(std::move(s));
    }
    return out;
  }();
  return samples;
}

size_t TotalBytes() {
  size_t n = 0;
  for (const auto& s : Samples()) n += s.bytes.size();
  return n;
}

void LoadOurs(const Sample& s) {
  TG2MeshLoaderX loader(nullptr);
  TG2MeshData data;
  loader.LoadStream(s.bytes.data(), s.bytes.size(), s.name);
  loader.ExportMesh(data);
  benchmark::DoNotOptimize(data.Geoms.data());
}

void LoadAllOurs() {
  for (const auto& s : Samples()) LoadOurs(s);
}

void BM_OurLoader(benchmark::State& state) {
  if (Samples().empty()) {
    state.SkipWithError("shared .x test data not found");
    return;
  }
  for (auto _ : state) LoadAllOurs();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}
BENCHMARK(BM_OurLoader)->Unit(benchmark::kMillisecond);

#ifdef PELMORA_HAVE_ASSIMP
void LoadAssimp(const Sample& s, unsigned flags) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(s.bytes.data(), s.bytes.size(), flags, "x");
  benchmark::DoNotOptimize(scene);
}

void LoadAllAssimp(unsigned flags) {
  for (const auto& s : Samples()) LoadAssimp(s, flags);
}

void BM_Assimp(benchmark::State& state) {
  if (Samples().empty()) {
    state.SkipWithError("shared .x test data not found");
    return;
  }
  for (auto _ : state) LoadAllAssimp(unsigned(state.range(0)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}
// 0: import only; otherwise with triangulation and tangents like ours.
BENCHMARK(BM_Assimp)->Arg(0)->Arg(kAssimpFlags)->Unit(benchmark::kMillisecond);
#endif

// CPU time of this thread: the ratio should not depend on what else the machine runs.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class F>
double SecondsPerRound(F&& f, double budget = 1.5) {
  int rounds = 0;
  double start = ThreadSeconds();
  do {
    f();
    ++rounds;
  } while (ThreadSeconds() - start < budget);
  return (ThreadSeconds() - start) / rounds;
}

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt;
}

// One line per file, so a slowdown that only one kind of file shows is not averaged away.
// Page faults per load of ours show when the allocator handed the memory of the previous
// load back to the kernel: first touches of fresh pages are most of the cost then.
void PrintPerFile(const char* title) {
  std::printf("\n%s\n%-32s %9s %10s %8s", title, "file", "KB", "ours MB/s", "faults");
#ifdef PELMORA_HAVE_ASSIMP
  std::printf(" %12s %12s %7s %7s", "assimp MB/s", "same MB/s", "x imp", "x same");
#endif
  std::printf("\n");
  for (const auto& s : Samples()) {
    double mb = double(s.bytes.size()) / 1e6;
    long faults = MinorFaults(), loads = 0;
    double ours = SecondsPerRound([&] { LoadOurs(s), ++loads; }, 0.25);
    faults = MinorFaults() - faults;
    std::printf("%-32s %9.1f %10.1f %8ld", s.name.c_str(), double(s.bytes.size()) / 1e3, mb / ours, faults / loads);
#ifdef PELMORA_HAVE_ASSIMP
    double plain = SecondsPerRound([&] { LoadAssimp(s, 0); }, 0.25);
    double same = SecondsPerRound([&] { LoadAssimp(s, kAssimpFlags); }, 0.25);
    std::printf(" %12.1f %12.1f %7.2f %7.2f", mb / plain, mb / same, plain / ours, same / ours);
#endif
    std::printf("\n");
  }
}

void PrintTotals(const char* label) {
  double mb = double(TotalBytes()) / 1e6;
  long faults = MinorFaults(), loads = 0;
  double ours = SecondsPerRound([&] { LoadAllOurs(), ++loads; });
  faults = MinorFaults() - faults;
  std::printf("\n%s%zu files, %.2f MB: ours %.1f MB/s, %ld page faults per round\n", label, Samples().size(), mb,
              mb / ours, faults / loads);
#ifdef PELMORA_HAVE_ASSIMP
  double plain = SecondsPerRound([] { LoadAllAssimp(0); });
  double same = SecondsPerRound([] { LoadAllAssimp(kAssimpFlags); });
  std::printf("%sassimp import only %.1f MB/s, with triangulation and tangents %.1f MB/s\n", label, mb / plain,
              mb / same);
  std::printf("%sthroughput ratio ours/assimp: %.2f (import only), %.2f (same work)%s\n", label, plain / ours,
              same / ours, *label ? "" : "; target >= 2");
#else
  std::printf("assimp not available: no ratio\n");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (Samples().empty()) return 0;
  // First with the C library's default allocator settings, for comparison: between loads
  // glibc hands the megabytes of a long resampled set (tiny.x: 9 MB of keys) back to the
  // kernel and takes them again page by page, which on a virtual machine can be most of
  // the time. Then as the game runs, with freed memory kept (platform::KeepFreedMemory,
  // called by the game at start-up): the target applies to that line.
  PrintPerFile("default allocator settings");
  PrintTotals("default allocator settings: ");
  platform::KeepFreedMemory();
  PrintPerFile("as the game runs");
  PrintTotals("");
  return 0;
}
