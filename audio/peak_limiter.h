// peak_limiter.h -- keeps a mixed signal under a ceiling without clipping it:
// a look-ahead limiter whose gain glides down before a peak arrives and
// glides back up after it. Plain C++: no toolkit, no OS header.
#pragma once

#include <cstdint>
#include <vector>

namespace pebblon::audio {

class TPeakLimiter {
 public:
  // ceiling: the largest magnitude that leaves, 0 < ceiling <= 1. The gain
  // falls over LookaheadMs and recovers with a time constant of ReleaseMs.
  TPeakLimiter(int32_t rate, float ceiling);

  static constexpr double LookaheadMs = 1.5;
  static constexpr double ReleaseMs = 60.0;

  // Replaces x[0..count) by the limited signal, Latency() frames late. A
  // signal that stays under the ceiling passes unchanged (gain exactly 1).
  void Process(float* x, int32_t count);
  // The delay Process adds, in frames.
  int32_t Latency() const { return Window - 1; }
  // Nothing in the delay line and the gain at 1: silence in gives silence
  // out, so a caller may skip Process for silent blocks (after SkipSilence).
  bool Idle() const { return SilentRun >= Window && BelowOne == 0; }
  // Accounts for `count` silent frames while Idle() without processing them.
  void SkipSilence(int32_t count);
  void Reset();

 private:
  struct TMinEntry {
    int64_t Index;
    float Gain;
  };
  float Ceiling;
  int32_t Window;      // look-ahead length: the min and the average span it
  double ReleaseStep;  // share of the way back to 1 per frame
  int64_t Now = 0;     // frames processed
  std::vector<float> Delay;     // the last Window inputs
  std::vector<float> Envelope;  // the last Window envelope values
  int32_t BelowOne = 0;         // how many of them are below 1
  std::vector<TMinEntry> Mins;  // sliding minimum of the gains needed, a ring
  int32_t MinHead = 0;
  int32_t MinCount = 0;
  double Held = 1.0;            // the envelope: instant down, released up
                                // (double: the release's last steps are
                                // below a float's resolution near 1)
  int64_t SilentRun = 0;        // zero inputs in a row
};

}  // namespace pebblon::audio
