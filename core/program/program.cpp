// program.cpp -- TProgram: start-up, close, menu commands, window events and the engine's host.
#include "program.h"

#include "game_sounds.h"

#include <chrono>
#include <utility>

namespace pebblon {

TProgram::TProgram(TProgramParts parts)
    : Parts(std::move(parts)),
      Sound(Parts.CreateMixer),
      EngineObj(*this, Parts.Screen, SettingsData.Controls, SettingsData.Sound.Switches) {}

TProgram::~TProgram() { Sound.TearDown(); }

void TProgram::FormCreate() {
  // The help file is the front end's: it has it before this runs.
  // 2. The caption, kept as the one to return to between games.
  Parts.View.SetCaption(MainCaption);
  EngineObj.SetBaseCaption(MainCaption);
  // 3.
  EngineObj.SeedRandom(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // 4. The mixer (deactivated until the application is active) and the
  // output volume found now; the game's own is applied once it is read.
  Sound.CreateMixer();
  // 5. Settings and high scores; the window takes its stored size.
  Store = Parts.OpenStore();
  const TWindowSize designed = OneToOneSize();
  const TWindowSize screen = Parts.View.ScreenArea();
  LoadSettings(SettingsData, *Store, designed.Width, designed.Height, screen.Width, screen.Height);
  Sound.ApplyVolume(SettingsData.Sound.SoundVolume);
  Parts.View.ResizeWindow({SettingsData.Window.SavedWidth, SettingsData.Window.SavedHeight});
  // 6.-7.
  EngineObj.BuildDirectionTables();
  EngineObj.SetUpField();
  // 8.-9. The score panels are bound by player number (SetScoreText); the
  // front end forwards activation changes from the start.
  // 10. The five clips, built into the program.
  Sound.LoadSounds(SoundClipBytes);
}

void TProgram::ShowAsStored() { Parts.View.ShowWindow(SettingsData.Window.FormMaximized); }

TWindowSize TProgram::OneToOneSize() const {
  return Parts.View.OuterSize({PlayfieldWidth, PlayfieldHeight + StatusBarHeight});
}

void TProgram::FormResize(TWindowSize size, TWindowState state) {
  // Sizes reached while maximised (or minimised, or full screen) are never
  // recorded: the last normal size survives.
  if (state != TWindowState::Normal) return;
  SettingsData.Window.SavedWidth = size.Width;
  SettingsData.Window.SavedHeight = size.Height;
}

bool TProgram::FormClose() {
  const bool queried = FormCloseQuery();
  // Idle: end at once. A running game unwinds first and its start command ends the program.
  if (!EngineObj.GameRunning()) Parts.View.EndProgram();
  return queried;
}

bool TProgram::FormCloseQuery() {
  // Every way of closing (close box, Alt+F4, Exit, signals) comes here; its
  // work is done once.
  if (CloseQueryDone) return false;
  CloseQueryDone = true;
  EngineObj.FormCloseQuery();
  Parts.Clock.StopHoldingForMenus();
  SettingsData.Window.FormMaximized = Parts.View.Maximized();
  Sound.RestoreVolume();
  // A store that cannot be written loses only the settings; the close goes on.
  SaveSettings(SettingsData, *Store);
  // A dialog or pulled-down menu would hold the game's wait: let it go.
  Parts.Dialogs.CloseAll();
  return true;
}

void TProgram::AppOnActivate() { EngineObj.AppOnActivate(); }

void TProgram::AppOnDeactivate() { EngineObj.AppOnDeactivate(); }

void TProgram::N1Playerstart1Click() {
  // A start shortcut queued behind a running game is refused by the engine itself.
  EngineObj.N1Playerstart1Click();
  EndGameCommand();
}

void TProgram::N2Playerstart1Click() {
  EngineObj.N2Playerstart1Click();
  EndGameCommand();
}

void TProgram::EndGameCommand() {
  // The window was closed during the game: the game has unwound, end the program.
  if (EngineObj.Closing()) Parts.View.EndProgram();
}

void TProgram::Pause1Click() {
  EngineObj.Pause1Click();
  // The engine owns the check mark: a menu that toggled its own is set back
  // when the engine did not report one.
  Parts.View.SetMenuState(EngineObj.MenuState());
}

void TProgram::Quitgame1Click() { EngineObj.Quitgame1Click(); }

// During a game the dialog nests in the frame wait: the game waits for it.
void TProgram::Highscores1Click() { Parts.Dialogs.ShowHighScores(); }

void TProgram::Exit1Click() { EngineObj.Exit1Click(); }

void TProgram::Keyboard1Click() { Parts.Dialogs.ShowKeyboardSettings(); }

void TProgram::Joystick1Click() { Parts.Dialogs.ShowJoystickSettings(); }

void TProgram::Sound1Click() {
  if (!Sound.SoundAvailable()) Parts.Dialogs.ShowMessage("No wave output devices available");
  Parts.Dialogs.ShowSoundSettings();
}

void TProgram::Defaultwindowsize1Click() {
  Parts.View.ShowNormal();
  Parts.View.ResizeWindow(OneToOneSize());
}

void TProgram::Contents1Click() { Parts.Dialogs.ShowHelpContents(); }

void TProgram::About1Click() { Parts.Dialogs.ShowAbout(); }

uint32_t TProgram::TimeMs() { return Parts.Clock.TimeMs(); }

void TProgram::PumpMessages(uint32_t wakeAtMs) { Parts.Clock.PumpMessages(wakeAtMs); }

bool TProgram::KeyDown(uint16_t virtualKey) { return Parts.Input.KeyDown(virtualKey); }

bool TProgram::ReadJoystick(int32_t device, TJoyReading& reading) {
  return Parts.Input.ReadJoystick(device, reading);
}

void TProgram::SoundEffect(TSoundEffectId id) { Sound.SoundEffect(id); }

void TProgram::SetSoundActive(bool active) { Sound.SetActivated(active); }

void TProgram::SetCaption(const std::string& caption) { Parts.View.SetCaption(caption); }

void TProgram::SetScoreText(int32_t player, const std::string& text) {
  TStatusPanels panels = PanelsShown;
  panels.SetScoreText(player, text);
  ShowPanels(panels);
}

void TProgram::ShowPlayerStatus(int32_t player, int32_t spareLives) {
  TStatusPanels panels = PanelsShown;
  panels.ShowPlayerStatus(player, spareLives);
  ShowPanels(panels);
}

void TProgram::ShowPanelsNormal() {
  TStatusPanels panels = PanelsShown;
  panels.ShowPanelsNormal();
  ShowPanels(panels);
}

void TProgram::ShowPanels(const TStatusPanels& panels) {
  for (size_t i = 0; i < PanelCount; ++i) {
    const auto id = static_cast<TPanelId>(i);
    if (panels[id] != PanelsShown[id]) Parts.View.ShowPanel(id, panels[id]);
  }
  PanelsShown = panels;
}

void TProgram::SetMenuState(const TGameMenuState& state) { Parts.View.SetMenuState(state); }

void TProgram::RequestClose() { Parts.View.RequestClose(); }

void TProgram::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                               const int32_t rounds[2]) {
  pebblon::EnterHighScores(SettingsData.HighScores, numPlayers, scores, rounds, HighScoreUi);
}

std::optional<std::string> TProgram::THighScoreUi::AskName(int32_t player,
                                                           const std::string& name) {
  return Program.Parts.Dialogs.AskName(player, name);
}

void TProgram::THighScoreUi::ShowHighScores() { Program.Parts.Dialogs.ShowHighScores(); }

bool TProgram::THighScoreUi::Closing() const { return Program.EngineObj.Closing(); }

}  // namespace pebblon
