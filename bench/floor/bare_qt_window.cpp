// bare_qt_window.cpp -- the least a Qt window like the game's costs: one
// QMainWindow with a menu bar and a status bar at the game's designed size,
// started and shown the way the game's window is. Nothing of the game is
// linked, so its start, memory and exit are the toolkit's alone.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
  // As the game does: the menu in the window, not in a global menu bar.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QApplication::setApplicationName("BareQtWindow");

  QMainWindow window;
  window.setWindowTitle("Bare Qt window");
  QMenu* game = window.menuBar()->addMenu("&Game");
  QAction* exit = game->addAction("E&xit");
  QObject::connect(exit, &QAction::triggered, &window, &QMainWindow::close);
  window.menuBar()->addMenu("&Options");
  window.menuBar()->addMenu("&Help");
  window.statusBar()->showMessage("Ready");
  // The game's designed size: a 750 x 483 playfield and its status bar, with the menu.
  window.resize(750, 502);
  window.show();
  return app.exec();
}
