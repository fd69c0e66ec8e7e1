// soak.cpp -- the soak's random players and its driver.
#include "soak.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Fail writes the same code out as a literal in its closing "keys 13" line, so the two have to
// change together.
constexpr uint16_t EnterKey = 13;

// Answers to the name prompt: plain, two words, accents, too long, short.
const char* const Names[] = {"Ada", "Bea Smith", "Zo\xC3\xAB \xC3\x86r\xC3\xB8",
                             "a name well beyond the twenty characters", "x"};

// Uniform in [lo, hi].
int32_t Between(TRandom& rng, int32_t lo, int32_t hi) { return lo + rng.RandomInt(hi - lo + 1); }

// Each call takes one draw from rng, whatever p is. The order and number of draws decide the whole
// game, so adding, removing or reordering a call changes what every seed plays.
bool Chance(TRandom& rng, double p) { return rng.RandomReal() < p; }

template <typename T, size_t N>
const T& OneOf(TRandom& rng, const T (&items)[N]) {
  return items[static_cast<size_t>(rng.RandomInt(static_cast<int32_t>(N)))];
}

// Makes the part of a script line after its time: a device 0 or 1, then either "none" or x, y and
// a button number from 0 to 15. x and y are drawn into locals first because C++ does not fix the
// order of draws made inside one long + expression, and a seed must give the same script
// everywhere.
std::string JoyReading(TRandom& rng) {
  // The thresholds of the stick and their neighbours, and anything else.
  static const uint32_t Xs[] = {0, 100, 16383, 16384, 16385, 32768, 49151, 49152, 49153, 65535};
  static const uint32_t Ys[] = {0, 6553, 6554, 6555, 32768, 65535};
  const int32_t device = rng.RandomInt(2);
  if (Chance(rng, 0.1)) return "joy " + std::to_string(device) + " none";
  const uint32_t x = Chance(rng, 0.5) ? OneOf(rng, Xs) : static_cast<uint32_t>(rng.RandomInt(65536));
  const uint32_t y = Chance(rng, 0.5) ? OneOf(rng, Ys) : static_cast<uint32_t>(rng.RandomInt(65536));
  return "joy " + std::to_string(device) + " " + std::to_string(x) + " " + std::to_string(y) +
         " " + std::to_string(rng.RandomInt(16));
}

}  // namespace

TSoakPlayer::TSoakPlayer(uint64_t seed, int32_t players) {
  // The multiplier is odd, so different seeds stay different after the 64-bit wrap. Adding the
  // player count gives the one-player and two-player games of a seed different inputs.
  Rng.Seed(seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(players));
  // A turret spins and fires as fast as the fire control allows, with hardly
  // any thrust: it lives long and clears rounds, so bonus rounds and golden
  // rocks come up. The others press anything at any pace.
  const bool turret = Chance(Rng, 0.5);
  const double calm = Rng.RandomReal() * Rng.RandomReal();  // mostly near 0
  StepMin = turret ? 40 : 20;
  // StepMax is never below StepMin, so Between gets a valid range in Step. The turret's 40..40
  // makes each step exactly 40 ms.
  StepMax = turret ? 40 : Between(Rng, 20, 240);
  // At 1.0 the fire key flips on every step: 40 ms down, 40 ms up, a new press every 80 ms.
  FireToggle = turret ? 1.0 : 0.3 + 0.7 * Rng.RandomReal();
  Turn = turret ? 1.0 : 0.9 * Rng.RandomReal();
  Thrust = turret ? 0.01 * calm : 0.3 * Rng.RandomReal();
  Hyper = turret ? 0.005 * calm : 0.05 * Rng.RandomReal();
  Enter = 0.02 + 0.3 * Rng.RandomReal();
  Joy = turret ? 0.01 * calm : 0.1 * Rng.RandomReal();
  Stray = turret ? 0.0 : 0.03;
  // Step takes a rarer command on 18 of Rare rolls: 0.45 % of a turret's steps, 1.8 % of the
  // others'.
  Rare = turret ? 4000 : 1000;  // odds of the rarer commands, per step
  LeftFirst = Chance(Rng, 0.5);

  Line(0, Chance(Rng, 0.8) ? "name " + std::string(OneOf(Rng, Names)) : "cancel");
  // Only a draw for a time: Line writes the command once a step reaches it, so a game that ends
  // sooner never gets it.
  if (Chance(Rng, 0.05)) Later(static_cast<uint32_t>(Between(Rng, 2000, 400000)), "quit");
  if (Chance(Rng, 0.02)) Later(static_cast<uint32_t>(Between(Rng, 2000, 400000)), "close");
}

// Keeps the script in time order. With a "pause" pending for 1500 and a step at 1520, it writes
// "1500 pause" and then the line for 1520. Pending commands reach Out only through here.
void TSoakPlayer::Line(uint32_t t, const std::string& command) {
  // Whatever fell due meanwhile comes first, in time order.
  std::sort(Pending.begin(), Pending.end(), [](const TLater& a, const TLater& b) { return a.T < b.T; });
  size_t due = 0;
  while (due < Pending.size() && Pending[due].T <= t) {
    Out += std::to_string(Pending[due].T) + " " + Pending[due].Command + "\n";
    ++due;
  }
  Pending.erase(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(due));
  Out += std::to_string(t) + " " + command + "\n";
}

void TSoakPlayer::Later(uint32_t t, std::string command) { Pending.push_back({t, std::move(command)}); }

// Steps only while even the longest step would stay within untilMs, so no line lies beyond it.
// With StepMax 240 and untilMs 10000, a player at 9800 stops, and its next step opens the next
// piece. Emptying Out hands each line over once; the first piece also holds the constructor's line
// for time 0.
std::string TSoakPlayer::Until(uint32_t untilMs) {
  while (T + static_cast<uint32_t>(StepMax) <= untilMs) Step();
  return std::exchange(Out, {});
}

void TSoakPlayer::Step() {
  static const char* const Controls[] = {"FireKey", "ThrustKey", "LeftKey", "RightKey",
                                         "HyperSpaceKey"};
  static const char* const Sounds[] = {"PhaserSounds", "CrashSounds", "ThrustSounds",
                                       "HyperSpaceSounds", "BonusSounds"};
  static const int32_t JoystickChoices[] = {0, 1, 2, 3, -1};

  T += static_cast<uint32_t>(Between(Rng, StepMin, StepMax));
  const uint32_t t = T;
  const int32_t roll = Rng.RandomInt(Rare);
  if (roll < 4) {
    const int32_t which = Rng.RandomInt(5);
    // Remembered as well as written, so later "keys" lines press the new code. Controls must list
    // its names in the order of Keys. Two controls may end up sharing one code.
    Keys[which] = KeyCodeTable[static_cast<size_t>(Rng.RandomInt(KeyCodeCount))].Code;
    Line(t, std::string("set ") + Controls[which] + " " + std::to_string(Keys[which]));
  } else if (roll < 8) {
    Line(t, "set Joystick" + std::to_string(1 + Rng.RandomInt(2)) + " " +
                std::to_string(OneOf(Rng, JoystickChoices)));
  } else if (roll < 11) {
    Line(t, std::string("set ") + OneOf(Rng, Sounds) + " " + std::to_string(Rng.RandomInt(2)));
  } else if (roll < 14) {
    Line(t, "pause");
    // A delay of 0 is fine: the line is written by the next step, which is at least 20 ms later,
    // and still sorts before it.
    Later(t + static_cast<uint32_t>(Between(Rng, 0, 20000)), "pause");
  } else if (roll < 16) {
    // The focus goes and comes back; the game stays paused until unpaused.
    const uint32_t back = t + static_cast<uint32_t>(Between(Rng, 0, 5000));
    Line(t, "deactivate");
    Later(back, "activate");
    // Counted from back, not from t, so the unpause is never timed before the focus returns.
    Later(back + static_cast<uint32_t>(Between(Rng, 0, 5000)), "pause");
  } else if (roll < 18) {
    Line(t, Chance(Rng, 0.7) ? "name " + std::string(OneOf(Rng, Names)) : "cancel");
  } else {
    if (Chance(Rng, Joy)) Line(t, JoyReading(Rng));
    if (Chance(Rng, FireToggle)) Fire = !Fire;
    // Eight is exactly the most that can be held: fire, thrust, one turn, left and right together,
    // hyperspace, Enter and a stray key. Another kind of key needs a larger array.
    uint16_t down[8];
    size_t n = 0;
    if (Fire) down[n++] = Keys[0];
    if (Chance(Rng, Thrust)) down[n++] = Keys[1];
    // Turns the preferred way nine times in ten. With LeftFirst set, a true Chance picks left;
    // with it clear, a true Chance picks right.
    if (Chance(Rng, Turn)) down[n++] = Keys[Chance(Rng, 0.9) == LeftFirst ? 2 : 3];
    if (Chance(Rng, 0.02)) down[n++] = Keys[2], down[n++] = Keys[3];
    if (Chance(Rng, Hyper)) down[n++] = Keys[4];
    if (Chance(Rng, Enter)) down[n++] = EnterKey;
    if (Chance(Rng, Stray)) down[n++] = KeyCodeTable[static_cast<size_t>(Rng.RandomInt(KeyCodeCount))].Code;
    std::string list;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) list += ',';
      list += std::to_string(down[i]);
    }
    // The list is the full set of keys held from now on, so a key left out is released and "-"
    // releases them all.
    Line(t, "keys " + (list.empty() ? std::string("-") : list));
  }
}

namespace {

// Indexed by the value of TFramePhase, as PhaseFrames is, so the order must follow the enum.
const char* const PhaseNames[] = {"play", "crash", "warm-up", "formation"};

// The soak's host: counts what the player was shown.
class TSoakHost : public TScriptHost {
 public:
  TSoakHost() { KeepEvents = false; }
  // Recognises events by the exact text shown. If the engine's wording changes, these counts stay
  // 0 and the standard run's expectations fail.
  void Report(THostEvent event) override {
    if (event.Kind != THostEvent::Text) return;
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
  // Keeps references to the host, the extra rule and the result, so all three must outlive the
  // watch. Attach has to come before the first FrameDone, which reads the world through Engine.
  TSoakWatch(const TSoakHost& host, int32_t players, const TExtraRule& extra, TSoakResult& result)
      : Host(host), Check(players), Extra(extra), Result(result) {}
  void Attach(TEngine& engine) override { Engine = &engine; }
  void FrameDone(TFramePhase phase) override {
    // Counted before the check, so the game's first frame is 1, and still counted after a broken
    // rule while the game closes.
    ++Frames;
    if (!Broken.empty()) return;
    const TWorld& w = Engine->World();
    ++Result.PhaseFrames[static_cast<int32_t>(phase)];
    for (int32_t p = 1; p <= w.NumPlayers; ++p) {
      Result.HighestRound = std::max(Result.HighestRound, w.RoundNum[p]);
    }
    // Stops at the first golden rock, so this counts frames, not rocks, and only in the current
    // player's field.
    for (const TRock& r : w.Rocks[w.CurPlayer]) {
      if (r.Active && r.Golden) {
        ++Result.GoldenFrames;
        break;
      }
    }
    // The extra rule runs only on a frame that passed the world's own rules, so its text never
    // hides theirs.
    Broken = Check.Frame(w, phase);
    if (Broken.empty() && Extra) Broken = Extra(w, phase);
    if (Broken.empty()) return;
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

// Makes the path one shell word. Inside single quotes only the quote itself is special, so it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& path) {
  if (path.find_first_of(" '\"\\$`!*?;&|<>()") == std::string::npos) return path;
  std::string q = "'";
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
  // Absolute, so the printed command works from any folder.
  const std::filesystem::path path =
      std::filesystem::absolute(std::filesystem::path(options.ScriptDir) /
                                ("soak-" + std::to_string(options.Players) + "p-seed" +
                                 std::to_string(seed) + ".script"))
          .lexically_normal();
  f.ScriptPath = path.string();
  // The soak's player would have played on; the replay ends the game with
  // Enter alone held, which answers a hand-over and is no control key.
  const uint32_t last = static_cast<uint32_t>(std::stoul(script.substr(script.rfind('\n', script.size() - 2) + 1)));
  // The time is read from the script's final line: the search starts before the closing newline,
  // and a single-line script gives npos + 1, which is 0. A script ending in "9980 keys -" gets
  // "9980 keys 13" added, still in time order.
  std::ofstream(path, std::ios::binary) << script << last << " keys 13\n";
  f.Replay = std::string(PEBBLON_TRACE_EXE) + " --players " + std::to_string(options.Players) +
             " --seed " + std::to_string(seed) + " --script " + Quoted(f.ScriptPath);
  // The tests look for "seed N;" and "frame N " in this text, punctuation included.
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
  // The player stays this far ahead of the game's clock; no single wait of
  // the engine sleeps longer (the longest is the bonus result's 4 s).
  constexpr uint32_t AheadMs = 30000;
  constexpr uint32_t PieceMs = 10000;
  TSoakResult result;
  // MinFrames is tested between games only, so the last game is played out and the total may
  // exceed it.
  for (uint64_t seed = options.FirstSeed; result.Frames < options.MinFrames; ++seed) {
    TTraceOptions trace;
    trace.Players = options.Players;
    trace.Seed = seed;
    TSoakHost host;
    // The watch counts into a result of its own, so a game that fails adds nothing to the totals.
    TSoakResult game;
    TSoakWatch watch(host, options.Players, options.ExtraRule, game);
    TScriptedGame scripted(trace, host, watch);
    TSoakPlayer player(seed, options.Players);
    std::string text;  // the script so far
    std::string error;
    uint32_t ahead = 0;
    std::vector<TScriptCommand> commands;  // kept: its room serves every piece
    // Tops the script up to at least AheadMs past the clock. At time 0 it adds three pieces, up to
    // 30000; once Now passes 0 it adds a fourth. It refers to this game's locals, so it must not
    // run after the iteration ends.
    const auto playOn = [&] {
      while (error.empty() && ahead < host.Now + AheadMs) {
        ahead += PieceMs;
        const std::string piece = player.Until(ahead);
        if (!ParseScript(piece, commands, error)) {
          host.RequestClose();  // the game ends at once; the error is reported
          break;
        }
        for (TScriptCommand& c : commands) scripted.Schedule(std::move(c));
        text += piece;
      }
    };
    // The first pieces must be scheduled before Play, so that the answer for time 0 is there; from
    // then on OnPump refills.
    playOn();
    host.OnPump = playOn;
    scripted.Play();
    // Checked before the watch, since a bad script also closes the game. This failure has no
    // frame, script file or replay command.
    if (!error.empty()) {
      TSoakFailure f;
      f.Seed = seed;
      f.Rule = "the soak made a bad script: " + error;
      f.Report = "engine soak: seed " + std::to_string(seed) + ": " + f.Rule;
      result.Failure = f;
      return result;
    }
    if (!watch.Broken.empty()) {
      result.Failure = Fail(options, seed, watch, text);
      return result;
    }

    result.Frames += watch.Frames;
    result.Games += 1;
    result.LastSeed = seed;
    for (int32_t i = 0; i < 4; ++i) result.PhaseFrames[i] += game.PhaseFrames[i];
    result.GoldenFrames += game.GoldenFrames;
    result.HighestRound = std::max(result.HighestRound, game.HighestRound);
    result.HandOvers += host.HandOvers;
    result.Pauses += host.Pauses;
    result.NamePrompts += host.NamePrompts;
    // Each game counts under one ending, so the three sum to Games. A close wins even when no
    // lives are left, and quit is whatever remains.
    if (watch.Closed) {
      ++result.EndedByClose;
    } else if (watch.OutOfLives) {
      ++result.EndedByLives;
    } else {
      ++result.EndedByQuit;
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
