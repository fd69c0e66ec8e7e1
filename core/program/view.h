// view.h -- what the program needs of its main window.
//
// The front end's main window implements this; TProgram calls it, always on
// the program's one thread: during start-up (FormCreate), from the menu
// commands and window events it forwards to TProgram, and from inside a
// running game's waits (through the engine's host calls). Sizes are in the
// window system's pixels.
#pragma once

#include "host.h"
#include "status_panels.h"

#include <cstdint>
#include <string>

namespace pebblon {

// The client area the window is laid out for: the playfield picture one to
// one, the status bar of that height below it.
inline constexpr int32_t PlayfieldWidth = 750;
inline constexpr int32_t PlayfieldHeight = 450;
inline constexpr int32_t StatusBarHeight = 33;

struct TWindowSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TWindowSize&) const = default;
};

// The window's state when its size changes.
enum class TWindowState : int32_t { Normal, Maximized, Minimized, FullScreen };

class IView {
 public:
  virtual ~IView() = default;

  // The main window's caption (UTF-8).
  virtual void SetCaption(const std::string& caption) = 0;

  // One status panel takes a new caption and text colour. Called only for
  // a panel whose look changed; the view starts out showing a new
  // TStatusPanels.
  virtual void ShowPanel(TPanelId panel, const TPanelLook& look) = 0;

  // The enabled and checked states of the start, pause and quit items.
  virtual void SetMenuState(const TGameMenuState& state) = 0;

  // Closes the main window, as its close box does: the window's close
  // handler then calls TProgram::FormClose. Exit1Click asks for this.
  virtual void RequestClose() = 0;

  // Ends the program's message loop (the window is closed by then).
  virtual void EndProgram() = 0;

  // The window's size for a client area of `client` (what the window puts
  // around it, a menu bar say, added). Also before the window is shown.
  virtual TWindowSize OuterSize(TWindowSize client) const = 0;

  // The free area of the screen the window is on (no task bars or panels).
  virtual TWindowSize ScreenArea() const = 0;

  // Gives the window this size; a shown window reports it through FormResize.
  virtual void ResizeWindow(TWindowSize size) = 0;

  // Leaves the maximised or minimised state.
  virtual void ShowNormal() = 0;

  virtual bool Maximized() const = 0;

  // Shows the window for the first time, centred on its screen, maximised
  // if `maximized`.
  virtual void ShowWindow(bool maximized) = 0;
};

}  // namespace pebblon
