// main.cpp -- clearscores: empties the game's high-score table after asking,
// and refuses while a game that would write the old table back is running.
#include "broken_pipe.h"
#include "clear_high_scores.h"
#include "game_marker.h"
#include "registry.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <optional>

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

// An error box, with the same text on one line on stderr; exit status 2.
int Fail(const QString& text) {
  std::fprintf(stderr, "clearscores: %s\n", qUtf8Printable(QString(text).replace(u'\n', u' ')));
  ShowBox(QMessageBox::Critical, text, QMessageBox::Ok);
  return 2;
}

int Refuse() {
  ShowBox(QMessageBox::NoIcon, QStringLiteral("You must exit game before clearing high score list"),
          QMessageBox::Ok);
  return 0;
}

// The exit status when a look forbids clearing: a game runs, or whether one
// runs cannot be told (clearing might come to nothing, so nothing is cleared).
std::optional<int> Obstacle(const pebblon::TGameLook& look) {
  switch (look.Presence) {
    case pebblon::TGamePresence::NoGame:
      return std::nullopt;
    case pebblon::TGamePresence::Running:
      return Refuse();
    case pebblon::TGamePresence::Unknown:
      break;
  }
  return Fail(QStringLiteral("The high scores were not cleared: whether the game is running "
                             "cannot be told, since\n%1.\nNothing was changed.")
                  .arg(look.Problem));
}

}  // namespace

int main(int argc, char* argv[]) {
  // A message to a closed terminal or pipe is dropped; the tool goes on.
  pebblon::SurviveBrokenPipes();
  if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "clearscores: no display to open (DISPLAY is not set)\n");
    return 1;
  }
  const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);

  // A running game has loaded the table and writes it all back when it
  // closes: clearing now would come to nothing.
  const QString storePath = pebblon::TStore::DefaultLocation();
  if (const std::optional<int> status = Obstacle(pebblon::TGameMarker::LookForGame(storePath)))
    return *status;
  // Cancel, Escape and closing the box all leave the store alone.
  if (ShowBox(QMessageBox::NoIcon, QStringLiteral("Select OK to clear the high scores list"),
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
    return 0;
  }

  QString failure;
  {
    // A game may have started while the question was open. From here to the
    // end of the write no game can start, so none loads the old table.
    const pebblon::TClearingHold hold(storePath);
    if (const std::optional<int> status = Obstacle(hold.Look())) return *status;
    pebblon::TStore store;
    if (!pebblon::ClearHighScores(store)) failure = FailureText(store);
  }
  // The box waits for the player: a game may start meanwhile.
  return failure.isEmpty() ? 0 : Fail(failure);
}
