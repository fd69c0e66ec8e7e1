// wave_probe.cpp -- plays the crash clip once through TWaveMix, as the game
// would: the mixer from the factory when a device is reported, activated,
// the clip opened and played, then a wait for it to sound out. Says what it
// did on standard output: "no sound device", "not open <state>" or "played".
#include "game_sounds.h"
#include "host.h"
#include "wave_mixer.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
  using namespace std::chrono_literals;
  const pebblon::TMixerFactory factory = pebblon::WaveMixFactory(pebblon::SoundOutputAvailable());
  if (!factory) {
    std::puts("no sound device");
    return 0;
  }
  const std::unique_ptr<pebblon::TWaveMix> mixer = pebblon::TWaveMix::Create();
  const pebblon::TOutputState state = mixer->WaitWhileOpening(20s);
  if (state != pebblon::TOutputState::Open) {
    std::printf("not open %d\n", static_cast<int>(state));
    return 3;
  }
  const std::span<const uint8_t> clip = pebblon::SoundClipBytes(pebblon::seCrash);
  const pebblon::TWaveHandle wave = mixer->OpenWave(clip.data(), clip.size(), 0);
  if (wave == pebblon::NoWave) return 4;
  mixer->SetActivated(true);
  mixer->Play(pebblon::seCrash, wave);
  std::this_thread::sleep_for(1500ms);  // the clip lasts 1.05 s
  std::puts("played");
  return 0;
}
