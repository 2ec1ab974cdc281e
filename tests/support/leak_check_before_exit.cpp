#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define EARLY_LSAN 1
#endif

// End-to-end test processes load Mesa, whose worker threads and exit handlers are still
// winding down when the leak checker's own exit-time pass stops the world; that pass once
// crashed ("Tracer caught signal 11") after every test had passed. Checking for leaks
// once all tests have run, while the driver's threads sit idle, finds the same leaks and
// makes the exit-time pass a no-op.
namespace {

class LeakCheckBeforeExit : public ::testing::Environment {
public:
  void TearDown() override {
#ifdef EARLY_LSAN
    __lsan_do_leak_check();
#endif
  }
};

[[maybe_unused]] ::testing::Environment* const kLeakCheck =
    ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
