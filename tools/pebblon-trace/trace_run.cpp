// trace_run.cpp -- wiring the engine to the trace host and the script.
#include "trace_run.h"

#include "trace_output.h"

#include <utility>

namespace pebblon {

namespace {

// The same number is read according to the setting: 65 for FireKey is a key code, while for a
// sound switch anything but 0 means on. Key codes keep only the low 16 bits. A name that matches
// nothing here changes nothing.
void ApplySetting(const TScriptCommand& c, TControlSettings& controls, TSoundSwitches& sounds) {
  const auto key = static_cast<uint16_t>(c.Value);
  const bool on = c.Value != 0;
  if (c.Setting == "FireKey") controls.FireKey = key;
  else if (c.Setting == "ThrustKey") controls.ThrustKey = key;
  else if (c.Setting == "LeftKey") controls.LeftKey = key;
  else if (c.Setting == "RightKey") controls.RightKey = key;
  else if (c.Setting == "HyperSpaceKey") controls.HyperSpaceKey = key;
  else if (c.Setting == "Joystick1") controls.Joystick1 = static_cast<int32_t>(c.Value);
  else if (c.Setting == "Joystick2") controls.Joystick2 = static_cast<int32_t>(c.Value);
  else if (c.Setting == "PhaserSounds") sounds.PhaserSounds = on;
  else if (c.Setting == "CrashSounds") sounds.CrashSounds = on;
  else if (c.Setting == "ThrustSounds") sounds.ThrustSounds = on;
  else if (c.Setting == "HyperSpaceSounds") sounds.HyperSpaceSounds = on;
  else if (c.Setting == "BonusSounds") sounds.BonusSounds = on;
}

}  // namespace

// Prompted is called for each player whose score earns a row, before AnswerName is looked at, so a
// cancelled prompt is reported too. A score inserted for player 1 counts when player 2 is placed.
void TScriptHost::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                                  const int32_t rounds[2]) {
  for (int32_t p = 1; p <= numPlayers && p <= 2; ++p) {
    const int32_t score = scores[p - 1];
    const int32_t round = rounds[p - 1];
    const int32_t row = HighScorePlace(Table, score);
    if (row == 0) continue;
    Prompted(p, score, round);
    if (AnswerName) InsertHighScore(Table, row, score, round, Answer);
  }
}

TScriptedGame::TScriptedGame(const TTraceOptions& options, TScriptHost& host,
                             IScriptWatcher& watcher)
    : Options(options), Host(host), Screen(&host), Engine(host, Screen, Controls, Sounds) {
  // The watcher gets the engine before it becomes the listener, so it can already read the world
  // at its first callback.
  watcher.Attach(Engine);
  Engine.SetListener(&watcher);
  Engine.SetBaseCaption("Pebblon 2.11");
  // Seeding comes before the field is set up and the game starts, so that the same seed and script
  // can repeat a run.
  Engine.SeedRandom(options.Seed);
  Engine.BuildDirectionTables();
  Engine.SetUpField();

  // These callbacks hold a pointer to this object, so they may run only while it exists and it
  // must stay at its address. Reaching the time limit takes the same path as a request to close.
  host.OnRequestClose = [this] { Engine.FormCloseQuery(); };
  host.LimitMs = options.MaxMs;
  host.OnLimit = [this] { Engine.FormCloseQuery(); };
}

void TScriptedGame::Schedule(TScriptCommand command) {
  const TScriptCommand& c = Commands.emplace_back(std::move(command));
  // The callback keeps a reference to the stored command, so Commands must not relocate its
  // elements as it grows; a std::vector could, and would leave earlier callbacks dangling.
  Host.At(c.T, [this, &c] { Apply(c); });
}

void TScriptedGame::Apply(const TScriptCommand& c) {
  const TGameMenuState& menu = Engine.MenuState();
  switch (c.Kind) {
    case TScriptCommand::Keys:
      // A command gives the complete set of held keys: whatever it does not list is released, and
      // an empty list releases everything.
      Host.Keys.reset();
      for (const uint16_t k : c.KeyCodes) Host.Keys.set(k);
      break;
    case TScriptCommand::Joy:
      if (c.JoyFails) {
        Host.Joysticks[c.Device].reset();
      } else {
        Host.Joysticks[c.Device] = c.Reading;
      }
      break;
    case TScriptCommand::Set:
      ApplySetting(c, Controls, Sounds);
      break;
    // Menu commands act as the menu would: a disabled item does nothing.
    case TScriptCommand::Pause:
      if (menu.PauseEnabled) Engine.Pause1Click();
      break;
    case TScriptCommand::Quit:
      if (menu.QuitEnabled) Engine.Quitgame1Click();
      break;
    case TScriptCommand::Close:
      // Unlike Quit, this does not depend on the state of the menu.
      Engine.FormCloseQuery();
      break;
    case TScriptCommand::Deactivate:
      Engine.AppOnDeactivate();
      break;
    case TScriptCommand::Activate:
      Engine.AppOnActivate();
      break;
    case TScriptCommand::Name:
      // The answer stays in force for later prompts until another Name or Cancel replaces it.
      Host.AnswerName = true;
      Host.Answer = c.Text;
      break;
    case TScriptCommand::Cancel:
      Host.AnswerName = false;
      break;
  }
}

void TScriptedGame::Play() {
  // Any count other than 2 starts the one-player game.
  if (Options.Players == 2) {
    Engine.N2Playerstart1Click();
  } else {
    Engine.N1Playerstart1Click();
  }
}

void PlayScript(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                TScriptHost& host, IScriptWatcher& watcher) {
  TScriptedGame game(options, host, watcher);
  // The whole script is queued before the game starts, so early commands are already waiting when
  // Play runs.
  for (const TScriptCommand& c : script) game.Schedule(c);
  game.Play();
}

TTraceResult RunTrace(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                      std::FILE* out) {
  // Declared before the host, which keeps a reference to it, so it is also destroyed after the
  // host.
  TJsonOut json(out);
  TTraceHost host(json);
  // The same object serves as both host and watcher, so engine events and frames go through one
  // buffer in the order they occur.
  PlayScript(options, script, host, host);
  json.Flush();
  return {.Frames = host.Frames, .LimitReached = host.LimitReached};
}

}  // namespace pebblon
