#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/g2_log.h"
#include "engine/g2_result.h"

namespace platform {
class IClock;
class IWindow;
}  // namespace platform

class TG2Core;
class TG2Engine;
class TG2Module;
class TG2Timer;
class TG2Graphics;
class TG2Audio;
class TG2Input;
class TG2Network;
class TG2MeshLoaderRegistry;
class TG2SharedFonts;

// Root of the engine's class tree.
class TG2Class {
public:
  virtual ~TG2Class() = default;
};

// Objects that come up with a core and go down again.
class TG2HighClass : public TG2Class {
public:
  ~TG2HighClass() override;

  // grRedundantCall when already initialised. Subclasses call this first and stop with
  // its result when it fails.
  virtual TG2Result Initialize(TG2Core* core);
  // grRedundantCall when not initialised.
  virtual TG2Result Finalize();

  TG2Core* Core() const { return m_Core; }
  bool Initialized() const { return m_Initialized; }

protected:
  TG2Core* m_Core = nullptr;
  bool m_Initialized = false;
};

// A plug is a subscription to one engine's events; the engine owns it.
class TG2Plug : public TG2HighClass {
public:
  TG2Engine* Engine() const { return m_Engine; }
  TG2Module* ParentMod() const { return m_ParentMod; }
  void SetParentMod(TG2Module* m) { m_ParentMod = m; }

private:
  friend class TG2Engine;
  TG2Engine* m_Engine = nullptr;
  TG2Module* m_ParentMod = nullptr;
};

class TG2PlugAudio : public TG2Plug {};
class TG2PlugNetwork : public TG2Plug {};

// One of the core's five device engines. Serves plugs of exactly one class.
class TG2Engine : public TG2HighClass {
public:
  ~TG2Engine() override;

  // Logs "Initialization Started."/"Initialization Finished." around DoInitialize under
  // the engine's source name. grInvalidCall, doing nothing, while not Powered.
  TG2Result Initialize(TG2Core* core) final;
  TG2Result Finalize() final;

  virtual const char* SourceName() const = 0;
  virtual const std::type_info& PlugClass() const = 0;
  // The is-a test used when a plug is given back.
  virtual bool IsOwnPlugKind(const TG2Plug* plug) const = 0;

  bool Powered() const { return m_Powered; }
  void SetPowered(bool v) { m_Powered = v; }

  // grNotInitialized while the engine is down; grInvalidCall unless P is exactly this
  // engine's plug class. The plug is appended, so plugs fire in request order.
  template <class P>
  TG2Result RequestPlug(P*& plug) {
    static_assert(std::is_base_of_v<TG2Plug, P>);
    if (!m_Initialized) return grNotInitialized;
    if (typeid(P) != PlugClass()) return grInvalidCall;
    auto owned = std::make_unique<P>();
    static_cast<TG2Plug*>(owned.get())->m_Engine = this;
    owned->Initialize(m_Core);
    plug = owned.get();
    m_Plugs.push_back(std::move(owned));
    return grOk;
  }
  // Finalises and frees the plug; the caller's variable is cleared.
  TG2Result ReleasePlug(TG2Plug*& plug);

  size_t PlugCount() const { return m_Plugs.size(); }
  TG2Plug* PlugAt(size_t i) const { return i < m_Plugs.size() ? m_Plugs[i].get() : nullptr; }

  void Log(const std::string& message) const;

protected:
  virtual TG2Result DoInitialize() { return grOk; }
  virtual void DoFinalize() {}

  // Plugs in request order. Walk it by index: a callback may request or release plugs.
  std::vector<std::unique_ptr<TG2Plug>> m_Plugs;
  bool m_Powered = true;
};

// Engines that serve plugs of class P.
template <class P>
class TG2EngineOf : public TG2Engine {
public:
  using PlugType = P;
  const std::type_info& PlugClass() const override { return typeid(P); }
  bool IsOwnPlugKind(const TG2Plug* plug) const override { return dynamic_cast<const P*>(plug) != nullptr; }

protected:
  // Calls f(P&) for every plug in request order; stops early when f returns false.
  template <class F>
  void ForEachPlug(F&& f) {
    for (size_t i = 0; i < m_Plugs.size(); ++i) {
      auto* p = static_cast<P*>(m_Plugs[i].get());
      if constexpr (std::is_same_v<decltype(f(*p)), bool>) {
        if (!f(*p)) return;
      } else {
        f(*p);
      }
    }
  }
};

// A service requested from the core (renderers, managers, camera ...).
class TG2Module : public TG2HighClass {
public:
  // Used in the core's log when cleaning up modules the client forgot.
  virtual const char* ClassName() const { return "TG2Module"; }
};

// What the core needs from its host. Everything is optional.
struct TG2CoreSetup {
  // Where "G2Log.txt" goes; empty means beside the executable.
  std::string logPath;
  // The counter the timer and the log read; null means the system counter.
  platform::IClock* clock = nullptr;
  // The window whose OpenGL strings go into the log header. The core's handle is set
  // separately (SetHandle), as the game hands it over just before Initialize.
  const platform::IWindow* headerWindow = nullptr;
};

// Owns the five engines, the module list and the engine log.
class TG2Core : public TG2Class {
public:
  explicit TG2Core(const TG2CoreSetup& setup = {});
  ~TG2Core() override;
  TG2Core(const TG2Core&) = delete;
  TG2Core& operator=(const TG2Core&) = delete;

  // The window the engines draw into and read events from; accepted only while the core
  // is not initialised.
  void SetHandle(platform::IWindow* window);
  platform::IWindow* Handle() const { return m_Handle; }

  TG2Result Initialize();
  TG2Result Finalize();
  bool Initialized() const { return m_Initialized; }

  TG2Timer* Timer() const { return m_Timer.get(); }
  TG2Graphics* Graphics() const { return m_Graphics.get(); }
  TG2Audio* Audio() const { return m_Audio.get(); }
  TG2Input* Input() const { return m_Input.get(); }
  TG2Network* Network() const { return m_Network.get(); }
  // The engines in start-up order: timer, graphics, audio, input, network.
  TG2Engine* EngineAt(int index) const;

  TG2Log& Log() { return *m_Log; }
  // The mesh loaders every mesh manager of this core asks; holds the ".x" loader from the
  // start, others may be added.
  TG2MeshLoaderRegistry& MeshLoaders() { return *m_MeshLoaders; }
  // Fallback fonts by face and size; given back before the engines go down.
  TG2SharedFonts& SharedFonts() { return *m_SharedFonts; }
  platform::IClock& Clock() const { return *m_Clock; }

  // grNotInitialized (creating nothing) while the core is down. Otherwise constructs the
  // module into `mod` and initialises it; only a module that initialised is listed. One
  // whose Initialize failed stays referenced by `mod` and the caller decides (ReleaseMod
  // frees it).
  template <class M>
  TG2Result RequestMod(M*& mod) {
    static_assert(std::is_base_of_v<TG2Module, M>);
    if (!m_Initialized) return grNotInitialized;
    auto owned = std::make_unique<M>();
    M* raw = owned.get();
    mod = raw;
    TG2Result r = raw->Initialize(this);
    if (G2ResOk(r)) m_Mods.push_back(std::move(owned));
    else m_FailedMods.push_back(std::move(owned));
    return r;
  }
  // Finalises (when initialised) and frees the module and clears the caller's variable.
  // Returns the Finalize result, grOk when it was not initialised.
  template <class M>
  TG2Result ReleaseMod(M*& mod) {
    static_assert(std::is_base_of_v<TG2Module, M>);
    TG2Result r = ReleaseModule(mod);
    mod = nullptr;
    return r;
  }
  size_t ModCount() const { return m_Mods.size(); }

  // Forwards to the engine whose plug class is exactly P.
  template <class P>
  TG2Result RequestPlug(P*& plug) {
    if (!m_Initialized) return grNotInitialized;
    for (int i = 0; i < 5; ++i) {
      TG2Engine* e = EngineAt(i);
      if (e && e->PlugClass() == typeid(P)) return e->RequestPlug(plug);
    }
    return grInvalidCall;
  }
  template <class P>
  TG2Result ReleasePlug(P*& plug) {
    if (!m_Initialized) return grNotInitialized;
    for (int i = 0; i < 5; ++i) {
      TG2Engine* e = EngineAt(i);
      if (e && e->IsOwnPlugKind(plug)) {
        TG2Plug* p = plug;
        TG2Result r = e->ReleasePlug(p);
        if (!p) plug = nullptr;
        return r;
      }
    }
    return grInvalidCall;
  }

  // A failure escaped a tick: the engine is stopped for good. The owner tears the core
  // down once the tick has unwound (TG2App::Tick), never from inside it.
  void MarkStopped() { m_Stopped = true; }
  bool Stopped() const { return m_Stopped; }

private:
  TG2Result ReleaseModule(TG2Module* mod);

  platform::IWindow* m_Handle = nullptr;
  bool m_Initialized = false;
  bool m_Stopped = false;
  std::unique_ptr<platform::IClock> m_OwnClock;
  platform::IClock* m_Clock = nullptr;
  std::unique_ptr<TG2Log> m_Log;
  std::unique_ptr<TG2MeshLoaderRegistry> m_MeshLoaders;
  std::unique_ptr<TG2SharedFonts> m_SharedFonts;
  long m_StartVramMb = -1;
  const platform::IWindow* m_HeaderWindow = nullptr;
  std::unique_ptr<TG2Timer> m_Timer;
  std::unique_ptr<TG2Graphics> m_Graphics;
  std::unique_ptr<TG2Audio> m_Audio;
  std::unique_ptr<TG2Input> m_Input;
  std::unique_ptr<TG2Network> m_Network;
  std::vector<std::unique_ptr<TG2Module>> m_Mods;
  std::vector<std::unique_ptr<TG2Module>> m_FailedMods;
};
