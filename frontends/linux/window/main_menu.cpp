// main_menu.cpp -- the main window's menus and items.
#include "main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace pebblon {

namespace {

QMenu* AddMenu(QMenuBar& bar, const char* name, const QString& caption) {
  QMenu* menu = bar.addMenu(caption);
  menu->setObjectName(name);
  return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace

void BuildMainMenu(QMenuBar& bar, TMainMenu& menu) {
  QMenu* game = menu.Game1 = AddMenu(bar, "Game1", "&Game");
  menu.N1Playerstart1 = AddItem(game, "N1Playerstart1", "&1-Player start", QKeySequence(Qt::Key_F2));
  menu.N2Playerstart1 = AddItem(game, "N2Playerstart1", "&2-Player start", QKeySequence(Qt::Key_F3));
  menu.Pause1 = AddItem(game, "Pause1", "&Pause", QKeySequence(Qt::Key_F4));
  menu.Pause1->setCheckable(true);
  menu.Quitgame1 = AddItem(game, "Quitgame1", "&Quit game", QKeySequence(Qt::CTRL | Qt::Key_Q));
  menu.Highscores1 = AddItem(game, "Highscores1", "&High scores...");
  game->addSeparator();
  menu.Exit1 = AddItem(game, "Exit1", "E&xit");

  QMenu* options = menu.Options1 = AddMenu(bar, "Options1", "&Options");
  menu.Keyboard1 = AddItem(options, "Keyboard1", "&Keyboard...");
  menu.Joystick1 = AddItem(options, "Joystick1", "&Joystick...");
  menu.Sound1 = AddItem(options, "Sound1", "&Sound...");
  menu.Defaultwindowsize1 = AddItem(options, "Defaultwindowsize1", "&Default window size");

  QMenu* help = menu.Help1 = AddMenu(bar, "Help1", "&Help");
  menu.Contents1 = AddItem(help, "Contents1", "&Contents", QKeySequence(Qt::Key_F1));
  menu.About1 = AddItem(help, "About1", "&About...");
}

void ShowMenuState(const TMainMenu& menu, const TGameMenuState& state) {
  menu.N1Playerstart1->setEnabled(state.StartEnabled);
  menu.N2Playerstart1->setEnabled(state.StartEnabled);
  menu.Pause1->setEnabled(state.PauseEnabled);
  menu.Pause1->setChecked(state.PauseChecked);
  menu.Quitgame1->setEnabled(state.QuitEnabled);
}

}  // namespace pebblon
