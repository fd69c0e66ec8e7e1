// main.cpp -- program start: display check, instance guard, fonts, the main window, the loop.
#include "blocked_close.h"
#include "broken_pipe.h"
#include "built_in_pages.h"
#include "close_signals.h"
#include "game_marker.h"
#include "game_pictures.h"
#include "help_viewer.h"
#include "instance_guard.h"
#include "joysticks.h"
#include "key_state.h"
#include "main_window.h"
#include "message_pump.h"
#include "playfield_renderer.h"
#include "platform_services.h"
#include "qt_assets.h"
#include "qt_glyphs.h"
#include "registry.h"

#include <QApplication>
#include <QDir>
#include <QFont>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string DisplayName() {
  const char* value = std::getenv("DISPLAY");
  return value != nullptr ? value : "";
}

// Qt ends the process with a fatal message when no platform plugin can open
// the display; while the application object is built, that becomes our one
// line and exit code 1 instead of an abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;  // the plugin's own warnings would only repeat it
  std::fprintf(stderr, "pebblon: cannot open the display \"%s\"\n", DisplayName().c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// The game's Windows font names, mapped onto the installed look-alikes.
void SubstituteFonts() {
  QFont::insertSubstitution("OCR A Extended", "OCRA");
  QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

}  // namespace

int main(int argc, char* argv[]) {
  // A message to a closed terminal or pipe is dropped; the game goes on.
  pebblon::SurviveBrokenPipes();
  if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "pebblon: no display to open (DISPLAY is not set)\n");
    return 1;
  }

  // The menu belongs in the window, above the playfield shown 1:1, not in a
  // desktop's global menu bar.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);

  // The guard is keyed by the program file's name; a second start only asks
  // the first to come forward, and writes nothing.
  pebblon::TInstanceGuard guard(
      pebblon::TInstanceGuard::KeyForProgram(QCoreApplication::applicationFilePath()));
  if (!guard.Claim()) return 0;
  if (!guard.Problem().isEmpty()) {
    std::fprintf(stderr, "pebblon: a second start will not find this game: %s\n",
                 qUtf8Printable(guard.Problem()));
  }
  // Tells clearscores, until this process ends, that the store it would
  // clear is loaded here and will be written back at the close.
  const pebblon::TGameMarker marker(pebblon::TStore::DefaultLocation());
  if (!marker.Held()) {
    std::fprintf(stderr, "pebblon: clearscores cannot tell that this game is running: %s\n",
                 qUtf8Printable(marker.Problem()));
  }

  // The application's title; the main window's own caption is "Pebblon <version>".
  // Set before any window exists: it is also the class in the windows'
  // WM_CLASS, which the menu entry names as its StartupWMClass.
  QApplication::setApplicationName("Pebblon");
  // The menu entry's id (com.quillfen.pebblon.desktop): a Wayland desktop
  // matches the window to its entry and icon by it.
  QApplication::setDesktopFileName("com.quillfen.pebblon");
  // Closing the window first lets a running game unwind; the window then ends the loop.
  app.setQuitOnLastWindowClosed(false);
  SubstituteFonts();

  pebblon::TMessagePump pump;
  pebblon::TKeyState keys;
  pebblon::TJoysticks joysticks;
  pebblon::TPlatformServices platform{pump, keys, joysticks};
  // The joysticks and the audio output start once the window is up (TForm1).
  platform.SoundAvailable = true;

  // The pictures are built into the program; they fail only in a broken build.
  std::string pictureError;
  std::optional<pebblon::TGamePictures> pictures = pebblon::LoadGamePictures(&pictureError);
  if (!pictures) {
    std::fprintf(stderr, "pebblon: the built-in pictures are damaged: %s\n", pictureError.c_str());
    return 1;
  }
  QApplication::setWindowIcon(pebblon::ProgramIcon(pictures->Icon));
  pebblon::GiveBackBuiltInFilePages();
  pebblon::TForm1 form(platform,
                       std::make_unique<pebblon::TPlayfieldRenderer>(std::move(pictures->Playfield),
                                                                     std::move(pictures->Strips),
                                                                     std::make_unique<pebblon::TQtGlyphs>()),
                       QDir(QCoreApplication::applicationDirPath()).filePath(pebblon::HelpFileName));
  QObject::connect(&guard, &pebblon::TInstanceGuard::RaiseRequested, &form,
                   &pebblon::TForm1::RaiseFromOtherInstance);
  pebblon::TCloseSignals closeSignals;
  QObject::connect(&closeSignals, &pebblon::TCloseSignals::CloseRequested, &form,
                   [&form] { form.close(); });
  // The close box works even while the name prompt or another dialog is open.
  pebblon::TBlockedCloseFilter blockedClose(form, [&form] { form.close(); });

  form.Program().ShowAsStored();
  return app.exec();
}
