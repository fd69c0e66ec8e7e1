// peak_limiter.cpp -- the look-ahead limiter.
//
// For each frame n the gain needed is r[n] = min(1, ceiling / |x[n]|). The
// envelope e follows the smallest r of the last Window frames at once and
// recovers slowly; the gain applied to x[n - Window + 1] is the mean of the
// last Window envelope values. Every one of those values is at most that
// frame's r (each window of the minimum holds the frame), so their mean is
// too: no output exceeds the ceiling, and the gain moves as a ramp of
// Window frames, never as a step.
#include "peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace pebblon::audio {

TPeakLimiter::TPeakLimiter(int32_t rate, float ceiling)
    : Ceiling(ceiling),
      Window(std::max(2, static_cast<int32_t>(std::lround(rate * LookaheadMs / 1000.0)))),
      ReleaseStep(1.0 - std::exp(-1000.0 / (ReleaseMs * rate))),
      Delay(static_cast<size_t>(Window), 0.0f),
      Envelope(static_cast<size_t>(Window), 1.0f),
      Mins(static_cast<size_t>(Window) + 1) {
  SilentRun = Window;
}

void TPeakLimiter::Reset() {
  std::fill(Delay.begin(), Delay.end(), 0.0f);
  std::fill(Envelope.begin(), Envelope.end(), 1.0f);
  BelowOne = 0;
  MinHead = 0;
  MinCount = 0;
  Held = 1.0;
  SilentRun = Window;
}

void TPeakLimiter::SkipSilence(int32_t count) {
  // Idle: the delay line is silent and every envelope value is 1; only the
  // clock moves, and the minimum's entries fall out of the window.
  Now += count;
  MinCount = 0;
  SilentRun += count;
}

void TPeakLimiter::Process(float* x, int32_t count) {
  const auto window = static_cast<size_t>(Window);
  const auto ring = static_cast<int32_t>(Mins.size());
  auto next = [window](size_t slot) { return slot + 1 == window ? 0 : slot + 1; };
  size_t slot = static_cast<size_t>(Now % Window);

  float peak = 0.0f;
  for (int32_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(x[i]));
  if (BelowOne == 0 && Held == 1.0 && peak <= Ceiling) {
    // Nothing over the ceiling in the window or in this block: a plain
    // delay, every gain 1 (so the minimum's entries may go).
    MinCount = 0;
    for (int32_t i = 0; i < count; ++i) {
      const float in = x[i];
      SilentRun = in == 0.0f ? SilentRun + 1 : 0;
      Delay[slot] = in;
      slot = next(slot);
      x[i] = Delay[slot];
    }
    Now += count;
    return;
  }

  // The sum of the envelope ring, recomputed once a block: no drift.
  double sum = 0.0;
  for (float e : Envelope) sum += e;
  for (int32_t i = 0; i < count; ++i, ++Now) {
    const float in = x[i];
    const float magnitude = std::abs(in);
    const float needed = magnitude > Ceiling ? Ceiling / magnitude : 1.0f;
    SilentRun = in == 0.0f ? SilentRun + 1 : 0;

    // Sliding minimum over the last Window frames (a ring of increasing gains).
    int32_t last = MinHead + MinCount - 1;
    while (MinCount > 0 && Mins[static_cast<size_t>(last >= ring ? last - ring : last)].Gain >= needed) {
      --MinCount;
      --last;
    }
    const int32_t end = MinHead + MinCount;
    Mins[static_cast<size_t>(end >= ring ? end - ring : end)] = {Now, needed};
    ++MinCount;
    while (Mins[static_cast<size_t>(MinHead)].Index <= Now - Window) {
      MinHead = MinHead + 1 == ring ? 0 : MinHead + 1;
      --MinCount;
    }
    const float minimum = Mins[static_cast<size_t>(MinHead)].Gain;

    double held = Held + (1.0 - Held) * ReleaseStep;
    if (1.0 - held < 1e-6) held = 1.0;
    Held = std::min(double{minimum}, held);
    const auto envelope = static_cast<float>(Held);

    const float leaving = Envelope[slot];
    BelowOne += (envelope < 1.0f) - (leaving < 1.0f);
    sum += double{envelope} - leaving;
    Envelope[slot] = envelope;
    Delay[slot] = in;
    slot = next(slot);

    // The frame Window - 1 back sits in the next slot; while the envelope
    // is all ones it passes untouched.
    const float delayed = Delay[slot];
    if (BelowOne == 0) {
      x[i] = delayed;
    } else {
      const float gain = static_cast<float>(sum / Window);
      x[i] = std::clamp(delayed * gain, -Ceiling, Ceiling);
    }
  }
}

}  // namespace pebblon::audio
