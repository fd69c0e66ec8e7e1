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

#include "engine_listener.h"
#include "world.h"

namespace pebblon::soak {

// The random inputs of one game up to horizonMs: the configured control keys
// and others, both joysticks and their choice, key and sound settings, pause,
// focus changes, quit and close now and then, Enter for the hand-over and
// answers to the name prompts. After the horizon Enter alone stays held, so
// that a last "Press Enter" is answered and no control key holds up "Game
// Over". A longer horizon only adds lines after the shorter one's: the game
// is the same up to the shorter horizon.
std::string MakeSoakScript(uint64_t seed, int32_t players, uint32_t horizonMs);

// A game's script starts 2 minutes long and doubles while the game outlasts
// it, up to this, well inside pebblon-trace's default limit of one hour.
constexpr uint32_t LongestScriptMs = 32 * 60 * 1000;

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
