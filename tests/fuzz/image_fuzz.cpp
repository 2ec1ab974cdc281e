// Images from disk reach the engine through the decoder and the texture factory; neither
// may crash, leak or read out of bounds on any input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_texture_mgr.h"
#include "platform/image_io.h"
#include "platform/null_gpu_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ImageRGBA img;
  std::string error;
  if (platform::DecodeImage(data, size, img, &error)) {
    if (img.pixels.size() != size_t(img.width) * img.height * 4) __builtin_trap();
  }

  platform::NullGpuDevice gpu;
  TG2CoreSetup setup;
  setup.logPath = "/tmp/pelmora_image_fuzz_" + std::to_string(getpid()) + ".log";
  {
    TG2Core core(setup);
    core.Graphics()->SetDevice(&gpu);
    core.Initialize();
    TG2TextureMgr* mgr = nullptr;
    if (G2ResOk(core.RequestMod(mgr))) {
      TG2Texture2D* t = mgr->CreateTexture2DFromBuffer("Fuzz", data, size, 8);
      if (t) {
        // A texture always covers its image and its DrawRect stays inside it.
        if (t->RealWidth() < t->Width() || t->RealHeight() < t->Height()) __builtin_trap();
        if (t->DrawRect().right > 1.0f || t->DrawRect().bottom > 1.0f) __builtin_trap();
        std::vector<uint8_t> last;
        if (!t->ReadLevel(t->Levels() - 1, last)) __builtin_trap();
      }
      core.ReleaseMod(mgr);
    }
    core.Finalize();
  }
  std::remove(setup.logPath.c_str());
  return 0;
}
