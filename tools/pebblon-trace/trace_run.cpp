// trace_run.cpp -- wiring the engine to the trace host and the script.
#include "trace_run.h"

#include "engine.h"
#include "game_settings.h"
#include "recording_screen.h"
#include "trace_output.h"

namespace pebblon {

namespace {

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

void PlayScript(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                TScriptHost& host, IScriptWatcher& watcher) {
  TRecordingScreen screen(&host);
  TControlSettings controls;
  TSoundSwitches sounds;
  TEngine engine(host, screen, controls, sounds);
  watcher.Attach(engine);
  engine.SetListener(&watcher);
  engine.SetBaseCaption("Pebblon 2.11");
  engine.SeedRandom(options.Seed);
  engine.BuildDirectionTables();
  engine.SetUpField();

  host.OnRequestClose = [&engine] { engine.FormCloseQuery(); };
  host.LimitMs = options.MaxMs;
  host.OnLimit = [&engine] { engine.FormCloseQuery(); };

  for (const TScriptCommand& c : script) {
    host.At(c.T, [&c, &host, &engine, &controls, &sounds] {
      const TGameMenuState& menu = engine.MenuState();
      switch (c.Kind) {
        case TScriptCommand::Keys:
          host.Keys.reset();
          for (const uint16_t k : c.KeyCodes) host.Keys.set(k);
          break;
        case TScriptCommand::Joy:
          if (c.JoyFails) {
            host.Joysticks[c.Device].reset();
          } else {
            host.Joysticks[c.Device] = c.Reading;
          }
          break;
        case TScriptCommand::Set:
          ApplySetting(c, controls, sounds);
          break;
        // Menu commands act as the menu would: a disabled item does nothing.
        case TScriptCommand::Pause:
          if (menu.PauseEnabled) engine.Pause1Click();
          break;
        case TScriptCommand::Quit:
          if (menu.QuitEnabled) engine.Quitgame1Click();
          break;
        case TScriptCommand::Close:
          engine.FormCloseQuery();
          break;
        case TScriptCommand::Deactivate:
          engine.AppOnDeactivate();
          break;
        case TScriptCommand::Activate:
          engine.AppOnActivate();
          break;
        case TScriptCommand::Name:
          host.AnswerName = true;
          host.Answer = c.Text;
          break;
        case TScriptCommand::Cancel:
          host.AnswerName = false;
          break;
      }
    });
  }

  if (options.Players == 2) {
    engine.N2Playerstart1Click();
  } else {
    engine.N1Playerstart1Click();
  }
}

TTraceResult RunTrace(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                      std::FILE* out) {
  TJsonOut json(out);
  TTraceHost host(json);
  PlayScript(options, script, host, host);
  json.Flush();
  return {.Frames = host.Frames, .LimitReached = host.LimitReached};
}

}  // namespace pebblon
