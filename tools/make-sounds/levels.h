// levels.h -- how loud a clip is: its peak and its A-weighted loudest 100 ms
#pragma once

#include <cstdint>
#include <vector>

namespace pebblon::sounds {

struct TLevels {
  double Peak = 0.0;        // largest |sample|, as a fraction of full scale
  double LoudestDb = -1e9;  // A-weighted RMS of the loudest 100 ms, dB below a full-scale square wave
};

// `signal` in -1 .. 1 at `rate`. A clip shorter than 100 ms is measured
// as one window of its own length.
TLevels MeasureLevels(const std::vector<double>& signal, int32_t rate);

// One clip as the mixer gets it.
struct TRatedSignal {
  std::vector<double> Signal;  // -1 .. 1
  int32_t Rate = 0;
};

// The clips started at the same moment and summed, as the mixer sums its
// channels, at `rate` (each clip brought there by linear interpolation).
std::vector<double> MixedAtOnce(const std::vector<TRatedSignal>& clips, int32_t rate);

// An 8-bit unsigned clip as the mixer reads it: (sample - 128) / 128.
std::vector<double> FromUnsigned8(const std::vector<uint8_t>& samples);

}  // namespace pebblon::sounds
