// main_window.cpp -- TForm1: the main window, presenting the program.
#include "main_window.h"

#include "alsa_quiet.h"
#include "clock.h"
#include "frame_log.h"
#include "frame_watch.h"
#include "help_viewer.h"
#include "joysticks.h"
#include "key_state.h"
#include "late_mixer.h"
#include "playfield_renderer.h"
#include "playfield_view.h"
#include "qt_dialogs.h"
#include "registry.h"
#include "wave_mixer.h"
#include "widget_look.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace pebblon {

TForm1::TForm1(TPlatformServices& platform, std::unique_ptr<TPlayfieldRenderer> renderer,
               QString helpFile, QWidget* parent)
    : QMainWindow(parent),
      Platform(platform),
      Renderer(std::move(renderer)),
      Input(platform.Keys, platform.Joysticks),
      Clock(platform.Pump),
      Dialogs(std::make_unique<TQtDialogs>(*this, std::move(helpFile))) {
  setObjectName("Form1");
  // The mixer is made with the window, as the sound rules expect; its
  // output opens and its clips are converted once the window is up.
  TMixerFactory mixer;
  if (TMixerFactory makeReal = WaveMixFactory(Platform.SoundAvailable)) {
    mixer = [this, makeReal = std::move(makeReal)]() -> std::unique_ptr<IMixer> {
      auto late = std::make_unique<TLateMixer>(makeReal);
      LateSound = late.get();
      return late;
    };
  }
  ProgramObj = std::make_unique<TProgram>(
      TProgramParts{*this, *Dialogs, Input, Clock, *Renderer,
                    [] { return std::make_unique<TStore>(); }, std::move(mixer)});
  BuildPlayfield();
  // Measurement hook: off (and absent) unless PEBBLON_FRAME_LOG is set.
  FrameLog = TFrameLog::FromEnvironment(MonotonicNs);
  if (FrameLog) {
    ProgramObj->Engine().SetListener(FrameLog.get());
    FrameWatch = std::make_unique<TFrameWatch>(*FrameLog, *this, *iBackGround, Platform.Pump);
  }
  // After the frame log's: this filter sees the first paint before it.
  iBackGround->installEventFilter(this);
  BuildMainMenu(*menuBar(), *this);
  ShowMenuState(*this, ProgramObj->Engine().MenuState());
  // Made after the menus, so that it outlives them.
  QStyle* menuLook = NewMenuLook(this);
  for (QMenu* menu : {Game1, Options1, Help1}) {
    menu->setStyle(menuLook);
    // Queued: Esc hands the keyboard to the menu bar after the menu has gone.
    connect(menu, &QMenu::aboutToHide, this, &TForm1::GiveKeysBackToTheGame,
            Qt::QueuedConnection);
  }
  // Keys typed into the help or a dialog are not the game's.
  Platform.Keys.SetGameWindow(this);
  // Activation changes drive the automatic pause and the sound.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &TForm1::ApplicationStateChanged);
  ProgramObj->FormCreate();
  Dialogs->CreateDialogs(ProgramObj->Settings(), ProgramObj->SoundEffects());
  ConnectMenu();
}

TForm1::~TForm1() = default;

THelpViewer& TForm1::HelpViewer() { return Dialogs->HelpViewer(); }

void TForm1::BuildPlayfield() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* view = new TPlayfieldView(&Renderer->Playfield(), central);
  view->setObjectName("iBackGround");
  view->setMinimumSize(1, 1);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Renderer->SetRepaintHandler(
      [view, renderer = Renderer.get()] { view->ShowChanged(renderer->Changed()); });
  iBackGround = view;
  column->addWidget(iBackGround, 1);
  BuildStatusBar(central, ProgramObj->Panels(), *this);
  column->addWidget(Panel1, 0);
  setCentralWidget(central);
}

void TForm1::ConnectMenu() {
  ForEachMenuCommand(*this, [this](QAction* item, TProgramCommand command) {
    connect(item, &QAction::triggered, this, [program = ProgramObj.get(), command] { (program->*command)(); });
  });
}

void TForm1::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TForm1::ShowPanel(TPanelId panel, const TPanelLook& look) {
  ShowStatusPanel(*this, panel, look);
}

void TForm1::SetMenuState(const TGameMenuState& state) { ShowMenuState(*this, state); }

void TForm1::RequestClose() { close(); }

void TForm1::EndProgram() { QCoreApplication::quit(); }

TWindowSize TForm1::OuterSize(TWindowSize client) const {
  // Before the window is shown the menu bar has no height of its own yet.
  const int menuHeight = menuBar()->isVisible() ? menuBar()->height()
                                                : menuBar()->sizeHint().height();
  return {client.Width, client.Height + menuHeight};
}

TWindowSize TForm1::ScreenArea() const {
  const QSize area = screen()->availableGeometry().size();
  return {area.width(), area.height()};
}

void TForm1::ResizeWindow(TWindowSize size) { resize(size.Width, size.Height); }

void TForm1::ShowNormal() { showNormal(); }

bool TForm1::Maximized() const { return isMaximized(); }

void TForm1::ShowWindow(bool maximized) {
  CentreOnScreen(*this);
  if (maximized)
    showMaximized();
  else
    show();
  // A window that is not painted soon (shown minimised) starts them anyway.
  QTimer::singleShot(1000, this, &TForm1::StartDevices);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Queued: they start once this first paint has gone to the screen.
  if (watched == iBackGround && event->type() == QEvent::Paint && !DevicesStarted)
    QMetaObject::invokeMethod(this, &TForm1::StartDevices, Qt::QueuedConnection);
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::StartDevices() {
  if (DevicesStarted) return;
  DevicesStarted = true;
  iBackGround->removeEventFilter(this);
  // A program already closing opens nothing more.
  if (ProgramObj->Engine().Closing()) return;
  // One after the other, on this thread: SDL's subsystems start one at a
  // time (the output's opening thread starts its own).
  Platform.Joysticks.Open();
  if (LateSound == nullptr) return;
  // No sound card is a normal case: one line of ours, not libasound's eight.
  QuietAlsaErrors();
  LateSound->Start();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const TWindowState state = isMaximized()    ? TWindowState::Maximized
                             : isMinimized()  ? TWindowState::Minimized
                             : isFullScreen() ? TWindowState::FullScreen
                                              : TWindowState::Normal;
  ProgramObj->FormResize({width(), height()}, state);
}

void TForm1::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive)
    ProgramObj->AppOnActivate();
  else
    ProgramObj->AppOnDeactivate();
}

void TForm1::GiveKeysBackToTheGame() {
  // A menu closed by Esc leaves the menu bar holding the keyboard, where the
  // next arrow (thrust) would pull a menu down again and hold the game. Once
  // no menu is open, the keys belong to the game.
  if (QApplication::activePopupWidget() == nullptr && menuBar()->hasFocus())
    menuBar()->clearFocus();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Another window of ours (the help) took the focus: hold the game as when
  // the program loses it. A modal dialog holds the game by itself, and the
  // game goes on when it closes.
  if (isActiveWindow())
    ProgramObj->AppOnActivate();
  else if (QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == nullptr)
    ProgramObj->AppOnDeactivate();
}

void TForm1::RaiseFromOtherInstance() {
  // Restoring from the task bar keeps a maximised window maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  if (ProgramObj->FormClose()) emit CloseQueried();
}

}  // namespace pebblon
