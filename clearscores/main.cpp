// main.cpp -- clearscores: empties the game's high-score table after asking,
// and refuses while a game that would write the old table back is running.
#include "clear_high_scores.h"
#include "game_marker.h"
#include "registry.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char Title[] = "Pebblon";

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt ends the process with a fatal message when no platform plugin can open
// the display; while the application object is built, that becomes one line
// on stderr and exit code 1 instead of an abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;  // the plugin's own warnings would only repeat it
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "clearscores: cannot open the display \"%s\"\n",
               display != nullptr ? display : "");
  std::fflush(stderr);
  std::_Exit(1);
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QString::fromLatin1(Title), text, buttons);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString FailureText(const pebblon::TStore& store) {
  const QString where = store.Location();
  if (store.Status() == pebblon::TStoreStatus::ReadFailed) {
    return QStringLiteral("The high scores were not cleared: the settings file\n%1\ncannot be read. "
                          "Nothing was changed.")
        .arg(where);
  }
  return QStringLiteral("The high scores were not cleared: the settings file\n%1\ncould not be "
                        "written. Nothing was changed.")
      .arg(where);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "clearscores: no display to open (DISPLAY is not set)\n");
    return 1;
  }
  const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);

  // A running game has loaded the table and writes it all back when it
  // closes: clearing now would come to nothing.
  if (pebblon::TGameMarker::GameRunning(pebblon::TStore::DefaultLocation())) {
    ShowBox(QMessageBox::NoIcon,
            QStringLiteral("You must exit game before clearing high score list"),
            QMessageBox::Ok);
    return 0;
  }
  // Cancel, Escape and closing the box all leave the store alone.
  if (ShowBox(QMessageBox::NoIcon, QStringLiteral("Select OK to clear the high scores list"),
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
    return 0;
  }

  pebblon::TStore store;
  if (!pebblon::ClearHighScores(store)) {
    const QString text = FailureText(store);
    std::fprintf(stderr, "clearscores: %s\n", qUtf8Printable(QString(text).replace(u'\n', u' ')));
    ShowBox(QMessageBox::Critical, text, QMessageBox::Ok);
    return 2;
  }
  return 0;
}
