// wave_mixer.cpp -- TWaveMix on SDL2_mixer.
#include "wave_mixer.h"

#include "sdl_init.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

namespace pebblon {

namespace {

// 44.1 kHz stereo 16-bit is what every output takes without fuss. 512
// samples per mix step is 11.6 ms: a sound started during a 40 ms frame is
// in the next mix step, so it lands within its frame; smaller steps only
// cost wake-ups on the audio thread.
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr int MixStepSamples = 512;

// The threads SDL started for the open output (its mixing thread). They are
// told apart as the threads born while it opened: SDL names none of them in
// its interface, and the mixer may not have run a step yet.
std::vector<pid_t> OutputThreads;

std::vector<pid_t> ProcessThreads() {
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
    threads.push_back(static_cast<pid_t>(std::strtol(entry.path().filename().c_str(), nullptr, 10)));
  std::sort(threads.begin(), threads.end());
  return threads;
}

bool OpenOutput() {
  if (!InitSdlSubsystem(SDL_INIT_AUDIO)) return false;
  const std::vector<pid_t> before = ProcessThreads();
  // No format changes allowed: SDL converts to the device itself, so the
  // mixer always runs at the format above.
  if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, MixStepSamples, nullptr, 0) !=
      0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const std::vector<pid_t> after = ProcessThreads();
  OutputThreads.clear();
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(OutputThreads));
  return true;
}

// Interrupts a wait of the mixing thread; does nothing else.
void WakeSignalHandler(int) {}
constexpr int WakeSignal = SIGURG;  // ignored by default: a late one is harmless
constexpr auto WakeEvery = std::chrono::milliseconds(5);

// SDL's close waits for its mixing thread, and that thread can sleep until
// the sound server next asks for samples: most of a second for a new stream
// on a PulseAudio server. Until the close returns, the thread's sleep is
// interrupted every few ms, so it sees the close and ends.
void CloseMixing() {
  const std::vector<pid_t> threads = std::move(OutputThreads);
  OutputThreads.clear();
  if (threads.empty()) {
    Mix_CloseAudio();
    return;
  }
  struct sigaction wake {};
  struct sigaction previous {};
  wake.sa_handler = WakeSignalHandler;
  sigemptyset(&wake.sa_mask);
  wake.sa_flags = 0;  // no SA_RESTART: the interrupted wait returns
  sigaction(WakeSignal, &wake, &previous);
  std::atomic<bool> closed{false};
  std::thread waker([&closed, &threads] {
    const pid_t process = getpid();
    while (!closed.load()) {
      for (const pid_t thread : threads) syscall(SYS_tgkill, process, thread, WakeSignal);
      std::this_thread::sleep_for(WakeEvery);
    }
  });
  Mix_CloseAudio();
  closed.store(true);
  waker.join();
  sigaction(WakeSignal, &previous, nullptr);
}

void CloseOutput() {
  CloseMixing();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An output the availability check opened and no mixer has taken yet.
// SDL's audio state is process-wide; this only mirrors it.
bool ProbedOutputHeld = false;

bool OutputOpen() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

}  // namespace

bool SoundOutputAvailable() {
  if (!ProbedOutputHeld) ProbedOutputHeld = OpenOutput();
  return ProbedOutputHeld;
}

void CloseProbedOutput() {
  if (!ProbedOutputHeld) return;
  ProbedOutputHeld = false;
  CloseOutput();
}

// SDL_mixer's master volume has 128 steps; 65535 maps to all of them.
void SetOutputVolume(uint16_t level) {
  if (!OutputOpen()) return;
  Mix_MasterVolume(static_cast<int>((uint32_t{level} * MIX_MAX_VOLUME + 32767) / 65535));
}

uint16_t OutputVolume() {
  if (!OutputOpen()) return 65535;
  const auto steps = static_cast<uint32_t>(Mix_MasterVolume(-1));
  return static_cast<uint16_t>((steps * 65535 + MIX_MAX_VOLUME / 2) / MIX_MAX_VOLUME);
}

std::unique_ptr<TWaveMix> TWaveMix::Create() {
  if (ProbedOutputHeld)
    ProbedOutputHeld = false;  // the mixer owns it from here
  else if (!OpenOutput())
    return nullptr;
  Mix_AllocateChannels(ChannelCount);
  Mix_HaltChannel(-1);
  TOutputFormat format;
  Uint16 sampleFormat = 0;
  int rate = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &sampleFormat, &channels);
  format.Rate = rate;
  format.Channels = channels;
  format.BufferSamples = MixStepSamples;
  return std::unique_ptr<TWaveMix>(new TWaveMix(format));
}

TWaveMix::~TWaveMix() {
  Mix_HaltChannel(-1);
  CloseOutput();
}

TWaveHandle TWaveMix::OpenWave(const void* image, size_t size) {
  if (image == nullptr || size == 0 || size > INT32_MAX) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(image, static_cast<int>(size));
  if (source == nullptr) return nullptr;
  return Mix_LoadWAV_RW(source, 1);  // frees source in every case
}

void TWaveMix::FreeWave(TWaveHandle wave) {
  if (wave != nullptr) Mix_FreeChunk(wave);
}

void TWaveMix::Play(int32_t channel, TWaveHandle wave) {
  if (!Active || wave == nullptr || channel < 0 || channel >= ChannelCount) return;
  // On a busy channel this stops the old clip and starts the new one from
  // its beginning; loops 0 plays it once.
  Mix_PlayChannel(channel, wave, 0);
}

void TWaveMix::SetActivated(bool active) {
  Active = active;
  // A paused channel still counts as playing and would resume later:
  // halting drops the clips, so nothing started in the background comes back.
  if (!active) Mix_HaltChannel(-1);
}

}  // namespace pebblon
