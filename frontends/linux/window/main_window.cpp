// main_window.cpp -- TForm1: the playfield, the status bar, the menu; owns the engine.
#include "main_window.h"

#include "about_box.h"
#include "engine.h"
#include "frame_log.h"
#include "game_sounds.h"
#include "help_viewer.h"
#include "high_scores_dialog.h"
#include "joystick_dialog.h"
#include "key_state.h"
#include "keyboard_dialog.h"
#include "message_pump.h"
#include "playfield_renderer.h"
#include "playfield_view.h"
#include "qt_host.h"
#include "registry.h"
#include "sound_dialog.h"
#include "sound_effects.h"
#include "wave_mixer.h"
#include "widget_look.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <chrono>
#include <span>

namespace pebblon {

namespace {

// Status bar colours; the other player's panels turn gray.
const QColor Navy(0, 0, 128);
const QColor Purple(128, 0, 128);
const QColor Gray(128, 128, 128);
const QColor Maroon(128, 0, 0);

constexpr int NamePanelWidth = 104;
constexpr int ScorePanelWidth = 112;
constexpr int PanelHeight = 31;

QLabel* MakePanel(QWidget* parent, const char* name, const QString& caption, int pixelSize,
                  bool bold, const QColor& colour) {
  auto* panel = new QLabel(caption, parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFixedHeight(PanelHeight);
  panel->setAutoFillBackground(true);
  panel->setFont(PixelFont("OCR A Extended", pixelSize, bold));
  SetTextColour(*panel, colour);
  return panel;
}

// A player's name and score panels: navy and purple on that player's turn
// (and between games), gray on the other player's.
void MarkPlayer(QLabel& name, QLabel& score, bool current) {
  SetTextColour(name, current ? Navy : Gray);
  SetTextColour(score, current ? Purple : Gray);
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace

TForm1::TForm1(TPlatformServices& platform, std::unique_ptr<TPlayfieldRenderer> renderer,
               QString helpFile, QWidget* parent)
    : QMainWindow(parent),
      Platform(platform),
      HelpFile(std::move(helpFile)),
      Sound(std::make_unique<TSoundEffects>(WaveMixFactory(platform.SoundAvailable))),
      Renderer(std::move(renderer)) {
  setObjectName("Form1");
  setWindowTitle(MainCaption);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* view = new TPlayfieldView(&Renderer->Playfield(), central);
  view->setObjectName("iBackGround");
  view->setMinimumSize(1, 1);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Renderer->SetRepaintHandler([view, renderer = Renderer.get()] { view->ShowChanged(renderer->Changed()); });
  iBackGround = view;
  column->addWidget(iBackGround, 1);
  BuildStatusBar(central);
  column->addWidget(Panel1, 0);
  setCentralWidget(central);

  Host = std::make_unique<TQtHost>(*this, Platform);
  EngineObj = std::make_unique<TEngine>(*Host, *Renderer, SettingsData.Controls,
                                        SettingsData.Sound.Switches);
  // Measurement hook: off (and absent) unless PEBBLON_FRAME_LOG is set.
  FrameLog = TFrameLog::FromEnvironment();
  if (FrameLog) {
    EngineObj->SetListener(FrameLog.get());
    FrameLog->Watch(*this, *iBackGround, Platform.Pump);
  }

  BuildMenu();
  // Made after the menus, so that it outlives them.
  QStyle* menuLook = NewMenuLook(this);
  for (QMenu* menu : {Game1, Options1, Help1}) menu->setStyle(menuLook);
  // Keys typed into the help or a dialog are not the game's.
  Platform.Keys.SetGameWindow(this);
  resize(OneToOneSize());
  FormCreate();
  // The dialogs, in the program's start-up order.
  HighScoresDialog = new THSForm(SettingsData.HighScores, this);
  HighScoreUi = std::make_unique<THighScoreEntryDialogs>(
      *HighScoresDialog, this, [this] { return EngineObj->Closing(); });
  AboutDialog = new TAboutForm(this);
  SoundDialog = new TSoundForm(SettingsData.Sound, *Sound, this);
  JoystickDialog = new TJSForm(SettingsData.Controls, this);
  KeyboardDialog = new TKBForm(SettingsData.Controls, this);
}

TForm1::~TForm1() {
  // FormDestroy: the clips, then the mixer.
  Sound->TearDown();
}

IHighScoreEntryUi& TForm1::HighScoreEntry() { return *HighScoreUi; }

void TForm1::FormCreate() {
  // 1. The help file beside the program.
  Help = std::make_unique<THelpViewer>(HelpFile);
  // 2.-3.
  EngineObj->SetBaseCaption(windowTitle().toStdString());
  EngineObj->SeedRandom(static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  // 4. The mixer (deactivated until the application is active) and the
  // output volume found now; the game's own is applied once it is read.
  Sound->CreateMixer();
  // 5. Settings and high scores; the window takes its stored size.
  Store = std::make_unique<TStore>();
  const QSize screenArea = screen()->availableGeometry().size();
  LoadSettings(SettingsData, *Store, width(), height(), screenArea.width(), screenArea.height());
  Sound->ApplyVolume(SettingsData.Sound.SoundVolume);
  resize(SettingsData.Window.SavedWidth, SettingsData.Window.SavedHeight);
  // 6.-7.
  EngineObj->BuildDirectionTables();
  EngineObj->SetUpField();
  // 8. The score panels are bound by player number in SetScoreText.
  // 9. Activation changes drive the automatic pause.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &TForm1::ApplicationStateChanged);
  // 10. The five clips.
  Sound->LoadSounds(SoundClipBytes);
}

void TForm1::BuildStatusBar(QWidget* parent) {
  Panel1 = new QFrame(parent);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setFixedHeight(StatusBarHeight);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(0, 0, 0, 0);  // inside the 1-pixel bevel
  row->setSpacing(0);
  P1Panel = MakePanel(Panel1, "P1Panel", "Player 1", 15, true, Navy);
  P1Score = MakePanel(Panel1, "P1Score", "0", 23, false, Purple);
  ShipPanel = MakePanel(Panel1, "ShipPanel", "^^^", 33, false, Maroon);
  P2Score = MakePanel(Panel1, "P2Score", "0", 23, false, Purple);
  P2Panel = MakePanel(Panel1, "P2Panel", "Player 2", 15, true, Navy);
  P1Panel->setFixedWidth(NamePanelWidth);
  P1Score->setFixedWidth(ScorePanelWidth);
  ShipPanel->setMinimumWidth(0);
  ShipPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  P2Score->setFixedWidth(ScorePanelWidth);
  P2Panel->setFixedWidth(NamePanelWidth);
  row->addWidget(P1Panel);
  row->addWidget(P1Score);
  row->addWidget(ShipPanel, 1);
  row->addWidget(P2Score);
  row->addWidget(P2Panel);
}

void TForm1::BuildMenu() {
  Game1 = menuBar()->addMenu("&Game");
  Game1->setObjectName("Game1");
  N1Playerstart1 = AddItem(Game1, "N1Playerstart1", "&1-Player start", QKeySequence(Qt::Key_F2));
  N2Playerstart1 = AddItem(Game1, "N2Playerstart1", "&2-Player start", QKeySequence(Qt::Key_F3));
  Pause1 = AddItem(Game1, "Pause1", "&Pause", QKeySequence(Qt::Key_F4));
  Pause1->setCheckable(true);
  Quitgame1 = AddItem(Game1, "Quitgame1", "&Quit game", QKeySequence(Qt::CTRL | Qt::Key_Q));
  Highscores1 = AddItem(Game1, "Highscores1", "&High scores...");
  Game1->addSeparator();
  Exit1 = AddItem(Game1, "Exit1", "E&xit");

  Options1 = menuBar()->addMenu("&Options");
  Options1->setObjectName("Options1");
  Keyboard1 = AddItem(Options1, "Keyboard1", "&Keyboard...");
  Joystick1 = AddItem(Options1, "Joystick1", "&Joystick...");
  Sound1 = AddItem(Options1, "Sound1", "&Sound...");
  Defaultwindowsize1 = AddItem(Options1, "Defaultwindowsize1", "&Default window size");

  Help1 = menuBar()->addMenu("&Help");
  Help1->setObjectName("Help1");
  Contents1 = AddItem(Help1, "Contents1", "&Contents", QKeySequence(Qt::Key_F1));
  About1 = AddItem(Help1, "About1", "&About...");

  ApplyMenuState(EngineObj->MenuState());

  for (QMenu* menu : {Game1, Options1, Help1}) {
    // Queued: Esc hands the keyboard to the menu bar after the menu has gone.
    connect(menu, &QMenu::aboutToHide, this, &TForm1::GiveKeysBackToTheGame,
            Qt::QueuedConnection);
  }
  connect(N1Playerstart1, &QAction::triggered, this, [this] { RunStartCommand(1); });
  connect(N2Playerstart1, &QAction::triggered, this, [this] { RunStartCommand(2); });
  connect(Pause1, &QAction::triggered, this, [this] {
    EngineObj->Pause1Click();
    // The engine owns the check mark; undo Qt's own toggle if it did not report one.
    ApplyMenuState(EngineObj->MenuState());
  });
  connect(Quitgame1, &QAction::triggered, this, [this] { EngineObj->Quitgame1Click(); });
  // During a game the dialog nests in the frame wait: the game waits for it.
  connect(Highscores1, &QAction::triggered, this, [this] { HighScoresDialog->exec(); });
  connect(Exit1, &QAction::triggered, this, [this] { EngineObj->Exit1Click(); });
  connect(Keyboard1, &QAction::triggered, this, [this] { KeyboardDialog->exec(); });
  connect(Joystick1, &QAction::triggered, this, [this] { JoystickDialog->exec(); });
  connect(Sound1, &QAction::triggered, this, &TForm1::Sound1Click);
  connect(Defaultwindowsize1, &QAction::triggered, this, &TForm1::Defaultwindowsize1Click);
  connect(Contents1, &QAction::triggered, this, &TForm1::Contents1Click);
  connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::RunStartCommand(int32_t players) {
  // A start shortcut queued behind a running game is refused by the engine itself.
  if (players == 1)
    EngineObj->N1Playerstart1Click();
  else
    EngineObj->N2Playerstart1Click();
  // The window was closed during the game: the game has unwound, end the program.
  if (EngineObj->Closing()) QCoreApplication::quit();
}

void TForm1::ApplyMenuState(const TGameMenuState& state) {
  N1Playerstart1->setEnabled(state.StartEnabled);
  N2Playerstart1->setEnabled(state.StartEnabled);
  Pause1->setEnabled(state.PauseEnabled);
  Pause1->setChecked(state.PauseChecked);
  Quitgame1->setEnabled(state.QuitEnabled);
}

void TForm1::ShowPlayerStatus(int32_t player, int32_t spareLives) {
  ShipPanel->setText(QString(std::max(spareLives, 0), QLatin1Char('^')));
  MarkPlayer(*P1Panel, *P1Score, player == 1);
  MarkPlayer(*P2Panel, *P2Score, player != 1);
}

void TForm1::ShowPanelsNormal() {
  MarkPlayer(*P1Panel, *P1Score, true);
  MarkPlayer(*P2Panel, *P2Score, true);
}

void TForm1::SetScoreText(int32_t player, const QString& text) {
  (player == 2 ? P2Score : P1Score)->setText(text);
}

void TForm1::ShowAsStored() {
  CentreOnScreen(*this);
  if (SettingsData.Window.FormMaximized)
    showMaximized();
  else
    show();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  // Sizes reached while maximised are never recorded: the last normal size
  // survives maximising.
  if (isMaximized() || isMinimized() || isFullScreen()) return;
  SettingsData.Window.SavedWidth = width();
  SettingsData.Window.SavedHeight = height();
}

void TForm1::Defaultwindowsize1Click() {
  showNormal();
  resize(OneToOneSize());
}

QSize TForm1::OneToOneSize() const {
  // Before the window is shown the menu bar has no height of its own yet.
  const int menuHeight = menuBar()->isVisible() ? menuBar()->height()
                                                : menuBar()->sizeHint().height();
  return {PlayfieldWidth, PlayfieldHeight + StatusBarHeight + menuHeight};
}

void TForm1::Contents1Click() { Help->ShowContents(); }

void TForm1::About1Click() { AboutDialog->Execute(); }

void TForm1::Sound1Click() {
  if (!Sound->SoundAvailable())
    QMessageBox::information(this, QApplication::applicationName(),
                             QStringLiteral("No wave output devices available"), QMessageBox::Ok);
  SoundDialog->exec();
}

void TForm1::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive)
    EngineObj->AppOnActivate();
  else
    EngineObj->AppOnDeactivate();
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
    EngineObj->AppOnActivate();
  else if (QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == nullptr)
    EngineObj->AppOnDeactivate();
}

void TForm1::RaiseFromOtherInstance() {
  // Restoring from the task bar keeps a maximised window maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  event->accept();
  // Idle: end at once. A running game unwinds first and its start handler ends the program.
  if (!EngineObj->GameRunning()) QCoreApplication::quit();
}

void TForm1::FormCloseQuery() {
  // Every way of closing (close box, Alt+F4, Exit, signals) comes here; the
  // close always goes ahead, and its work is done once.
  if (CloseQueryDone) return;
  CloseQueryDone = true;
  EngineObj->FormCloseQuery();
  Platform.Pump.StopHolding();
  SettingsData.Window.FormMaximized = isMaximized();
  Sound->RestoreVolume();
  // A store that cannot be written loses only the settings; the close goes on.
  SaveSettings(SettingsData, *Store);
  // A dialog or pulled-down menu would hold the game's wait: let it go.
  CloseModalWindows();
  Help->close();
  emit CloseQueried();
}

void TForm1::CloseModalWindows() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
}

}  // namespace pebblon
