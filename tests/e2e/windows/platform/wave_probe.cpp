// wave_probe.cpp -- plays the crash clip once through TWaveMix, as the game
// would: the mixer from the factory when a device is reported, activated,
// the clip opened and played, then a wait for it to sound out. Says what it
// did on standard output: "no sound device", "not open <state>" or "played".
// With the argument "reopen" it plays nothing, but follows the stream as
// the sound server goes away and comes back: "open", "lost", "open again".
#include "game_sounds.h"
#include "host.h"
#include "wave_mixer.h"

#include <chrono>
#include <utility>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Waits (up to a minute: only a hang runs into it) for the mixer's state.
bool AwaitState(const pebblon::TWaveMix& mixer, pebblon::TOutputState wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (mixer.State() != wanted) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int FollowReopen(const pebblon::TWaveMix& mixer) {
  for (const auto& [state, said] : {std::pair{pebblon::TOutputState::Open, "open"},
                                    std::pair{pebblon::TOutputState::Lost, "lost"},
                                    std::pair{pebblon::TOutputState::Open, "open again"}}) {
    if (!AwaitState(mixer, state)) {
      std::printf("no \"%s\": state %d\n", said, static_cast<int>(mixer.State()));
      return 7;
    }
    std::puts(said);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  const pebblon::TMixerFactory factory = pebblon::WaveMixFactory(pebblon::SoundOutputAvailable());
  if (!factory) {
    std::puts("no sound device");
    return 0;
  }
  const std::unique_ptr<pebblon::TWaveMix> mixer = pebblon::TWaveMix::Create();
  if (argc > 1 && std::strcmp(argv[1], "reopen") == 0) return FollowReopen(*mixer);
  const pebblon::TOutputState state = mixer->WaitWhileOpening(20s);
  if (state != pebblon::TOutputState::Open) {
    std::printf("not open %d\n", static_cast<int>(state));
    return 3;
  }
  const std::span<const uint8_t> clip = pebblon::SoundClipBytes(pebblon::seCrash);
  const pebblon::TWaveHandle wave = mixer->OpenWave(clip.data(), clip.size(), 0);
  if (wave == pebblon::NoWave) return 4;
  // The device is counted on its own clock (frames it took), not ours: on a
  // busy machine Wine and the server may run late, and a clip cut off by the
  // close would not be heard whole.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  const auto playedAtLeast = [&](int64_t frames) {
    while (mixer->FramesPlayed() < frames) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  };
  // Half a second of the stream first: the server has it running by then.
  if (!playedAtLeast(pebblon::WaveOutRate / 2)) {
    std::puts("the stream does not play");
    return 5;
  }
  mixer->SetActivated(true);
  const int64_t start = mixer->FramesPlayed();
  mixer->Play(pebblon::seCrash, wave);
  // The clip lasts 1.05 s; then a second for what the system still holds.
  if (!playedAtLeast(start + 2 * pebblon::WaveOutRate + pebblon::WaveOutRate / 10)) {
    std::puts("the stream stopped playing");
    return 6;
  }
  std::puts("played");
  return 0;
}
