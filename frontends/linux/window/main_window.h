// main_window.h -- TForm1: the playfield, the status bar, the menu; owns the engine.
//
// A game runs synchronously inside the start items' handlers; every frame
// wait pumps this window's events, so the menu, resizing, activation changes
// and closing reach the window during a game.
#pragma once

#include "host.h"
#include "settings_store.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace pebblon {

class TEngine;
class TQtHost;
class TAboutForm;
class THelpViewer;
class IHighScoreEntryUi;
class THighScoreEntryDialogs;
class THSForm;
class TFrameLog;
class TJSForm;
class TKBForm;
class TSoundEffects;
class TSoundForm;
class TPlayfieldRenderer;
class TStore;
struct TPlatformServices;

// Client size that shows the playfield one to one: 750 x 450 plus the status bar.
constexpr int32_t PlayfieldWidth = 750;
constexpr int32_t PlayfieldHeight = 450;
constexpr int32_t StatusBarHeight = 33;

// The caption the window starts with and returns to between games; the
// release number comes from the build (project(VERSION) in CMakeLists.txt).
inline constexpr const char* MainCaption = "Pebblon " PEBBLON_VERSION;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // platform: frame wait, keys and joysticks for the engine's host.
  // renderer: the playfield picture with its strips, shown by iBackGround.
  // helpFile: the help text shown by "&Contents".
  TForm1(TPlatformServices& platform, std::unique_ptr<TPlayfieldRenderer> renderer,
         QString helpFile, QWidget* parent = nullptr);
  ~TForm1() override;

  // Centres the window on its screen and shows it, maximised if it was
  // closed maximised last time.
  void ShowAsStored();

  // ShowPlayerStatus: one "^" per spare life; player's panels navy/purple,
  // the other player's gray.
  void ShowPlayerStatus(int32_t player, int32_t spareLives);
  // Both name panels navy, both score panels purple (end of a game).
  void ShowPanelsNormal();
  void SetScoreText(int32_t player, const QString& text);
  void ApplyMenuState(const TGameMenuState& state);

  // Every setting (SavedWidth/SavedHeight among them) and the high scores.
  TSettings& Settings() { return SettingsData; }

  TEngine& Engine() { return *EngineObj; }
  TSoundEffects& SoundEffects() { return *Sound; }
  // The name prompt and the High Scores dialog, for the end of a game.
  IHighScoreEntryUi& HighScoreEntry();
  THelpViewer& HelpViewer() { return *Help; }

  // Menu items, under their established names (tests drive them).
  QAction* N1Playerstart1 = nullptr;
  QAction* N2Playerstart1 = nullptr;
  QAction* Pause1 = nullptr;
  QAction* Quitgame1 = nullptr;
  QAction* Highscores1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Keyboard1 = nullptr;
  QAction* Joystick1 = nullptr;
  QAction* Sound1 = nullptr;
  QAction* Defaultwindowsize1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* About1 = nullptr;
  QMenu* Game1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Help1 = nullptr;

  // The playfield and the status bar.
  QWidget* iBackGround = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* P1Panel = nullptr;
  QLabel* P1Score = nullptr;
  QLabel* ShipPanel = nullptr;
  QLabel* P2Score = nullptr;
  QLabel* P2Panel = nullptr;

 signals:
  // Emitted once, at the end of FormCloseQuery (tests watch it).
  void CloseQueried();

 public slots:
  // Brings the window to the front, restoring it if minimised (a second
  // start of the program asks for this).
  void RaiseFromOtherInstance();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void BuildStatusBar(QWidget* parent);
  void BuildMenu();
  void FormResize();
  void FormCloseQuery();
  void CloseModalWindows();
  void RunStartCommand(int32_t players);
  void Defaultwindowsize1Click();
  // The designed size: the playfield one to one above the status bar, below the menu bar.
  QSize OneToOneSize() const;
  void Contents1Click();
  void About1Click();
  void Sound1Click();
  void ApplicationStateChanged(Qt::ApplicationState state);
  void GiveKeysBackToTheGame();

  TPlatformServices& Platform;
  QString HelpFile;
  TSettings SettingsData;
  std::unique_ptr<TStore> Store;
  std::unique_ptr<TSoundEffects> Sound;
  std::unique_ptr<TPlayfieldRenderer> Renderer;
  std::unique_ptr<TFrameLog> FrameLog;
  std::unique_ptr<TQtHost> Host;
  std::unique_ptr<TEngine> EngineObj;
  std::unique_ptr<THelpViewer> Help;
  // The dialogs are the window's children: created once, kept hidden.
  THSForm* HighScoresDialog = nullptr;
  std::unique_ptr<THighScoreEntryDialogs> HighScoreUi;
  TAboutForm* AboutDialog = nullptr;
  TSoundForm* SoundDialog = nullptr;
  TJSForm* JoystickDialog = nullptr;
  TKBForm* KeyboardDialog = nullptr;
  bool CloseQueryDone = false;
};

}  // namespace pebblon
