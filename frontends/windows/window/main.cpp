// main.cpp -- program start: instance guard, sound check, application window, main window, the loop.
#include "app_window.h"
#include "game_pictures.h"
#include "gdi_glyphs.h"
#include "instance_guard.h"
#include "main_window.h"
#include "playfield_renderer.h"
#include "program.h"
#include "registry.h"
#include "resource_ids.h"
#include "wave_mixer.h"
#include "win_clock.h"
#include "win_dialogs.h"
#include "win_frame_log.h"
#include "win_input.h"
#include "win_text.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace {

HICON LoadProgramIcon(HINSTANCE instance, int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(PEBBLON_ICON_ID), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

int Fail(const std::string& text) {
  MessageBoxW(nullptr, pebblon::Utf16(text).c_str(), pebblon::ApplicationTitle, MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace pebblon;
  // 1. The guard is keyed by the program file's name.
  const TInstanceGuard guard = TInstanceGuard::Claim();
  // 2.
  const bool soundAvailable = SoundOutputAvailable();
  // The timer and the message loop, before the first window (timeBeginPeriod).
  TWinClock clock;
  // 3. The application window, titled "Pebblon" before any other window exists.
  const HICON icon = LoadProgramIcon(instance, SM_CXICON);
  const HICON smallIcon = LoadProgramIcon(instance, SM_CXSMICON);
  const HWND application = CreateApplicationWindow(instance, icon, smallIcon);
  if (application == nullptr) return Fail("Pebblon cannot create its windows.");
  if (!guard.FirstInstance()) {
    // A second start brings the running game forward and ends, writing nothing.
    RaiseFirstInstance(application);
    DestroyWindow(application);
    return 0;
  }

  // The pictures are built into the program; they fail only in a broken build.
  std::string pictureError;
  std::optional<TGamePictures> pictures = LoadGamePictures(&pictureError);
  if (!pictures) return Fail("The built-in pictures are damaged: " + pictureError);
  TPlayfieldRenderer renderer(std::move(pictures->Playfield), std::move(pictures->Strips),
                              std::make_unique<TGdiGlyphs>());

  // 4. The main window, then the program behind it and its dialogs.
  TStatusPanels startPanels;
  TMainWindow form(instance, application, icon, smallIcon, renderer.Playfield(), startPanels,
                   [&clock] { clock.PostQuit(0); });
  if (form.Handle() == nullptr) return Fail("Pebblon cannot create its windows.");
  SetRaisedWindow(application, form.Handle());
  renderer.SetRepaintHandler([&form, &renderer] { form.ShowChanged(renderer.Changed()); });
  TWinInput input(form.Handle());
  TWinDialogs dialogs(instance, form.Handle(), HelpFileBesideProgram());
  // Measurement only: absent unless PEBBLON_FRAME_LOG is set; it outlives the program.
  const std::unique_ptr<TFrameLog> frameLog = OpenWinFrameLog(clock);
  TProgram program(TProgramParts{form, dialogs, input, clock, renderer, [] { return OpenRegistryStore(); },
                                 WaveMixFactory(soundAvailable)});
  form.Attach(&program);
  if (frameLog) {
    program.Engine().SetListener(frameLog.get());
    form.SetFrameLog(frameLog.get());
  }
  program.FormCreate();
  dialogs.CreateDialogs(program.Settings(), program.SoundEffects());
  clock.SetAccelerators(form.Handle(), form.Accelerators());
  clock.SetActiveDialogSource([&dialogs] { return dialogs.ActiveDialog(); });

  // 5.
  program.ShowAsStored();
  const int code = clock.RunMessageLoop();
  // The program goes first (FormDestroy: the clips, then the mixer), then
  // the log it wrote to and the windows: no window message reaches either
  // any more.
  form.Attach(nullptr);
  form.SetFrameLog(nullptr);
  return code;
}
