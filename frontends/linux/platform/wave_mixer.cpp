// wave_mixer.cpp -- TWaveMix: our mixer on an SDL audio device.
//
// Three threads meet here. The game's thread starts sounds, which only
// leave requests in the mixer. A supervisor thread owns the SDL device: it
// has it opened, closes it, and opens it again after a loss. The opening
// itself runs on a short-lived thread of its own, since SDL's PulseAudio
// set-up can wait half a minute for a server that does not answer; when
// nobody wants the result any more, that thread closes what it opened by
// itself.
//
// While nothing sounds, SDL's audio thread sleeps in our callback (see
// TOutputRest) rather than mixing silence 86 times a second; SDL's own
// pause would not do: a paused device's thread goes on writing silence at
// the same pace. The next start wakes it, and the sound goes out in the
// step it wakes for. A loss is reported, never polled for: the callback
// finds it (SDL goes on calling it for a lost device), and while the thread
// rests, a connection to the sound server notices the server's end.
#include "wave_mixer.h"

#include "output_rest.h"
#include "sdl_init.h"
#include "soft_mixer.h"
#include "sound_server_watch.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pebblon {

namespace {

using Clock = std::chrono::steady_clock;

// 44.1 kHz stereo 16-bit is what every output takes without fuss; SDL
// converts to the device, so the mixer always runs at this format. 512
// samples per mix step is 11.6 ms: a sound started during a 40 ms frame is
// in the next mix step, so it lands within its frame.
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr int MixStepSamples = 512;

// How long to wait between attempts to open a lost output again.
constexpr auto RetryEvery = std::chrono::milliseconds(1000);

void Say(const char* text) {
  std::fprintf(stderr, "pebblon: %s\n", text);
  std::fflush(stderr);
}

// ---- Closing a device without waiting for the sound server.

// SDL's playback threads: it names them "SDLAudioP<device>".
std::vector<pid_t> SdlPlaybackThreads() {
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0)
      threads.push_back(static_cast<pid_t>(std::strtol(entry.path().filename().c_str(), nullptr, 10)));
  }
  return threads;
}

// Interrupts a wait of the mixing thread; does nothing else.
void WakeSignalHandler(int) {}
constexpr int WakeSignal = SIGURG;  // ignored by default: a late one is harmless
constexpr auto WakeEvery = std::chrono::milliseconds(5);

// SDL's close waits for its mixing thread, and that thread can sleep until
// the sound server next asks for samples: most of a second for a new stream
// on a PulseAudio server. Until the close returns, the thread's sleep is
// interrupted every few ms, so it sees the close and ends. Then the audio
// subsystem goes too, so that a later open starts from scratch.
void CloseDevice(SDL_AudioDeviceID device) {
  const std::vector<pid_t> threads = SdlPlaybackThreads();
  if (threads.empty()) {
    SDL_CloseAudioDevice(device);
  } else {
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
    SDL_CloseAudioDevice(device);
    closed.store(true);
    waker.join();
    sigaction(WakeSignal, &previous, nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL keeps per-thread data (its error text) that only its own threads give
// back when they end; ours give it back themselves.
struct TSdlThreadData {
  TSdlThreadData() = default;
  TSdlThreadData(const TSdlThreadData&) = delete;
  TSdlThreadData& operator=(const TSdlThreadData&) = delete;
  ~TSdlThreadData() { SDL_TLSCleanup(); }
};

}  // namespace

// ---- The output: the device and the threads that look after it.

class TWaveMix::TOutput {
 public:
  TOutput() = default;
  ~TOutput() { Stop(); }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  // Starts the supervisor; `self` is this output (the opening thread keeps
  // it alive for as long as it runs).
  void Begin(const std::shared_ptr<TOutput>& self) {
    Supervisor = std::thread([this, weak = std::weak_ptr<TOutput>(self)] { Supervise(weak); });
  }

  // Closes the device and ends the supervisor; never waits for an open
  // still under way.
  void Stop() {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      StopWanted = true;
    }
    Changed.notify_all();
    if (Supervisor.joinable()) Supervisor.join();
  }

  TOutputState State() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Now;
  }

  TOutputState WaitWhileOpening(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> hold(Lock);
    Changed.wait_for(hold, limit, [this] {
      return Now != TOutputState::Opening && Now != TOutputState::NotAnswering;
    });
    return Now;
  }

  audio::TSoftMixer& SoftMixer() { return Mixer; }
  std::atomic<TMixObserver> Observer{nullptr};

  // A sound was started: a resting output wakes for it.
  void Started() { Rest.Started(); }
  bool Resting() const { return Rest.Resting(); }

 private:
  static void MixCallback(void* userdata, Uint8* stream, int length) {
    auto* output = static_cast<TOutput*>(userdata);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int32_t frames = length / static_cast<int>(sizeof(int16_t) * OutputChannels);
    // A lost device is still called at the pace of one: said once.
    const SDL_AudioDeviceID device = output->Playing.load();
    if (device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
      output->Playing.store(0);
      output->DeviceGone(device);
    }
    const bool mayRest = output->MayRest.load();
    const uint64_t ticket = mayRest ? output->Rest.AwaitSound() : 0;
    output->Mixer.Mix(samples, frames);
    if (mayRest) output->Rest.Mixed(ticket, output->Mixer.Silent());
    if (const TMixObserver observer = output->Observer.load()) observer(samples, frames);
  }

  void DeviceGone(SDL_AudioDeviceID device) {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      GoneDevice = device;
    }
    Changed.notify_all();
  }

  // One attempt to open the device, on a thread of its own. It holds the
  // output alive: if nobody waits for it any more (the game closed
  // meanwhile), it closes what it opened itself.
  static void OpenAttempt(std::shared_ptr<TOutput> self) {
    const TSdlThreadData threadData;
    SDL_AudioDeviceID device = 0;
    if (InitSdlSubsystem(SDL_INIT_AUDIO)) {
      // Nobody reads these, and they would pile up in SDL's event queue.
      SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
      SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
      SDL_AudioSpec wanted{};
      wanted.freq = OutputRate;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = OutputChannels;
      wanted.samples = MixStepSamples;
      wanted.callback = MixCallback;
      wanted.userdata = self.get();
      // No changes allowed: SDL converts to the device itself. It opens
      // paused; the supervisor starts it.
      device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
      if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_lock<std::mutex> hold(self->Lock);
    if (self->Abandoned) {
      hold.unlock();
      if (device != 0) CloseDevice(device);
      return;
    }
    self->Opened = device;
    self->AttemptDone = true;
    hold.unlock();
    self->Changed.notify_all();
  }

  void SetState(TOutputState state) {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      Now = state;
    }
    Changed.notify_all();
  }

  // Waits for the attempt under way; 0 when it failed or a stop came first
  // (then *stopped is set).
  SDL_AudioDeviceID AwaitAttempt(bool firstOpen, bool* stopped) {
    std::unique_lock<std::mutex> hold(Lock);
    const auto settled = [this] { return AttemptDone || StopWanted; };
    if (!Changed.wait_for(hold, OpenPatience, settled)) {
      if (firstOpen) {
        Now = TOutputState::NotAnswering;
        Changed.notify_all();
        Say("the sound output does not answer; the game plays without sound until it does");
      }
      Changed.wait(hold, settled);
    }
    *stopped = StopWanted;
    if (!AttemptDone) {
      Abandoned = true;  // the attempt closes what it opens
      return 0;
    }
    AttemptDone = false;
    return Opened;
  }

  // Plays until the device is lost (true) or a stop is wanted (false).
  // Sleeps meanwhile: a loss is reported (DeviceGone).
  bool Run(SDL_AudioDeviceID device) {
    {
      // SDL gives a device opened again the number of the one it replaces.
      const std::lock_guard<std::mutex> hold(Lock);
      GoneDevice = 0;
    }
    // The disk driver writes a file at the pace of a sound card; what reads
    // it (the tests) counts time by its length, so its silences are written
    // out and it never rests.
    const char* driver = SDL_GetCurrentAudioDriver();
    MayRest.store(driver == nullptr || std::strcmp(driver, "disk") != 0);
    std::unique_ptr<TSoundServerWatch> server;
    if (driver != nullptr && std::strcmp(driver, "pulseaudio") == 0)
      server = TSoundServerWatch::Begin([this, device] { DeviceGone(device); });
    // Starts made while no output played are dropped here, so nothing
    // from before the open plays late.
    Mixer.Reset();
    Rest.Rearm();
    Playing.store(device);
    SDL_PauseAudioDevice(device, 0);
    SetState(TOutputState::Open);
    bool lost = false;
    {
      std::unique_lock<std::mutex> hold(Lock);
      Changed.wait(hold, [this, device] { return StopWanted || GoneDevice == device; });
      lost = !StopWanted;
    }
    // The watch's thread may be about to report: it is stopped unlocked.
    server.reset();
    Playing.store(0);
    // SDL's close waits for its thread, which must not be resting.
    Rest.Release();
    return lost;
  }

  void Supervise(const std::weak_ptr<TOutput>& weak) {
    const TSdlThreadData threadData;
    bool everOpen = false;
    for (;;) {
      {
        // Only the attempt holds the output: the owner stops this thread
        // before it lets go, and must be the one to end it.
        std::shared_ptr<TOutput> self = weak.lock();
        if (self == nullptr) return;
        std::thread(OpenAttempt, std::move(self)).detach();
      }
      bool stopped = false;
      const SDL_AudioDeviceID device = AwaitAttempt(!everOpen, &stopped);
      if (stopped) {
        if (device != 0) CloseDevice(device);
        return;
      }
      if (device == 0) {
        if (!everOpen) {
          // No sound card is a normal case: this one line, and the game plays on.
          Say("no sound output could be opened; playing without sound");
          SetState(TOutputState::Failed);
          return;
        }
        std::unique_lock<std::mutex> hold(Lock);
        if (Changed.wait_for(hold, RetryEvery, [this] { return StopWanted; })) return;
        continue;
      }
      if (!everOpen) {
        // A lost output is looked for again on the same driver: falling back
        // to another (ALSA beside a restarting PulseAudio server) could hold
        // the device the server needs.
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver != nullptr && SDL_GetHint(SDL_HINT_AUDIODRIVER) == nullptr)
          SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
      }
      everOpen = true;
      const bool lost = Run(device);
      if (lost) SetState(TOutputState::Lost);
      CloseDevice(device);
      if (!lost) return;
      Say("the sound output was lost; sound comes back once it opens again");
    }
  }

  audio::TSoftMixer Mixer{OutputRate, OutputChannels};
  TOutputRest Rest;
  std::atomic<bool> MayRest{false};
  std::atomic<SDL_AudioDeviceID> Playing{0};  // the device the callback serves
  std::thread Supervisor;

  mutable std::mutex Lock;
  mutable std::condition_variable Changed;
  TOutputState Now = TOutputState::Opening;
  bool StopWanted = false;
  bool Abandoned = false;
  bool AttemptDone = false;
  SDL_AudioDeviceID Opened = 0;
  SDL_AudioDeviceID GoneDevice = 0;  // the last device reported lost
};

namespace {

// An output begun by SoundOutputAvailable that no mixer has taken yet.
std::shared_ptr<TWaveMix::TOutput> Probed;

std::shared_ptr<TWaveMix::TOutput> BeginOutput() {
  auto output = std::make_shared<TWaveMix::TOutput>();
  output->Begin(output);
  return output;
}

}  // namespace

bool SoundOutputAvailable() {
  if (Probed == nullptr) Probed = BeginOutput();
  return Probed->State() != TOutputState::Failed;
}

void CloseProbedOutput() {
  if (Probed == nullptr) return;
  Probed->Stop();
  Probed.reset();
}

TMixerFactory WaveMixFactory(bool soundAvailable) {
  if (!soundAvailable) return {};
  return []() -> std::unique_ptr<IMixer> { return TWaveMix::Create(); };
}

// ---- The mixer.

std::unique_ptr<TWaveMix> TWaveMix::Create() {
  std::shared_ptr<TOutput> output = Probed != nullptr ? std::move(Probed) : BeginOutput();
  Probed.reset();
  return std::unique_ptr<TWaveMix>(new TWaveMix(std::move(output)));
}

TWaveMix::TWaveMix(std::shared_ptr<TOutput> output) : Output(std::move(output)) {}

TWaveMix::~TWaveMix() {
  Output->SoftMixer().SetActive(false);
  Output->Stop();
}

TWaveHandle TWaveMix::OpenWave(const void* image, size_t size, int32_t seamSamples) {
  return Output->SoftMixer().OpenClip(image, size, seamSamples);
}

void TWaveMix::FreeWave(TWaveHandle wave) {
  if (wave != NoWave) Output->SoftMixer().FreeClip(wave);
}

void TWaveMix::Play(int32_t channel, TWaveHandle wave) {
  if (Output->SoftMixer().Play(channel, wave)) Output->Started();
}

void TWaveMix::SetActivated(bool active) { Output->SoftMixer().SetActive(active); }

bool TWaveMix::Activated() const { return Output->SoftMixer().Active(); }

TOutputState TWaveMix::State() const { return Output->State(); }

void TWaveMix::SetVolume(uint16_t level) { Output->SoftMixer().SetVolume(level); }

uint16_t TWaveMix::Volume() const { return Output->SoftMixer().Volume(); }

TOutputState TWaveMix::WaitWhileOpening(std::chrono::milliseconds limit) const {
  return Output->WaitWhileOpening(limit);
}

TOutputFormat TWaveMix::Format() const { return {OutputRate, OutputChannels, MixStepSamples}; }

int32_t TWaveMix::MixLatencyFrames() const { return Output->SoftMixer().Latency(); }

void TWaveMix::SetMixObserver(TMixObserver observer) { Output->Observer.store(observer); }

bool TWaveMix::Resting() const { return Output->Resting(); }

}  // namespace pebblon
