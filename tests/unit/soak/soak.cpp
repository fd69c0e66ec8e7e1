// soak.cpp -- the soak's random players and its driver.
#include "soak.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine.h"
#include "key_code_table.h"
#include "random.h"
#include "trace_run.h"
#include "trace_script.h"
#include "world_check.h"

namespace pebblon::soak {

namespace {

// The closing line of MakeSoakScript spells this number out as text, so the two have to change
// together.
constexpr uint16_t EnterKey = 13;

// Writes script lines in time order; commands due later (a pause lifted, a
// quit) wait in a queue until the time line reaches them.
class TScriptWriter {
 public:
  // A multimap keeps commands that share a time and returns them in the order they were queued.
  void At(uint32_t t, std::string command) { Later.emplace(t, std::move(command)); }
  void Now(uint32_t t, const std::string& command) {
    // Whatever is due goes out first: with a pause queued for 500, Now(520, "keys -") writes the
    // 500 line and then the 520 line. Callers must pass times that never go back, or the script
    // loses its order.
    Until(t);
    Line(t, command);
  }
  void Until(uint32_t t) {
    // The earliest command is at the front of the map, so the loop can stop at the first one that
    // is still in the future. A command due exactly at t is written too.
    while (!Later.empty() && Later.begin()->first <= t) {
      Line(Later.begin()->first, Later.begin()->second);
      Later.erase(Later.begin());
    }
  }
  std::string Text;
  uint32_t Last = 0;  // the time of the last line written

 private:
  void Line(uint32_t t, const std::string& command) {
    Last = t;
    Text += std::to_string(t);
    Text += ' ';
    Text += command;
    Text += '\n';
  }
  std::multimap<uint32_t, std::string> Later;
};

// Uniform in [lo, hi].
int32_t Between(TRandom& rng, int32_t lo, int32_t hi) { return lo + rng.RandomInt(hi - lo + 1); }

// Takes one number from the generator whatever p is. Adding, dropping or moving a call therefore
// changes everything that a seed produces after it.
bool Chance(TRandom& rng, double p) { return rng.RandomReal() < p; }

// The array is taken by reference so that its length is deduced, and the result refers to an
// element of it.
template <typename T, size_t N>
const T& OneOf(TRandom& rng, const T (&items)[N]) {
  return items[static_cast<size_t>(rng.RandomInt(static_cast<int32_t>(N)))];
}

std::string JoyReading(TRandom& rng) {
  // The thresholds of the stick and their neighbours, and anything else.
  static const uint32_t Xs[] = {0, 100, 16383, 16384, 16385, 32768, 49151, 49152, 49153, 65535};
  static const uint32_t Ys[] = {0, 6553, 6554, 6555, 32768, 65535};
  const int32_t device = rng.RandomInt(2);
  if (Chance(rng, 0.1)) return "joy " + std::to_string(device) + " none";
  // Half of the readings come from the table, since uniform numbers in 0..65535 would seldom land
  // exactly on a threshold or right beside it.
  const uint32_t x = Chance(rng, 0.5) ? OneOf(rng, Xs) : static_cast<uint32_t>(rng.RandomInt(65536));
  const uint32_t y = Chance(rng, 0.5) ? OneOf(rng, Ys) : static_cast<uint32_t>(rng.RandomInt(65536));
  return "joy " + std::to_string(device) + " " + std::to_string(x) + " " + std::to_string(y) +
         " " + std::to_string(rng.RandomInt(16));
}

}  // namespace

// No random choice depends on horizonMs; it only decides when the loop stops. A longer horizon
// with the same seed thus repeats the same steps and then goes on, which RunSoak relies on when it
// plays a game again.
std::string MakeSoakScript(uint64_t seed, int32_t players, uint32_t horizonMs) {
  TRandom rng;
  // Adding the player count gives one-player and two-player games of the same seed different
  // scripts. The unsigned product may wrap, which is well defined.
  rng.Seed(seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(players));
  TScriptWriter out;

  static const char* const Controls[] = {"FireKey", "ThrustKey", "LeftKey", "RightKey",
                                         "HyperSpaceKey"};
  static const char* const Sounds[] = {"PhaserSounds", "CrashSounds", "ThrustSounds",
                                       "HyperSpaceSounds", "BonusSounds"};
  // The literal is split after \x91 because the following "a" is a hex digit and would be read as
  // part of the escape.
  static const char* const Names[] = {"Ada", "Bea Smith", "Zo\xC3\xAB \xC3\x86r\xC3\xB8-\xC3\x91" "and\xC3\xBA",
                                      "a name well beyond the twenty characters", "x"};
  static const int32_t JoystickChoices[] = {0, 1, 2, 3, -1};
  uint16_t keys[5] = {17, 38, 37, 39, 32};  // as Controls: the game's defaults

  // Each game has a temper of its own. A turret spins and fires as fast as
  // the fire control allows, with hardly any thrust: it lives long and
  // clears rounds, so bonus rounds and golden rocks come up. The others
  // press anything at any pace.
  const bool turret = Chance(rng, 0.5);
  const double calm = rng.RandomReal() * rng.RandomReal();  // mostly near 0
  // With no step under 20 ms, time moves on in every turn and the loop must end: a horizon of
  // 120000 takes at most 6000 turns, and exactly 3000 for a turret.
  const int32_t stepMin = turret ? 40 : 20;
  const int32_t stepMax = turret ? 40 : Between(rng, 20, 240);
  // At 1.0 the fire key changes state in every ordinary step, so a turret holds it for one step of
  // 40 ms and releases it for the next.
  const double fireToggle = turret ? 1.0 : 0.3 + 0.7 * rng.RandomReal();
  const double turn = turret ? 1.0 : 0.9 * rng.RandomReal();
  const double thrust = turret ? 0.01 * calm : 0.3 * rng.RandomReal();
  const double hyper = turret ? 0.005 * calm : 0.05 * rng.RandomReal();
  const double enter = 0.02 + 0.3 * rng.RandomReal();
  const double joy = turret ? 0.01 * calm : 0.1 * rng.RandomReal();
  // The rarer commands take 18 of these numbers. A turret has 3000 steps in the first two minutes,
  // so about 3000 * 18 / 4000 = 13.5 of them are such commands.
  const int32_t rare = turret ? 4000 : 1000;  // odds of the rarer commands, per step
  const bool leftFirst = Chance(rng, 0.5);

  out.Now(0, Chance(rng, 0.8) ? "name " + std::string(OneOf(rng, Names)) : "cancel");
  // Drawn before the loop so that the moment stays the same for every horizon. It can lie beyond a
  // short script's horizon; the queue then holds it until the final Until.
  if (Chance(rng, 0.05)) out.At(static_cast<uint32_t>(Between(rng, 2000, 400000)), "quit");
  if (Chance(rng, 0.02)) out.At(static_cast<uint32_t>(Between(rng, 2000, 400000)), "close");

  bool fire = false;
  uint32_t t = 0;
  while (t < horizonMs) {
    t += static_cast<uint32_t>(Between(rng, stepMin, stepMax));
    // One roll picks the kind of step: 0..3 rebinds a key, 4..7 sets a joystick, 8..10 a sound,
    // 11..13 pauses, 14..15 takes the focus away, 16..17 answers with a name or cancel, and
    // everything above presses keys.
    const int32_t roll = rng.RandomInt(rare);
    if (roll < 4) {
      const int32_t which = rng.RandomInt(5);
      // The local copy has to follow every rebinding, because the later key lines are built from
      // it and would otherwise press keys that the game no longer listens to.
      keys[which] = KeyCodeTable[static_cast<size_t>(rng.RandomInt(KeyCodeCount))].Code;
      out.Now(t, std::string("set ") + Controls[which] + " " + std::to_string(keys[which]));
    } else if (roll < 8) {
      out.Now(t, std::string("set Joystick") + std::to_string(1 + rng.RandomInt(2)) + " " +
                     std::to_string(OneOf(rng, JoystickChoices)));
    } else if (roll < 11) {
      out.Now(t, std::string("set ") + OneOf(rng, Sounds) + " " + std::to_string(rng.RandomInt(2)));
    } else if (roll < 14) {
      out.Now(t, "pause");
      // The same command lifts the pause up to 20 s later. It waits in the queue while the loop
      // goes on writing other commands, so the game also gets input while paused.
      out.At(t + static_cast<uint32_t>(Between(rng, 0, 20000)), "pause");
    } else if (roll < 16) {
      // The focus goes and comes back; the game stays paused until unpaused.
      const uint32_t back = t + static_cast<uint32_t>(Between(rng, 0, 5000));
      out.Now(t, "deactivate");
      out.At(back, "activate");
      out.At(back + static_cast<uint32_t>(Between(rng, 0, 5000)), "pause");
    } else if (roll < 18) {
      out.Now(t, Chance(rng, 0.7) ? "name " + std::string(OneOf(rng, Names)) : "cancel");
    } else {
      if (Chance(rng, joy)) out.Now(t, JoyReading(rng));
      // Fire is the only key whose state carries over between steps. The others are drawn afresh
      // each time and stay down for one step unless they are drawn again.
      if (Chance(rng, fireToggle)) fire = !fire;
      // A set, because after a rebinding two controls may share a key or one may equal another key
      // drawn here; each code is then listed once.
      std::set<uint16_t> down;
      if (fire) down.insert(keys[0]);
      if (Chance(rng, thrust)) down.insert(keys[1]);
      // Comparing the two booleans gives the preferred side nine times in ten: with leftFirst a
      // successful draw picks index 2, LeftKey, and without it index 3, RightKey.
      if (Chance(rng, turn)) down.insert(keys[Chance(rng, 0.9) == leftFirst ? 2 : 3]);
      if (Chance(rng, 0.02)) down.insert(keys[2]), down.insert(keys[3]);
      if (Chance(rng, hyper)) down.insert(keys[4]);
      if (Chance(rng, enter)) down.insert(EnterKey);
      if (Chance(rng, 0.03)) down.insert(KeyCodeTable[static_cast<size_t>(rng.RandomInt(KeyCodeCount))].Code);
      std::string list;
      for (const uint16_t k : down) list += (list.empty() ? "" : ",") + std::to_string(k);
      out.Now(t, "keys " + (list.empty() ? std::string("-") : list));
    }
  }
  // Empties the queue, including a quit or an unpause due after the horizon.
  out.Until(UINT32_MAX);
  // Enter is none of the five control keys.
  out.Now(std::max(out.Last, horizonMs), "keys 13");
  return out.Text;
}

namespace {

// Indexed by the number of a TFramePhase, so the order must follow that enum. Summary reads
// PhaseFrames in the same order.
const char* const PhaseNames[] = {"play", "crash", "warm-up", "formation"};

// The soak's host: counts what the player was shown.
class TSoakHost : public TScriptHost {
 public:
  TSoakHost() { KeepEvents = false; }
  void Report(THostEvent event) override {
    if (event.Kind != THostEvent::Text) return;
    // The counts hang on the exact texts the engine shows. If one is reworded, its count stays at
    // zero without any error.
    if (event.Text2 == "Press Enter") ++HandOvers;
    if (event.Text1 == "Pause") ++Pauses;
  }
  uint64_t HandOvers = 0;
  uint64_t Pauses = 0;
  uint64_t NamePrompts = 0;

 protected:
  void Prompted(int32_t, int32_t, int32_t) override { ++NamePrompts; }
};

// Checks every frame; the first broken rule closes the window, ending the game.
class TSoakWatch : public IScriptWatcher {
 public:
  // Host, Extra and Result are kept as references, so they have to outlive the watch; RunSoak
  // declares them before it.
  TSoakWatch(const TSoakHost& host, int32_t players, const TExtraRule& extra, TSoakResult& result)
      : Host(host), Check(players), Extra(extra), Result(result) {}
  void Attach(TEngine& engine) override { Engine = &engine; }
  void FrameDone(TFramePhase phase) override {
    ++Frames;
    // Frames can still arrive after the close has been asked for. They are counted, but the first
    // broken rule and its place are kept.
    if (!Broken.empty()) return;
    const TWorld& w = Engine->World();
    ++Result.PhaseFrames[static_cast<int32_t>(phase)];
    for (int32_t p = 1; p <= w.NumPlayers; ++p) {
      Result.HighestRound = std::max(Result.HighestRound, w.RoundNum[p]);
    }
    for (const TRock& r : w.Rocks[w.CurPlayer]) {
      if (r.Active && r.Golden) {
        ++Result.GoldenFrames;
        // One golden rock is enough, since the count is of frames and not of rocks.
        break;
      }
    }
    Broken = Check.Frame(w, phase);
    // The extra rule is optional and is asked only when the world's own rules hold, so it never
    // hides one of their messages.
    if (Broken.empty() && Extra) Broken = Extra(w, phase);
    if (Broken.empty()) return;
    // Frames was raised on entry, so the first frame is number 1. That matches the line number the
    // failure report gives for the trace's frame events.
    BrokenFrame = Frames;
    BrokenT = Host.Now;
    BrokenPhase = phase;
    Engine->FormCloseQuery();
  }
  void RunGameEnded() override {
    Closed = Engine->Closing();
    OutOfLives = Engine->World().Lives[Engine->World().CurPlayer] == 0;
  }

  const TSoakHost& Host;
  TWorldCheck Check;
  const TExtraRule& Extra;
  TSoakResult& Result;
  TEngine* Engine = nullptr;
  uint64_t Frames = 0;
  std::string Broken;
  uint64_t BrokenFrame = 0;
  uint32_t BrokenT = 0;
  TFramePhase BrokenPhase = TFramePhase::play;
  bool Closed = false;
  bool OutOfLives = false;
};

std::string Quoted(const std::string& path) {
  if (path.find_first_of(" '\"\\$`!*?;&|<>()") == std::string::npos) return path;
  std::string q = "'";
  // Inside single quotes the shell takes everything literally except the quote itself, so that one
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TSoakFailure Fail(const TSoakOptions& options, uint64_t seed, const TSoakWatch& watch,
                  const std::string& script) {
  TSoakFailure f;
  f.Seed = seed;
  f.Frame = watch.BrokenFrame;
  f.T = watch.BrokenT;
  f.Phase = watch.BrokenPhase;
  f.Rule = watch.Broken;
  // The absolute path lets the replay command work from any folder. Player count and seed are both
  // in the name, as in soak-2p-seed7.script, so the two kinds of game do not overwrite each
  // other's scripts.
  const std::filesystem::path path =
      std::filesystem::absolute(std::filesystem::path(options.ScriptDir) /
                                ("soak-" + std::to_string(options.Players) + "p-seed" +
                                 std::to_string(seed) + ".script"));
  f.ScriptPath = path.string();
  // The temporary stream is closed at the end of this statement, before the report that names the
  // file is built. Binary mode keeps the line ends exactly as played.
  std::ofstream(path, std::ios::binary) << script;
  f.Replay = std::string(PEBBLON_TRACE_EXE) + " --players " + std::to_string(options.Players) +
             " --seed " + std::to_string(seed) + " --script " + Quoted(f.ScriptPath);
  f.Report = "engine soak: " + f.Rule + "\n  game: " + std::to_string(options.Players) +
             " player(s), seed " + std::to_string(seed) + "; broken after frame " +
             std::to_string(f.Frame) + " (t=" + std::to_string(f.T) + " ms, " +
             PhaseNames[static_cast<int32_t>(f.Phase)] + ")\n  replay: " + f.Replay +
             "\n  (that frame is line " + std::to_string(f.Frame) +
             " of: ... | grep '\"ev\":\"frame\"')";
  return f;
}

}  // namespace

TSoakResult RunSoak(const TSoakOptions& options) {
  TSoakResult result;
  // The limit is checked between games, so the last one is played to its end and the total may go
  // past MinFrames. With MinFrames at 0 nothing is played.
  for (uint64_t seed = options.FirstSeed; result.Frames < options.MinFrames; ++seed) {
    // A script as long as the game needs: one that the game outlasts is made
    // twice as long and the game played again (the same up to the shorter
    // script's end).
    for (uint32_t horizon = 2 * 60 * 1000;; horizon *= 2) {
      const std::string text = MakeSoakScript(seed, options.Players, horizon);
      std::vector<TScriptCommand> script;
      std::string error;
      if (!ParseScript(text, script, error)) {
        TSoakFailure f;
        f.Seed = seed;
        f.Rule = "the soak made a bad script: " + error;
        f.Report = "engine soak: seed " + std::to_string(seed) + ": " + f.Rule;
        result.Failure = f;
        return result;
      }
      TTraceOptions trace;
      trace.Players = options.Players;
      trace.Seed = seed;
      TSoakHost host;
      // Each attempt counts into its own result. When the game is played again with a longer
      // script, the shorter attempt is dropped and no frame is counted twice.
      TSoakResult game;
      TSoakWatch watch(host, options.Players, options.ExtraRule, game);
      PlayScript(trace, script, host, watch);
      // Comes before the test for an outlasted script, so a broken rule is reported from the first
      // attempt that shows it.
      if (!watch.Broken.empty()) {
        result.Failure = Fail(options, seed, watch, text);
        return result;
      }
      // The horizon doubles from 120000 to 240000, 480000 and so on. Once it reaches
      // LongestScriptMs the game is accepted as it stands, which keeps an endless game from being
      // replayed for ever.
      if (host.Now > horizon && horizon < LongestScriptMs) continue;

      result.Frames += watch.Frames;
      result.Games += 1;
      result.LastSeed = seed;
      for (int32_t i = 0; i < 4; ++i) result.PhaseFrames[i] += game.PhaseFrames[i];
      result.GoldenFrames += game.GoldenFrames;
      result.HighestRound = std::max(result.HighestRound, game.HighestRound);
      result.HandOvers += host.HandOvers;
      result.Pauses += host.Pauses;
      result.NamePrompts += host.NamePrompts;
      // A close is looked at first, so a game closed when the current player had no lives left
      // counts as closed. Whatever is neither closed nor out of lives counts as a quit.
      if (watch.Closed) {
        ++result.EndedByClose;
      } else if (watch.OutOfLives) {
        ++result.EndedByLives;
      } else {
        ++result.EndedByQuit;
      }
      break;
    }
  }
  return result;
}

std::string TSoakResult::Summary() const {
  const auto n = [](uint64_t v) { return std::to_string(v); };
  return n(Frames) + " frames in " + n(Games) + " games (" + n(PhaseFrames[0]) + " play, " +
         n(PhaseFrames[1]) + " crash, " + n(PhaseFrames[2]) + " warm-up, " + n(PhaseFrames[3]) +
         " formation; " + n(GoldenFrames) + " with a golden rock); highest round " +
         std::to_string(HighestRound) + "; " + n(HandOvers) + " hand-overs, " + n(Pauses) +
         " pauses, " + n(NamePrompts) + " name prompts; ended by lives " + n(EndedByLives) +
         ", quit " + n(EndedByQuit) + ", close " + n(EndedByClose);
}

}  // namespace pebblon::soak
