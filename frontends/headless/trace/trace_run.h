// trace_run.h -- one headless game from options and a parsed script.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_listener.h"
#include "game_settings.h"
#include "high_score_table.h"
#include "recording_screen.h"
#include "trace_script.h"
#include "virtual_host.h"

namespace pebblon {

struct TTraceOptions {
  int32_t Players = 1;
  uint64_t Seed = 0;
  // Virtual time at which the trace closes the window by itself, so that a
  // script that ends while the game waits for input (a pause never lifted,
  // a "Press Enter" never answered, a ship no rock ever reaches) still ends.
  uint32_t MaxMs = 3600000;
};

struct TTraceResult {
  uint64_t Frames = 0;
  bool LimitReached = false;
};

// The virtual host of a scripted game. The script's name and cancel commands
// set the answer to the name prompts; answered names go into a high-score
// table of the host's own, empty at start.
class TScriptHost : public TVirtualHost {
 public:
  void EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                       const int32_t rounds[2]) override;

  bool AnswerName = false;  // false: the prompts are cancelled
  std::string Answer;
  THighScoreTable Table{};

 protected:
  // A name is asked for this result (before the answer goes into the table).
  virtual void Prompted(int32_t /*player*/, int32_t /*score*/, int32_t /*round*/) {}
};

// Watches a scripted game: given the engine before the start command, then
// told of every frame and of the end of RunGame.
class IScriptWatcher : public IEngineListener {
 public:
  virtual void Attach(TEngine& engine) = 0;
};

// One game as pebblon-trace plays it: the engine set up and seeded on host,
// the watcher told of every frame.
class TScriptedGame {
 public:
  TScriptedGame(const TTraceOptions& options, TScriptHost& host, IScriptWatcher& watcher);
  TScriptedGame(const TScriptedGame&) = delete;
  TScriptedGame& operator=(const TScriptedGame&) = delete;

  // A script command, to act at the first pump at or after its time. Commands
  // may be added while the game runs (from the host's OnPump), as long as the
  // clock has not yet passed their time.
  void Schedule(TScriptCommand command);
  // The start command; returns when the game is over.
  void Play();

 private:
  void Apply(const TScriptCommand& c);

  TTraceOptions Options;
  TScriptHost& Host;
  TRecordingScreen Screen;
  TControlSettings Controls;
  TSoundSwitches Sounds;
  TEngine Engine;
  std::deque<TScriptCommand> Commands;  // stable addresses for the schedule
};

// Plays one game exactly as pebblon-trace does, with a whole script.
void PlayScript(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                TScriptHost& host, IScriptWatcher& watcher);

// Plays one game on the virtual clock, writing JSON Lines to out.
TTraceResult RunTrace(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                      std::FILE* out);

}  // namespace pebblon
