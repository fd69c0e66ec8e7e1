// soak.h -- whole games of random inputs, every frame checked, any failure replayable.
//
// Each game's inputs are a pebblon-trace script made from its seed; the game
// runs through pebblon-trace's own scripted-game machinery on the virtual
// clock, with the engine seeded by the same seed. A broken rule stops the soak
// and leaves the script beside it, with the command line that replays it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_listener.h"
#include "random.h"
#include "world.h"

namespace pebblon::soak {

// The random player of one game: the configured control keys and others,
// both joysticks and their choice, key and sound settings, pause, focus
// changes, quit and close now and then, Enter for the hand-over and answers
// to the name prompts. It plays as long as the game lasts, its script made
// piece by piece; the pieces joined are one pebblon-trace script.
class TSoakPlayer {
 public:
  TSoakPlayer(uint64_t seed, int32_t players);
  // The script's next lines, up to time untilMs.
  std::string Until(uint32_t untilMs);

 private:
  struct TLater {
    uint32_t T;
    std::string Command;
  };
  void Line(uint32_t t, const std::string& command);
  void Later(uint32_t t, std::string command);
  void Step();

  TRandom Rng;
  std::string Out;
  std::vector<TLater> Pending;  // due later: a pause lifted, a quit
  uint32_t T = 0;               // the time of the last step
  bool Fire = false;
  uint16_t Keys[5] = {17, 38, 37, 39, 32};  // fire, thrust, left, right, hyperspace
  // The game's temper.
  int32_t StepMin = 20;
  int32_t StepMax = 240;
  double FireToggle = 0;
  double Turn = 0;
  double Thrust = 0;
  double Hyper = 0;
  double Enter = 0;
  double Joy = 0;
  double Stray = 0;  // a key that is no control
  int32_t Rare = 1000;
  bool LeftFirst = false;
};

using TExtraRule = std::function<std::string(const TWorld&, TFramePhase)>;

struct TSoakOptions {
  int32_t Players = 1;
  uint64_t FirstSeed = 1;
  uint64_t MinFrames = 500000;  // games are played, seed after seed, until then
  std::string ScriptDir = ".";   // where a failing game's script is written
  TExtraRule ExtraRule;          // checked after the world's own rules
};

struct TSoakFailure {
  uint64_t Seed = 0;
  uint64_t Frame = 0;  // 1 = the game's first frame
  uint32_t T = 0;      // virtual ms
  TFramePhase Phase = TFramePhase::play;
  std::string Rule;
  std::string ScriptPath;
  std::string Replay;  // the pebblon-trace command line
  std::string Report;  // everything above, for a person
};

struct TSoakResult {
  uint64_t Frames = 0;
  uint64_t Games = 0;
  uint64_t LastSeed = 0;
  uint64_t PhaseFrames[4] = {0, 0, 0, 0};
  uint64_t GoldenFrames = 0;  // frames with a golden rock in play
  int32_t HighestRound = 0;
  uint64_t HandOvers = 0;     // "Press Enter" shown
  uint64_t Pauses = 0;        // "Pause" shown
  uint64_t NamePrompts = 0;
  uint64_t EndedByLives = 0;
  uint64_t EndedByQuit = 0;
  uint64_t EndedByClose = 0;  // a close command or the virtual time limit
  std::optional<TSoakFailure> Failure;
  std::string Summary() const;
};

TSoakResult RunSoak(const TSoakOptions& options);

}  // namespace pebblon::soak
