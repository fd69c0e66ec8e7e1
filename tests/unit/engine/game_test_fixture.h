// game_test_fixture.h -- whole games on the virtual clock, steered from the frame hook.
#pragma once

#include <cstdlib>

#include "engine_fixture.h"

namespace pebblon::test {

class GameTest : public EngineTest {
 protected:
  GameTest() {
    host.OnPump = [this] {
      // A wait that never ends would hang the test run: stop loudly instead.
      if (host.Pumps > 5000000) {
        ADD_FAILURE() << "the game never ended";
        std::abort();
      }
      if (OnPump) OnPump();
    };
    hook.Hook = [this](TFramePhase phase) {
      // Harmless turns unless a test says otherwise: the rocks vanish at the
      // first frame (RocksLeft kept), so nothing collides and nothing clears.
      if (EmptyField && phase == TFramePhase::play && hook.TurnFrame == 1) {
        for (TRock& r : w.Rocks[w.CurPlayer]) r.Active = false;
      }
      if (Each) Each(phase);
    };
  }

  bool HasText(const std::string& line1, const std::string& line2) const {
    return FindText(line1, line2) != nullptr;
  }
  int32_t TextCount(const std::string& line1, const std::string& line2) const {
    int32_t n = 0;
    for (const auto& t : Texts()) n += t.first == line1 && t.second == line2 ? 1 : 0;
    return n;
  }
  // True while the next-player prompt is up: the game runs, Pause1 is disabled.
  bool PromptUp() const {
    return engine.GameRunning() && engine.MenuState().QuitEnabled &&
           !engine.MenuState().PauseEnabled;
  }
  // Holds Enter once the prompt has been up for delayMs.
  void AnswerPromptsAfter(uint32_t delayMs) {
    OnPump = [this, delayMs] {
      if (!PromptUp()) {
        PromptSince.reset();
        return;
      }
      if (!PromptSince) PromptSince = host.Now;
      host.Keys.set(13, host.Now - *PromptSince >= delayMs);
    };
  }

  bool EmptyField = true;
  std::function<void(TFramePhase)> Each;
  std::function<void()> OnPump;
  std::optional<uint32_t> PromptSince;
};

}  // namespace pebblon::test
