#include "tools/autoplay/autoplay_driver.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_session.h"
#include "game/flow/input_record.h"
#include "game/flow/loading_screen.h"
#include "game/flow/my_app.h"
#include "platform/clock.h"
#include "platform/event_injection.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/key_codes.h"
#include "tools/autoplay/autoplay_bot.h"
#include "tools/autoplay/autoplay_fields.h"
#include "tools/autoplay/autoplay_steer.h"
#include "tools/autoplay/autoplay_script.h"

namespace autoplay {

namespace {

// A tick moves the engine clock by this much, and each update step moves the game clock by the
// same, so 50 ticks are one second of engine time.
constexpr uint64_t kStepMicros = 20000;

bool IsStartupState(int s) { return s == StateCutscene || s == StateLoading || s == StateSwitching; }

// The key symbol a US layout gives a scan code, so typed letters reach the game as keys.
int KeyCodeFor(uint8_t dik) {
  const uint8_t vk = platform::DikToVirtualKey(dik);
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return vk;
  if (dik == 57) return ' ';
  if (dik == 28) return '\r';
  if (dik == 1) return 27;
  // Other keys carry no symbol and are known by their scan code alone.
  return 0;
}

platform::WindowEvent KeyEvent(uint8_t dik, bool down) {
  platform::WindowEvent e;
  e.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
  e.scancode = platform::DikToSdlScancode(dik);
  e.keycode = KeyCodeFor(dik);
  return e;
}

class Driver {
public:
  Driver(const DriverOptions& o, std::ostream& out, std::ostream& err) : m_Opt(o), m_Out(out), m_Err(err) {}

  int Run(const std::string& scriptText) {
    if (!m_Opt.replayPath.empty()) {
      std::string why;
      if (!load_recording(m_Opt.replayPath, m_Replay, &why)) {
        m_Err << "pelmora-autoplay: " << why << "\n";
        return 2;
      }
      m_Opt.seed = m_Replay.seed;
      m_Opt.width = m_Replay.width;
      m_Opt.height = m_Replay.height;
      m_Cursor = std::make_unique<ReplayCursor>(m_Replay);
    }
    std::vector<Command> script;
    std::string why;
    if (!parse_script(scriptText, KeyBindings{}, script, &why)) {
      m_Err << "pelmora-autoplay: bad script: " << why << "\n";
      return 2;
    }
    // Every expect must name a field and a value of its kind before anything runs.
    for (const Command& c : script) {
      bool holds = false;
      if ((c.kind == Command::Expect || c.onField) && !field_holds(Fields{}, c.text, int(c.op), c.value, holds, &why)) {
        m_Err << "pelmora-autoplay: bad script: line " << c.line << ": " << why << "\n";
        return 2;
      }
    }
    if (!m_Opt.tracePath.empty()) {
      m_Trace.open(m_Opt.tracePath, std::ios::binary | std::ios::trunc);
      if (!m_Trace) {
        m_Err << "pelmora-autoplay: cannot write " << m_Opt.tracePath << "\n";
        return 2;
      }
    }

    SessionOptions so;
    so.baseDir = m_Opt.dataDir;
    so.clock = &m_EngineClock;
    so.gameClock = &m_GameClock;
    so.vsync = false;
    so.width = m_Opt.width;
    so.height = m_Opt.height;
    so.noCutscenes = !m_Opt.cutscenes;
    so.seed = m_Opt.seed;
    so.scripted = true;
    GameSession session(so);
    if (!session.Start(&why)) {
      m_Err << "pelmora-autoplay: cannot open the window: " << why << "\n";
      return 2;
    }
    m_Session = &session;
    TMyApp& app = session.app();
    if (app.Tmr()) app.Tmr()->SetMode(tmManual);
    app.OnStep = [this] {
      ++m_Steps;
      // At a frame rate of its own the frame clock runs with the ticks instead.
      if (m_Opt.fps <= 0) m_GameClock.Advance(kStepMicros);
    };
    session.game().clock.smoothmotion = m_Opt.smooth;
    // Drawing is nearly all of a step's cost on a software renderer. The frame rate the
    // game measures still counts every tick, so nothing it adapts to the rate changes.
    app.FrameDue = [this] {
      const size_t every = size_t(std::max(m_Opt.drawEvery, m_AutopilotDrawEvery));
      return every <= 1 || !m_ShotPath.empty() || (m_Tick + 1) % every == 0;
    };
    if (m_Opt.drawEvery > 1) session.game().clock.nmaxframetime = double(m_Opt.drawEvery) * double(kStepMicros) / 1e6;
    m_Record.seed = m_Opt.seed;
    m_Record.width = session.window().ClientWidth();
    m_Record.height = session.window().ClientHeight();
    RunRecorder recorder(m_Record);
    session.window().AddListener(&recorder);
    m_Recorder = &recorder;
    session.game().hooks.before_present = [this] { Capture(); };

    int result = 0;
    for (const Command& c : script) {
      result = Execute(c);
      if (result != 0 || m_Ended) break;
    }
    const Fields lastFields = read_fields(session.game(), m_Steps);
    const std::string last = fields_json(lastFields);
    m_Out << last << std::endl;
    m_Err << "pelmora-autoplay: longest tick " << int(lastFields.maxtickms) << " ms\n";

    session.window().RemoveListener(&recorder);
    session.game().hooks.before_present = nullptr;
    app.FrameDue = nullptr;
    if (!m_Opt.recordPath.empty() && !save_recording(m_Opt.recordPath, m_Record)) {
      m_Err << "pelmora-autoplay: cannot write " << m_Opt.recordPath << "\n";
      if (result == 0) result = 2;
    }
    m_Pad.reset();  // before the window takes the joystick system down
    session.Close();
    m_Session = nullptr;
    return result;
  }

private:
  Game& game() { return m_Session->game(); }

  void Inject(const platform::WindowEvent& e) {
    // On replay the input comes from the recording, tick by tick.
    if (m_Opt.replayPath.empty()) inject_event(e);
  }

  // One tick: the input, one 20 ms step of the clock, the update and the frame.
  void Tick() {
    if (m_Cursor) {
      const std::vector<platform::WindowEvent>* events = nullptr;
      int32_t steps = 0;
      if (m_Cursor->Next(events, steps) && events)
        for (const platform::WindowEvent& e : *events) inject_event(e);
    }
    m_Session->window().Pump();
    const int64_t before = m_Steps;
    if (m_Session->window().QuitRequested() || m_Session->app().EngineStopped()) {
      m_Ended = true;
      return;
    }
    if (m_Opt.realtime) {
      // The sound device plays in real time: each tick comes 20 ms after the one before on
      // the wall clock. A late tick is never made up for by hurrying the next ones, so what
      // is heard may stretch on a loaded machine but never bunches up.
      const auto due = m_WallStart + std::chrono::microseconds(kStepMicros);
      if (m_Tick > 0) std::this_thread::sleep_until(due);
      m_WallStart = std::max(due, std::chrono::steady_clock::now());
      if (m_Tick == 0) m_WallStart = std::chrono::steady_clock::now();
    }
    if (m_Opt.fps > 0) {
      // Tick k ends at k / fps seconds, to the microsecond, so no rounding piles up.
      const uint64_t end = (uint64_t(m_Tick) + 1) * 1000000ull / uint64_t(m_Opt.fps);
      const uint64_t length = end - m_FpsClock;
      m_FpsClock = end;
      m_EngineClock.Advance(length);
      m_GameClock.Advance(length);
    } else {
      m_EngineClock.Advance(kStepMicros);
    }
    const auto t0 = std::chrono::steady_clock::now();
    m_Session->app().Tick();
    note_tick_ms(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    m_Recorder->EndTick(int32_t(m_Steps - before));
    ++m_Tick;
    if (m_Trace) m_Trace << fields_json(read_fields(game(), m_Steps)) << '\n';
  }

  // Runs ticks until `n` more update steps have run (a tick with the timer off runs none).
  void Steps(int64_t n) {
    const int64_t target = m_Steps + n;
    // The guard ends the wait if the timer stays off: for 10 steps it allows at most 120 ticks.
    for (int64_t guard = 0; m_Steps < target && !m_Ended && guard < 2 * n + 100; ++guard) Tick();
  }

  int Fail(const Command& c, const std::string& why) {
    m_Err << "pelmora-autoplay: line " << c.line << " failed: " << why << "\n";
    return 1;
  }

  int Execute(const Command& c) {
    Game& g = game();
    switch (c.kind) {
      case Command::Menu:
        for (int i = 0; i < (m_Opt.cutscenes ? 12000 : 3000) && IsStartupState(g.flow.nstate) && !m_Ended; ++i) Tick();
        if (IsStartupState(g.flow.nstate)) return Fail(c, "start-up did not finish");
        return 0;
      case Command::Level:
        enter_level(g, c.a, c.b);
        Tick();
        return 0;
      case Command::Scene:
        // As the scene switches start one: its loading screen, then the scene from its start.
        start_loading(g);
        play_cutscene(g, c.text);
        Tick();
        return 0;
      case Command::UserLevel:
        enter_userlevel(g, c.text);
        Tick();
        return 0;
      case Command::Hold:
        Inject(KeyEvent(uint8_t(c.a), true));
        Tick();
        return 0;
      case Command::Release:
        Inject(KeyEvent(uint8_t(c.a), false));
        Tick();
        return 0;
      case Command::Tap:
        Inject(KeyEvent(uint8_t(c.a), true));
        Tick();
        Inject(KeyEvent(uint8_t(c.a), false));
        Tick();
        return 0;
      case Command::Click: {
        platform::WindowEvent e;
        e.x = c.a * m_Session->window().ClientWidth() / 1024;
        e.y = c.b * m_Session->window().ClientHeight() / 768;
        e.type = platform::EventType::MouseMove;
        Inject(e);
        e.type = platform::EventType::MouseDown;
        Inject(e);
        Tick();
        e.type = platform::EventType::MouseUp;
        Inject(e);
        Tick();
        return 0;
      }
      case Command::Type:
        for (char ch : c.text) {
          platform::WindowEvent e;
          e.type = platform::EventType::TextInput;
          e.text = ch;
          Inject(e);
          Tick();
        }
        return 0;
      case Command::Wait:
        Steps(c.a);
        return 0;
      case Command::Until: {
        const int64_t target = m_Steps + c.within;
        if (c.onField) {
          auto reached = [&] {
            bool holds = false;
            field_holds(read_fields(g, m_Steps), c.text, int(c.op), c.value, holds, nullptr);
            return holds;
          };
          for (int64_t guard = 0; !reached() && m_Steps < target && !m_Ended && guard < 2 * c.within + 100; ++guard)
            Tick();
          if (!reached())
            return Fail(c, "until " + c.text + " " + c.value + " not reached after " + std::to_string(c.within) +
                               " steps (is " + fields_json(read_fields(g, m_Steps)) + ")");
          return 0;
        }
        for (int64_t guard = 0; g.flow.nstate != c.a && m_Steps < target && !m_Ended && guard < 2 * c.within + 100;
             ++guard)
          Tick();
        if (g.flow.nstate != c.a)
          return Fail(c, std::string("state ") + state_name(g.flow.nstate) + " after " + std::to_string(c.within) +
                             " steps, not " + c.text);
        return 0;
      }
      case Command::Set:
        if (c.text == "speedup") g.progress.nspeedup = c.a;
        else g.progress.nhearts = c.a;
        return 0;
      case Command::Challenge: {
        // Plays the challenge run: fire at the start prompt, then steers round what lies
        // ahead and jumps the rollers (with `seek`, into them), until the run hands over or
        // ends, the `until` goal holds or the steps run out. The script's next goal
        // (`until StateAction`, `expect ...`) says whether that was what it wanted.
        const KeyBindings keys;
        bool left = false, right = false, fire = false;
        auto press = [&](bool& held, bool want, int dik) {
          if (held == want) return;
          Inject(KeyEvent(uint8_t(dik), want));
          held = want;
        };
        const int64_t target = m_Steps + c.within;
        // Nobody watches the autopilot's run: it draws a frame every fourth step at most
        // (the frame clock covering the steps between), as `--draw-every 4` would, and the
        // script's own rate comes back after it. The run plays the same under any rate.
        Game& game = g;
        const double maxframe = game.clock.nmaxframetime;
        if (m_Opt.drawEvery < kAutopilotDrawEvery) {
          m_AutopilotDrawEvery = kAutopilotDrawEvery;
          game.clock.nmaxframetime = double(kAutopilotDrawEvery) * double(kStepMicros) / 1e6;
        }
        struct Restore {
          int& every;
          double& cap;
          double was;
          ~Restore() {
            every = 1;
            cap = was;
          }
        } restore{m_AutopilotDrawEvery, game.clock.nmaxframetime, maxframe};
        auto stop = [&] {
          bool holds = false;
          if (c.onField) field_holds(read_fields(g, m_Steps), c.text, int(c.op), c.value, holds, nullptr);
          return holds;
        };
        for (int64_t guard = 0; g.flow.nstate == StateChallenge && m_Steps < target && !m_Ended && !stop() &&
                                guard < 2 * c.within + 100;
             ++guard) {
          const ChallengeSteer st = steer_challenge(g, c.a == 1);
          press(left, st.left, keys.left);
          press(right, st.right, keys.right);
          press(fire, st.fire, keys.fire);
          Tick();
        }
        press(left, false, keys.left);
        press(right, false, keys.right);
        press(fire, false, keys.fire);
        Tick();
        return 0;
      }
      case Command::Bot: {
        // The level bot: every step it reads the hero's cell and the monsters near him and
        // chooses the keys, until the level is left (the tally, game over) or the steps run
        // out. The script's next line says whether that was what it wanted.
        const KeyBindings keys;
        bool held[5] = {false, false, false, false, false};
        const int dik[5] = {keys.left, keys.right, keys.up, keys.down, keys.fire};
        auto press = [&](int i, bool want) {
          if (held[i] == want) return;
          Inject(KeyEvent(uint8_t(dik[i]), want));
          held[i] = want;
        };
        LevelBot bot;
        const int64_t target = m_Steps + c.within;
        int noPath = 0;
        bool escape = false;
        int inShop = 0;
        auto playing = [&] { return g.flow.nstate == StateAction || g.flow.nstate == StateMap || g.flow.nstate == StateLevelUp; };
        for (int64_t guard = 0; playing() && m_Steps < target && !m_Ended && guard < 2 * c.within + 100; ++guard) {
          if (g.flow.nstate != StateAction) {
            // The map closes by itself; the shop on a shrine is left with Escape.
            for (int i = 0; i < 5; ++i) press(i, false);
            // The shop is left with Escape once it has been open a second.
            ++inShop;
            if (g.flow.nstate == StateLevelUp && inShop % 80 == 60) Inject(KeyEvent(1, true)), escape = true;
            else if (escape) Inject(KeyEvent(1, false)), escape = false;
            Tick();
            continue;
          }
          if (escape) Inject(KeyEvent(1, false)), escape = false;
          inShop = 0;
          const BotSteer st = bot.Steer(g);
          noPath = st.noPath ? noPath + 1 : 0;
          if (noPath > 500) break;
          press(0, st.left);
          press(1, st.right);
          press(2, st.up);
          press(3, st.down);
          press(4, st.fire && !held[4]);
          Tick();
        }
        for (int i = 0; i < 5; ++i) press(i, false);
        if (escape) Inject(KeyEvent(1, false));
        Tick();
        if (!bot.Reason().empty()) m_Err << "pelmora-autoplay: bot: " << bot.Reason() << "\n";
        return 0;
      }
      case Command::UntilCell: {
        const int64_t target = m_Steps + c.within;
        auto there = [&] {
          const Fields f = read_fields(g, m_Steps);
          return f.cellx == c.a && f.celly == c.b;
        };
        for (int64_t guard = 0; !there() && m_Steps < target && !m_Ended && guard < 2 * c.within + 100; ++guard)
          Tick();
        if (!there())
          return Fail(c, "the hero is not on cell " + c.text + " after " + std::to_string(c.within) +
                             " steps (" + fields_json(read_fields(g, m_Steps)) + ")");
        return 0;
      }
      case Command::Seed: {
        // Spread over the whole state: the generator's first draws from a small state are
        // small and alike.
        uint64_t z = uint64_t(c.a) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        g.rnd.Randomize(z ^ (z >> 31));
        return 0;
      }
      case Command::Online: {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(c.within);
        while (!g.online.pending.empty() && !m_Ended && std::chrono::steady_clock::now() < end) {
          Tick();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!g.online.pending.empty()) return Fail(c, "online requests still unanswered");
        Tick();
        return 0;
      }
      case Command::Pad: {
        std::string why;
        if (c.text == "attach" && !m_Pad) {
          m_Pad = platform::AttachVirtualGamepad(&why);
          if (!m_Pad) return Fail(c, "no virtual gamepad: " + why);
        } else if (c.text == "detach") {
          m_Pad.reset();
        } else if (!m_Pad) {
          return Fail(c, "no pad attached");
        } else if (c.text == "button") {
          m_Pad->SetButton(c.a, c.b != 0);
        } else if (c.text == "axis") {
          m_Pad->SetAxis(c.a, c.b);
        }
        Tick();
        return 0;
      }
      case Command::Shot: {
        m_ShotPath = c.text;
        m_ShotTaken = false;
        // The frame of the current step once more, read back before it is shown.
        m_Session->app().OnRender();
        if (!m_ShotTaken) return Fail(c, "no frame to take (nothing drawn in this state)");
        return 0;
      }
      case Command::Expect: {
        bool holds = false;
        std::string why;
        const Fields f = read_fields(g, m_Steps);
        field_holds(f, c.text, int(c.op), c.value, holds, &why);
        if (!holds) return Fail(c, "expect " + c.text + " " + c.value + " (is " + fields_json(f) + ")");
        return 0;
      }
    }
    return 0;
  }

  // Called before every presented frame, but works only while a shot is waiting. m_ShotTaken
  // reports back to the Shot command, and stays false if the pixels cannot be read or the file
  // cannot be written.
  void Capture() {
    if (m_ShotPath.empty() || m_ShotTaken) return;
    TG2Graphics* gfx = m_Session->app().Gfx();
    if (!gfx || !gfx->Device()) return;
    platform::ImageRGBA img;
    img.width = gfx->Width();
    img.height = gfx->Height();
    if (!gfx->Device()->ReadPixels({0, 0, img.width, img.height}, img.pixels)) return;
    // Every fourth byte from index 3 is a pixel's alpha. Setting it to 255 makes the picture
    // opaque, whatever blending left there.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    m_ShotTaken = platform::WritePNGFile(m_ShotPath, img);
    m_ShotPath.clear();
  }

  DriverOptions m_Opt;
  std::ostream& m_Out;
  std::ostream& m_Err;
  std::ofstream m_Trace;
  platform::ManualClock m_EngineClock{1000000};
  platform::ManualClock m_GameClock{1000000};
  GameSession* m_Session = nullptr;
  RunRecorder* m_Recorder = nullptr;
  Recording m_Record, m_Replay;
  std::chrono::steady_clock::time_point m_WallStart;  // when the last tick ran (--realtime)
  std::unique_ptr<ReplayCursor> m_Cursor;
  size_t m_Tick = 0;
  uint64_t m_FpsClock = 0;  // microseconds of the ticks so far (--fps)
  // The frame rate of a `challenge` autopilot run (1: the script's own).
  static constexpr int kAutopilotDrawEvery = 4;
  int m_AutopilotDrawEvery = 1;
  int64_t m_Steps = 0;
  bool m_Ended = false;
  std::string m_ShotPath;
  bool m_ShotTaken = false;
  std::unique_ptr<platform::VirtualGamepad> m_Pad;
};

}  // namespace

// A new Driver for each call, so counters and clocks start afresh.
int run_autoplay(const DriverOptions& options, const std::string& script, std::ostream& out, std::ostream& err) {
  Driver d(options, out, err);
  return d.Run(script);
}

}  // namespace autoplay
