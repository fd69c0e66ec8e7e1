// main.cpp -- make-sounds: writes the game's five sound clips (run by hand, see README.md)
#include "levels.h"
#include "synth.h"
#include "wave_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace pebblon::sounds;

namespace {

// One row ties a generator to the sizes its output must have. main compares Samples with the
// finished signal before encoding it, and hands ImageSize to WaveImage, which stretches the last
// text to reach it. For the crash, 23346 bytes less 23276 for headers and samples leave exactly 70
// for the three texts.
struct TTarget {
  TClip (*Make)();
  size_t Samples;
  size_t ImageSize;
};

// The game expects these exact rates, lengths and file sizes.
const TTarget Targets[] = {
    {MakeCrash, 23220, 23346}, {MakeHyperspace, 10461, 10588}, {MakePhaser, 2230, 2356},
    {MakeThrust, 5878, 6004},  {MakeBonus, 8005, 8242},
};

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test matters: buffered bytes may reach the disk only now, and a failure
  // then still sets the stream's error state.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make-sounds: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sounds ASSETS-FOLDER   (writes ASSETS-FOLDER/sounds/*.wav)\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
  std::error_code error;
  // The overload with an error code reports failure without throwing, and a folder that already
  // exists is not an error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make-sounds: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  std::vector<TRatedSignal> written;
  for (const TTarget& target : Targets) {
    const TClip clip = target.Make();
    // A wrong length stops the run before this clip is encoded, but files written in earlier
    // rounds stay on disk.
    if (clip.Signal.size() != target.Samples) {
      std::fprintf(stderr, "make-sounds: %s has %zu samples, expected %zu\n", clip.File.c_str(),
                   clip.Signal.size(), target.Samples);
      return 1;
    }
    const std::vector<uint8_t> samples = Unsigned8(clip.Signal);
    const std::vector<uint8_t> image =
        WaveImage(clip.Rate, samples,
                  {{"INAM", clip.Title}, {"ISFT", "make-sounds"}, {"ICMT", clip.Comment}}, target.ImageSize);
    if (image.empty()) {
      std::fprintf(stderr, "make-sounds: the texts of %s do not fit into %zu bytes\n", clip.File.c_str(),
                   target.ImageSize);
      return 1;
    }
    if (!Write(folder / (clip.File + ".wav"), image)) return 1;
    // Dereferencing both iterators needs at least one sample; the length check above guarantees
    // it, as no target has zero Samples.
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // Silence is 128, so a mean close to 128 in the report shows that little DC is left.
    double sum = 0.0;
    for (uint8_t s : samples) sum += s;
    // Measured as the mixer will read the file.
    written.push_back({FromUnsigned8(samples), clip.Rate});
    const TLevels levels = MeasureLevels(written.back().Signal, clip.Rate);
    std::printf(
        "%-10s %5d Hz %6zu samples %6zu bytes  range %3d..%3d  mean %.2f  first %d last %d  "
        "peak %.2f  loudest 100 ms %.1f dB(A)\n",
        clip.File.c_str(), clip.Rate, samples.size(), image.size(), *low, *high, sum / samples.size(),
        samples.front(), samples.back(), levels.Peak, levels.LoudestDb);
  }
  // 44100 is a whole multiple of both clip rates, twice 22050 and four times 11025, so the
  // original samples stay on the mixing grid.
  std::printf("all five at once: peak %.2f\n", MeasureLevels(MixedAtOnce(written, 44100), 44100).Peak);
  return 0;
}
