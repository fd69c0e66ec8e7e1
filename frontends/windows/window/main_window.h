// main_window.h -- Form1: the main window, presenting the program on Win32.
//
// It shows the playfield picture stretched over its client area above the
// status bar, carries MainMenu1, forwards menu commands, size changes,
// activation and closing to its TProgram, and shows what the program hands
// it (IView). A game runs synchronously inside a start command's handler;
// every frame wait pumps this thread's messages, so the menu, resizing,
// activation changes and closing reach the window during a game.
#pragma once

#include "frame_log.h"
#include "playfield_paint.h"
#include "status_bar.h"
#include "view.h"

#include <windows.h>

#include <functional>
#include <span>

namespace pebblon {

class TProgram;

class TMainWindow final : public IView {
 public:
  // Creates the window, hidden, owned by `application` (the hidden
  // application window), with MainMenu1 and the status bar showing
  // `panels`. `playfield` is the picture it shows; it must outlive the
  // window. `endProgram` ends the message loop.
  TMainWindow(HINSTANCE instance, HWND application, HICON icon, HICON smallIcon, const Picture& playfield,
              const TStatusPanels& panels, std::function<void()> endProgram);
  ~TMainWindow() override;
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  // Null when the window could not be created.
  HWND Handle() const { return Window; }
  HMENU Menu() const { return MainMenu1; }
  HACCEL Accelerators() const { return Shortcuts; }

  // From now on commands and window events go to `program`; before, they
  // are not forwarded (the program is made after the window it talks to).
  void Attach(TProgram* program) { Program = program; }

  // Times the paints into this log, which writes "shown" after the first
  // (measurement only: null, the default, times nothing). It must outlive
  // the window's paints.
  void SetFrameLog(TFrameLog* log) { FrameLog = log; }

  // The playfield rectangles that changed: the window repaints the pixels
  // that show them (the renderer's repaint handler).
  void ShowChanged(std::span<const TRect> changed);

  // Where the playfield and the status bar lie in the client area now.
  RECT PlayfieldArea() const;
  RECT StatusBarArea() const;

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

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void PaintStatusBar(HDC dc, const RECT& bar);
  void Command(UINT id);
  void Resized(WPARAM kind);

  HWND Window = nullptr;
  HMENU MainMenu1 = nullptr;
  HACCEL Shortcuts = nullptr;
  const Picture& Playfield;
  TWinStatusBar Panel1;
  TPlayfieldPainter iBackGround;
  std::function<void()> EndLoop;
  TProgram* Program = nullptr;
  TFrameLog* FrameLog = nullptr;
};

}  // namespace pebblon
