// sound_probe.cpp -- finds the game's clips in what SDL's disk driver wrote.
//
//   sound_probe OUTPUT ID [FROM TO]
//   sound_probe OUTPUT peak FROM TO
//   sound_probe OUTPUT quiet FROM TO
//
// OUTPUT: raw 16-bit stereo at 44.1 kHz. ID: the effect (0 crash ... 4
// bonus). Prints, one per line, the output frame (44.1 kHz) at which a start
// of the clip lies, optionally only between frames FROM and TO. A start is a
// place where the output matches the clip's first 40 ms (normalised cross-
// correlation at 22.05 kHz above 0.7): the volume does not matter, other
// clips mixed in lower the match only a little, and any other sound does
// not match. 40 ms, since a held thrust restarts its clip every frame.
// "peak" prints the largest sample magnitude between FROM and TO instead;
// "quiet" the frame from which the output is silent (all zero) up to TO: the
// end of the last sound before TO (FROM if none; TO if it still sounds).
#include "game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

namespace {

constexpr int32_t Rate = 22050;  // where the matching happens
constexpr double Threshold = 0.7;

// The clip's 8-bit samples and rate from its RIFF image.
bool ReadClip(std::span<const uint8_t> image, std::vector<double>& samples, int32_t& rate) {
  const uint8_t* bytes = image.data();
  const size_t size = image.size();
  auto u32 = [bytes](size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0) return false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t length = u32(at + 4);
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) rate = static_cast<int32_t>(u32(at + 12));
    if (std::memcmp(bytes + at, "data", 4) == 0) {
      for (uint32_t i = 0; i < length && at + 8 + i < size; ++i)
        samples.push_back(bytes[at + 8 + i] - 128.0);
      return rate > 0;
    }
    at += 8 + length + (length & 1);
  }
  return false;
}

// Linear interpolation to Rate, the first ms milliseconds.
std::vector<double> Resample(const std::vector<double>& in, int32_t inRate, int32_t ms) {
  std::vector<double> out;
  const int32_t count = Rate * ms / 1000;
  for (int32_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * inRate / Rate;
    const auto k = static_cast<size_t>(at);
    if (k + 1 >= in.size()) break;
    const double f = at - static_cast<double>(k);
    out.push_back(in[k] * (1 - f) + in[k + 1] * f);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: sound_probe OUTPUT ID [FROM TO]\n");
    return 2;
  }
  const bool peakMode = std::strcmp(argv[2], "peak") == 0;
  if ((peakMode || std::strcmp(argv[2], "quiet") == 0) && argc == 5) {
    std::ifstream raw(argv[1], std::ios::binary);
    const long long from = std::atoll(argv[3]), to = std::atoll(argv[4]);
    raw.seekg(from * 4);
    int peak = 0;
    long long quiet = from;
    int16_t frame[2];
    for (long long at = from; at < to && raw.read(reinterpret_cast<char*>(frame), sizeof frame); ++at) {
      const int size = std::max(std::abs(int{frame[0]}), std::abs(int{frame[1]}));
      peak = std::max(peak, size);
      if (size != 0) quiet = at + 1;
    }
    std::printf("%lld\n", peakMode ? static_cast<long long>(peak) : quiet);
    return 0;
  }
  std::vector<double> clip;
  int32_t clipRate = 0;
  if (!ReadClip(pebblon::SoundClipBytes(std::atoi(argv[2])), clip, clipRate)) {
    std::fprintf(stderr, "sound_probe: no clip %s\n", argv[2]);
    return 2;
  }
  std::vector<double> templ = Resample(clip, clipRate, 40);
  double mean = 0;
  for (double v : templ) mean += v;
  mean /= static_cast<double>(templ.size());
  double templEnergy = 0;
  for (double& v : templ) {
    v -= mean;
    templEnergy += v * v;
  }

  // The output: both channels and two frames averaged, 44.1 -> 22.05 kHz.
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<double> out;
  int16_t frames[4];
  while (in.read(reinterpret_cast<char*>(frames), sizeof frames))
    out.push_back((frames[0] + frames[1] + frames[2] + frames[3]) / 4.0);
  const int64_t from = argc == 5 ? std::atoll(argv[3]) / 2 : 0;
  const int64_t to = argc == 5 ? std::atoll(argv[4]) / 2 : static_cast<int64_t>(out.size());

  const auto n = static_cast<int64_t>(templ.size());
  auto match = [&](int64_t at) {
    double dot = 0, energy = 0, sum = 0;
    for (int64_t i = 0; i < n; ++i) sum += out[static_cast<size_t>(at + i)];
    const double m = sum / static_cast<double>(n);
    for (int64_t i = 0; i < n; ++i) {
      const double x = out[static_cast<size_t>(at + i)] - m;
      dot += x * templ[static_cast<size_t>(i)];
      energy += x * x;
    }
    return energy < 1.0 ? 0.0 : dot / std::sqrt(energy * templEnergy);
  };
  const int64_t last = std::min<int64_t>(to, static_cast<int64_t>(out.size()) - n);
  for (int64_t at = std::max<int64_t>(from, 0); at < last; ++at) {
    if (match(at) < Threshold) continue;
    // The best place within the next few samples is the start.
    int64_t best = at;
    double bestMatch = match(at);
    for (int64_t k = at + 1; k < std::min(at + 8, last); ++k)
      if (const double c = match(k); c > bestMatch) {
        best = k;
        bestMatch = c;
      }
    std::printf("%lld %.2f\n", static_cast<long long>(best * 2), bestMatch);
    at = best + n / 2;
  }
  return 0;
}
