// synth.h -- the five sound clips of the game, synthesised
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pebblon::sounds {

// One clip as the game plays it: signal in -1 .. 1 at `Rate`.
struct TClip {
  std::string File;     // "crash" ... "bonus", without ".wav"
  std::string Title;    // INAM
  std::string Comment;  // ICMT
  int32_t Rate = 0;
  std::vector<double> Signal;
};

// The loop the game hears while thrust is held: it restarts the clip every
// 40 ms frame, so only this many samples at 11025 Hz are heard in a row.
constexpr int32_t ThrustLoop = 441;

TClip MakeCrash();       // 22050 Hz, 23220 samples
TClip MakeHyperspace();  // 11025 Hz, 10461
TClip MakePhaser();      // 11025 Hz, 2230
TClip MakeThrust();      // 11025 Hz, 5878
TClip MakeBonus();       // 11025 Hz, 8005

// 8-bit unsigned PCM: silence is 128, -1 .. 1 maps onto 1 .. 255.
std::vector<uint8_t> Unsigned8(const std::vector<double>& signal);

}  // namespace pebblon::sounds
