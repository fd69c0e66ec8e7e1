// program_fakes.h -- TProgram's outside world as plain objects: each call noted in one log.
#pragma once

#include "dialogs.h"
#include "game_clock.h"
#include "input.h"
#include "memory_store.h"
#include "mixer.h"
#include "status_panels.h"
#include "view.h"

#include <cstdint>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pebblon::test {

// What the program asked of the outside, in order.
using TCallLog = std::vector<std::string>;

class TFakeView final : public IView {
 public:
  explicit TFakeView(TCallLog& log) : Log(log) {}

  void SetCaption(const std::string& caption) override {
    Caption = caption;
  }
  void ShowPanel(TPanelId panel, const TPanelLook& look) override {
    Shown[panel] = look;
    ++PanelCalls;
  }
  void SetMenuState(const TGameMenuState& state) override {
    Menu = state;
    MenuStates.push_back(state);
  }
  void RequestClose() override {
    Log.push_back("request close");
    if (OnRequestClose) OnRequestClose();
  }
  void EndProgram() override { Log.push_back("end program"); }
  TWindowSize OuterSize(TWindowSize client) const override {
    return {client.Width + FrameWidth, client.Height + MenuBarHeight};
  }
  TWindowSize ScreenArea() const override {
    Log.push_back("screen area");
    return Screen;
  }
  void ResizeWindow(TWindowSize size) override {
    Size = size;
    Log.push_back("resize " + std::to_string(size.Width) + "x" + std::to_string(size.Height));
  }
  void ShowNormal() override {
    IsMaximized = false;
    Log.push_back("show normal");
  }
  bool Maximized() const override {
    Log.push_back("maximized?");
    return IsMaximized;
  }
  void ShowWindow(bool maximized) override {
    IsMaximized = maximized;
    Log.push_back(maximized ? "show maximized" : "show");
  }

  // The panel as the view shows it now: what it was told last, else the start-up look.
  TPanelLook Panel(TPanelId panel) const {
    const auto found = Shown.find(panel);
    return found != Shown.end() ? found->second : TStatusPanels()[panel];
  }

  TCallLog& Log;
  int32_t FrameWidth = 0;
  int32_t MenuBarHeight = 20;
  TWindowSize Screen{1280, 1024};
  TWindowSize Size;
  bool IsMaximized = false;
  std::string Caption;
  std::map<TPanelId, TPanelLook> Shown;
  int32_t PanelCalls = 0;
  TGameMenuState Menu;
  std::vector<TGameMenuState> MenuStates;
  std::function<void()> OnRequestClose;
};

class TFakeDialogs final : public IDialogs {
 public:
  explicit TFakeDialogs(TCallLog& log) : Log(log) {}

  std::optional<std::string> AskName(int32_t player, const std::string& name) override {
    Log.push_back("ask name " + std::to_string(player) + " '" + name + "'");
    return Answer ? Answer(player) : std::nullopt;
  }
  void ShowHighScores() override { Log.push_back("high scores"); }
  void ShowMessage(const std::string& text) override { Log.push_back("message " + text); }
  void ShowKeyboardSettings() override { Log.push_back("keyboard settings"); }
  void ShowJoystickSettings() override { Log.push_back("joystick settings"); }
  void ShowSoundSettings() override { Log.push_back("sound settings"); }
  void ShowAbout() override { Log.push_back("about"); }
  void ShowHelpContents() override { Log.push_back("help contents"); }
  void CloseAll() override { Log.push_back("close dialogs"); }

  TCallLog& Log;
  // The name prompt's answer for a player; none: cancelled.
  std::function<std::optional<std::string>(int32_t player)> Answer;
};

class TFakeInput final : public IInput {
 public:
  bool KeyDown(uint16_t) override { return false; }
  bool ReadJoystick(int32_t, TJoyReading&) override { return false; }
};

// A virtual clock: it moves only when the program waits. Each wait jumps it
// to its wake-up time, or to the next scheduled step if that comes first,
// and runs that step from inside the wait (as a menu command would run).
class TFakeClock final : public IClock {
 public:
  explicit TFakeClock(TCallLog& log) : Log(log) {}

  uint32_t TimeMs() override { return Now; }
  void PumpMessages(uint32_t wakeAtMs) override {
    if (++Pumps > 1000000) throw std::runtime_error("the game never ended");
    if (!Steps.empty() && Steps.front().first <= wakeAtMs) {
      auto [at, step] = std::move(Steps.front());
      Steps.erase(Steps.begin());
      Now = std::max(Now, at);
      step();
      return;
    }
    if (static_cast<int32_t>(wakeAtMs - Now) > 0) Now = wakeAtMs;
  }
  void StopHoldingForMenus() override { Log.push_back("stop holding for menus"); }

  // Runs step at ms (steps are given in time order).
  void At(uint32_t ms, std::function<void()> step) { Steps.emplace_back(ms, std::move(step)); }

  TCallLog& Log;
  uint32_t Now = 0;
  int64_t Pumps = 0;
  std::vector<std::pair<uint32_t, std::function<void()>>> Steps;
};

// A mixer that notes what the sound rules ask of it.
class TFakeMixer final : public IMixer {
 public:
  TFakeMixer(TCallLog& log, TOutputState state) : Log(log), OutputState(state) {}

  TWaveHandle OpenWave(const void*, size_t, int32_t) override {
    Log.push_back("open wave");
    return Waves++;
  }
  void FreeWave(TWaveHandle) override {}
  void Play(int32_t channel, TWaveHandle) override {
    Log.push_back("play " + std::to_string(channel));
  }
  void SetActivated(bool active) override {
    IsActive = active;
    Log.push_back(active ? "activate" : "deactivate");
  }
  bool Activated() const override { return IsActive; }
  TOutputState State() const override { return OutputState; }
  void SetVolume(uint16_t level) override {
    Level = level;
    Log.push_back("volume " + std::to_string(level));
  }
  uint16_t Volume() const override { return Level; }

 private:
  TCallLog& Log;
  TOutputState OutputState;
  TWaveHandle Waves = 0;
  bool IsActive = false;
  uint16_t Level = 40000;  // the output's volume before the game sets its own
};

// An in-memory store whose flushes are noted in the log.
class TLoggedStore final : public TMemoryStore {
 public:
  TLoggedStore(TCallLog& log, const TValues& stored) : TMemoryStore(stored), Log(log) {}
  bool Flush() override {
    Log.push_back("flush store");
    return TMemoryStore::Flush();
  }

 private:
  TCallLog& Log;
};

}  // namespace pebblon::test
