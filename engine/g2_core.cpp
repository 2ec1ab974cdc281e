/*
 * Runs the life cycle shared by the core, its engines, their plugs and the requested modules. The
 * core's constructor creates the log, loaders and engines; Initialize then starts the engines in
 * index order, and Finalize stops them in reverse before sweeping up modules still listed. Plugs
 * and modules are owned by lists in the engine or core, so callers hold plain pointers that die
 * with a release or that sweep. Status flags guard each transition, and a repeated call returns
 * grRedundantCall.
 */
#include "engine/g2_core.h"

#include "engine/g2_audio.h"
#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "engine/g2_log_header.h"
#include "engine/g2_mesh_loader_registry.h"
#include "engine/g2_mesh_loader_x.h"
#include "engine/g2_network.h"
#include "engine/g2_shared_fonts.h"
#include "engine/g2_timer.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/system_info.h"
#include "platform/window.h"

// ---- TG2HighClass ----

TG2HighClass::~TG2HighClass() {
  // Only the base part is left at this point; derived classes finalise themselves.
  if (m_Initialized) TG2HighClass::Finalize();
}

TG2Result TG2HighClass::Initialize(TG2Core* core) {
  if (m_Initialized) return grRedundantCall;
  m_Core = core;
  m_Initialized = true;
  return grOk;
}

TG2Result TG2HighClass::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  // m_Core is kept, which lets an engine still log after this call.
  m_Initialized = false;
  return grOk;
}

// ---- TG2Engine ----

TG2Engine::~TG2Engine() {
  if (m_Initialized) Finalize();
  m_Plugs.clear();
}

void TG2Engine::Log(const std::string& message) const {
  if (m_Core) m_Core->Log().Write(message, SourceName());
}

TG2Result TG2Engine::Initialize(TG2Core* core) {
  if (!m_Powered) return grInvalidCall;
  // Sets m_Initialized before DoInitialize runs. An engine whose DoInitialize fails stays marked
  // as initialised, so the core's Finalize still calls its DoFinalize, which must cope with a
  // half-built state.
  TG2Result r = TG2HighClass::Initialize(core);
  if (G2ResFail(r)) return r;
  Log("Initialization Started.");
  r = DoInitialize();
  Log("Initialization Finished.");
  return r;
}

TG2Result TG2Engine::Finalize() {
  if (!m_Powered) return grInvalidCall;
  if (!m_Initialized) return grRedundantCall;
  Log("Finalization Started.");
  // Runs while the engine still counts as initialised. The plugs are not freed here; they stay
  // listed until released or until the engine is destroyed.
  DoFinalize();
  TG2HighClass::Finalize();
  Log("Finalization Finished.");
  return grOk;
}

TG2Result TG2Engine::ReleasePlug(TG2Plug*& plug) {
  if (!m_Initialized) return grNotInitialized;
  if (!plug || !IsOwnPlugKind(plug)) return grInvalidCall;
  for (size_t i = 0; i < m_Plugs.size(); ++i) {
    if (m_Plugs[i].get() == plug) {
      // Taken out of the list before it is finalised, so the list never holds a plug that is half
      // shut down. Later plugs move down one index.
      std::unique_ptr<TG2Plug> owned = std::move(m_Plugs[i]);
      m_Plugs.erase(m_Plugs.begin() + std::ptrdiff_t(i));
      if (owned->Initialized()) owned->Finalize();
      owned.reset();
      plug = nullptr;
      return grOk;
    }
  }
  return grInvalidCall;
}

// ---- TG2Core ----

TG2Core::TG2Core(const TG2CoreSetup& setup) : m_HeaderWindow(setup.headerWindow) {
  if (setup.clock) {
    m_Clock = setup.clock;
  } else {
    m_OwnClock = std::make_unique<platform::SystemClock>();
    m_Clock = m_OwnClock.get();
  }
  std::string path = setup.logPath.empty() ? platform::FileSystem::ExecutableDir() + "G2Log.txt" : setup.logPath;
  platform::IClock* clock = m_Clock;
  // Log times count from here: with start 1000, counter 4000 and frequency 1000 the log gets 3.0
  // seconds. The lambda keeps a raw clock pointer, so the clock must outlive the log; m_OwnClock
  // is declared before m_Log and is therefore destroyed after it.
  uint64_t start = clock->Counter();
  m_Log = std::make_unique<TG2Log>(path, [clock, start] {
    uint64_t f = clock->Frequency() ? clock->Frequency() : 1;
    return double(clock->Counter() - start) / double(f);
  });
  platform::GLInfo gl;
  if (m_HeaderWindow) gl = m_HeaderWindow->GetGLInfo();
  m_StartVramMb = gl.availableVramMb;
  m_Log->Start(G2LogHeader(platform::QuerySystemFacts(), m_HeaderWindow ? &gl : nullptr));
  m_Log->Write("Application started.");
  m_MeshLoaders = std::make_unique<TG2MeshLoaderRegistry>();
  m_MeshLoaders->Register(TG2MeshLoaderX::Class(), m_Log.get());
  m_SharedFonts = std::make_unique<TG2SharedFonts>(this);

  // Only constructed here; the engines start in Initialize, once the handle is set.
  m_Timer = std::make_unique<TG2Timer>();
  m_Graphics = std::make_unique<TG2Graphics>();
  m_Audio = std::make_unique<TG2Audio>();
  m_Input = std::make_unique<TG2Input>();
  m_Network = std::make_unique<TG2Network>();
}

TG2Core::~TG2Core() {
  if (m_Initialized) Finalize();
  // Fonts and failed modules go while the engines still exist, since they may refer to them.
  m_SharedFonts.reset();
  m_FailedMods.clear();
  // Freed in reverse order of creation.
  m_Network.reset();
  m_Input.reset();
  m_Audio.reset();
  m_Graphics.reset();
  m_Timer.reset();
  if (m_HeaderWindow && m_StartVramMb >= 0) {
    // A negative figure means the amount is unknown and skips the check. If 2048 were free at the
    // start and 2000 now, 48Mb is reported.
    long now = m_HeaderWindow->GetGLInfo().availableVramMb;
    if (now >= 0 && now < m_StartVramMb) m_Log->WriteRaw("VRAM Leak: " + std::to_string(m_StartVramMb - now) + "Mb");
  }
  m_Log->Write("Application closed.");
}

// The order here is the start-up order, and Finalize walks it backwards. The loops over the
// engines use a fixed count of 5, so a new engine must change them too.
TG2Engine* TG2Core::EngineAt(int index) const {
  switch (index) {
    case 0: return m_Timer.get();
    case 1: return m_Graphics.get();
    case 2: return m_Audio.get();
    case 3: return m_Input.get();
    case 4: return m_Network.get();
    default: return nullptr;
  }
}

void TG2Core::SetHandle(platform::IWindow* window) {
  // Once the core is up a new window is silently ignored.
  if (!m_Initialized) m_Handle = window;
}

TG2Result TG2Core::Initialize() {
  if (m_Initialized) return grRedundantCall;
  m_Log->Write("Initialization Started.", "Core");
  // Without a window the engines run headless: nothing can be drawn, the timer still ticks.
  m_Initialized = true;
  // The flag is already set, so an engine may request plugs or modules while it starts. A failing
  // engine does not stop the others, and its result is not passed on.
  for (int i = 0; i < 5; ++i) EngineAt(i)->Initialize(this);
  m_Log->Write("Initialization Finished.", "Core");
  return grOk;
}

TG2Result TG2Core::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  m_Log->Write("Finalization Started.", "Core");
  // The shared fonts' manager is a module of ours: given back while we are still up, so
  // it is neither reported as forgotten nor freed after the device has gone.
  m_SharedFonts->Release();
  // From here on RequestMod and RequestPlug refuse, so nothing new can be added during the
  // shutdown.
  m_Initialized = false;
  m_Timer->SetEnabled(false);
  for (int i = 4; i >= 0; --i) {
    TG2Engine* e = EngineAt(i);
    if (e->Initialized()) e->Finalize();
  }
  if (!m_Mods.empty()) {
    m_Log->Write("(W) " + std::to_string(m_Mods.size()) + " Modules are unreleased", "Core");
    m_Log->Write("Module Cleanup Started.", "Core");
    // The newest module goes first, as it may depend on older ones. The engines are already down
    // here, so a module's Finalize must not count on a running engine.
    while (!m_Mods.empty()) {
      std::unique_ptr<TG2Module> mod = std::move(m_Mods.back());
      m_Mods.pop_back();
      if (mod->Initialized() && G2ResFail(mod->Finalize()))
        m_Log->Write(std::string("(E) Module destruction failed: ") + mod->ClassName(), "Core");
    }
    m_Log->Write("Module Cleanup Finished.", "Core");
  }
  m_Log->Write("Finalization Finished.", "Core");
  return grOk;
}

TG2Result TG2Core::ReleaseModule(TG2Module* mod) {
  if (!mod) return grInvalidCall;
  // Modules whose Initialize failed sit in the second list and can be released in the same way.
  for (auto* list : {&m_Mods, &m_FailedMods}) {
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].get() == mod) {
        std::unique_ptr<TG2Module> owned = std::move((*list)[i]);
        list->erase(list->begin() + std::ptrdiff_t(i));
        // The result is computed first; the module is freed when owned goes out of scope.
        return owned->Initialized() ? owned->Finalize() : grOk;
      }
    }
  }
  return grInvalidCall;
}
