// trace_run.cpp -- wiring the engine to the trace host and the script.
#include "trace_run.h"

#include "high_score_entry.h"
#include "trace_output.h"

#include <utility>

namespace pebblon {

namespace {

// Plays one scripted game on the virtual clock. TScriptedGame's constructor readies the engine,
// Schedule queues commands with the host, and Play starts the game; from then on the host's pumps
// run Apply, which changes keys, joysticks and settings or calls the engine. Since Play returns
// only when the game is over, PlayScript schedules the whole script before it. RunTrace uses one
// TTraceHost as both host and watcher.
void ApplySetting(const TScriptCommand& c, TControlSettings& controls, TSoundSwitches& sounds) {
  // For a parsed command ParseLine has already held key values to 0..65535, so the cast loses
  // nothing, and has put the table's spelling into Setting, so exact comparison is enough.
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

// The game's own entry step; the prompt reports the result asked about and
// answers with the scripted name (or Cancel).
void TScriptHost::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                                  const int32_t rounds[2]) {
  class TScriptedPrompt : public IHighScoreEntryUi {
   public:
    TScriptedPrompt(TScriptHost& host, const int32_t* scores, const int32_t* rounds)
        : Host(host), Scores(scores), Rounds(rounds) {}
    std::optional<std::string> AskName(int32_t player, const std::string&) override {
      // Players count from 1 and the arrays from 0, so player 2's result is Scores[1] and
      // Rounds[1]. The report comes before the answer is looked at, so cancelled prompts are
      // reported too.
      Host.Prompted(player, Scores[player - 1], Rounds[player - 1]);
      if (!Host.AnswerName) return std::nullopt;
      return Host.Answer;
    }
    void ShowHighScores() override {}
    bool Closing() const override { return false; }

   private:
    TScriptHost& Host;
    // Borrowed from the caller; the prompt lives no longer than this call.
    const int32_t* Scores;
    const int32_t* Rounds;
  } prompt(*this, scores, rounds);
  // The qualifier is needed: a plain EnterHighScores would find this member function instead of
  // the game's own step.
  pebblon::EnterHighScores(Table, numPlayers, scores, rounds, prompt);
}

TScriptedGame::TScriptedGame(const TTraceOptions& options, TScriptHost& host,
                             IScriptWatcher& watcher)
    : Options(options), Host(host), Screen(&host), Engine(host, Screen, Controls, Sounds) {
  // The watcher gets its engine before it becomes the listener, so a callback such as
  // TTraceHost::FrameDone does not meet a null Engine.
  watcher.Attach(Engine);
  Engine.SetListener(&watcher);
  Engine.SetBaseCaption("Pebblon " PEBBLON_VERSION);
  Engine.SeedRandom(options.Seed);
  Engine.BuildDirectionTables();
  Engine.SetUpField();

  // The handlers capture this, so the host may be pumped only while the game object lives.
  // Reaching the time limit takes the same way out as a request to close.
  host.OnRequestClose = [this] { Engine.FormCloseQuery(); };
  host.LimitMs = options.MaxMs;
  host.OnLimit = [this] { Engine.FormCloseQuery(); };
}

void TScriptedGame::Schedule(TScriptCommand command) {
  // emplace_back on a deque leaves references to older elements valid, so the action can hold c by
  // reference while more commands are added. A vector could move them as it grows.
  const TScriptCommand& c = Commands.emplace_back(std::move(command));
  Host.At(c.T, [this, &c] { Apply(c); });
}

void TScriptedGame::Apply(const TScriptCommand& c) {
  // Looked up when the command acts, so Pause and Quit are judged by the menu of that moment, not
  // of the time they were scheduled.
  const TGameMenuState& menu = Engine.MenuState();
  switch (c.Kind) {
    case TScriptCommand::Keys:
      // The list is the whole set held, not a change to it: "keys 17" after "keys 17,38" releases
      // 38.
      Host.Keys.reset();
      for (const uint16_t k : c.KeyCodes) Host.Keys.set(k);
      break;
    case TScriptCommand::Joy:
      if (c.JoyFails) {
        // With no reading here, ReadJoystick returns false until a later joy command supplies one.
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
      Engine.FormCloseQuery();
      break;
    case TScriptCommand::Deactivate:
      Engine.AppOnDeactivate();
      break;
    case TScriptCommand::Activate:
      Engine.AppOnActivate();
      break;
    case TScriptCommand::Name:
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
  for (const TScriptCommand& c : script) game.Schedule(c);
  game.Play();
}

TTraceResult RunTrace(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                      std::FILE* out) {
  TJsonOut json(out);
  TTraceHost host(json);
  PlayScript(options, script, host, host);
  // Puts all the text into out before the result is returned; the destructor's own flush then
  // finds Buffer empty.
  json.Flush();
  return {.Frames = host.Frames, .LimitReached = host.LimitReached};
}

}  // namespace pebblon
