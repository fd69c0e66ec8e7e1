// main_window.h -- TForm1: the main window, presenting the program.
//
// It builds the playfield, the status bar and the menu, forwards menu
// commands, size changes, activation and closing to its TProgram, and shows
// what the program hands it (IView). A game runs synchronously inside the
// start items' handlers; every frame wait pumps this window's events, so the
// menu, resizing, activation changes and closing reach it during a game.
#pragma once

#include "main_menu.h"
#include "platform_services.h"
#include "program.h"
#include "qt_clock.h"
#include "qt_input.h"
#include "status_bar.h"
#include "view.h"

#include <QMainWindow>
#include <QString>

#include <memory>

namespace pebblon {

class TFrameLog;
class TFrameWatch;
class THelpViewer;
class TLateMixer;
class TPlayfieldRenderer;
class TQtDialogs;

// The menu items and status panels are members under their established
// names, through TMainMenu and TStatusBar.
class TForm1 : public QMainWindow, public TMainMenu, public TStatusBar, public IView {
  Q_OBJECT

 public:
  // platform: frame wait, keys and joysticks for the program.
  // renderer: the playfield picture with its strips, shown by iBackGround.
  // helpFile: the help text shown by "&Contents".
  TForm1(TPlatformServices& platform, std::unique_ptr<TPlayfieldRenderer> renderer,
         QString helpFile, QWidget* parent = nullptr);
  ~TForm1() override;

  TProgram& Program() { return *ProgramObj; }
  THelpViewer& HelpViewer();

  // The playfield, stretched over the client area above the status bar.
  QWidget* iBackGround = nullptr;

  // IView
  void SetCaption(const std::string& caption) override;
  void ShowPanel(TPanelId panel, const TPanelLook& look) override;
  void SetMenuState(const TGameMenuState& state) override;
  void RequestClose() override;
  void EndProgram() override;
  TWindowSize OuterSize(TWindowSize client) const override;
  TWindowSize ScreenArea() const override;
  void ResizeWindow(TWindowSize size) override;
  void ShowNormal() override;
  bool Maximized() const override;
  void ShowWindow(bool maximized) override;

 signals:
  // Emitted once, when the program has run its close steps (tests watch it).
  void CloseQueried();

 public slots:
  // Brings the window to the front, restoring it if minimised (a second
  // start of the program asks for this).
  void RaiseFromOtherInstance();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildPlayfield();
  void ConnectMenu();
  void ApplicationStateChanged(Qt::ApplicationState state);
  void GiveKeysBackToTheGame();
  // Once the first frame is on the screen: the joysticks and the sound
  // output, whose start the player need not wait for.
  void StartDevices();

  TPlatformServices& Platform;
  std::unique_ptr<TPlayfieldRenderer> Renderer;
  TQtInput Input;
  TQtClock Clock;
  std::unique_ptr<TQtDialogs> Dialogs;
  // Measurement hook: absent unless PEBBLON_FRAME_LOG is set; outlives the engine.
  std::unique_ptr<TFrameLog> FrameLog;
  std::unique_ptr<TFrameWatch> FrameWatch;
  std::unique_ptr<TProgram> ProgramObj;
  // The sound rules' mixer until StartDevices makes the real one (owned by
  // the program's sound effects); null without sound.
  TLateMixer* LateSound = nullptr;
  bool DevicesStarted = false;
};

}  // namespace pebblon
