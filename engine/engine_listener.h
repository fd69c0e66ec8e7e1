// engine_listener.h -- optional watcher of the game's frames (trace, tests).
#pragma once

#include <cstdint>

namespace pebblon {

// Which loop ran the frame.
enum class TFramePhase : int32_t { play, crash, warmup, formation };

class IEngineListener {
 public:
  virtual ~IEngineListener() = default;

  // Called once per frame of the game loop, the crash sequence and the bonus
  // round's warm-up and formation, after the frame's work (drawn, controls
  // read) and before its 40 ms wait. It may change the world (tests do).
  virtual void FrameDone(TFramePhase phase) = 0;

  // Called when RunGame returns, before PlayGame's game-over steps.
  virtual void RunGameEnded() = 0;
};

}  // namespace pebblon
