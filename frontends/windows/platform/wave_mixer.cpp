// wave_mixer.cpp -- TWaveMix: our mixer on one waveOut stream.
//
// Two threads meet here. The game's thread starts sounds and sets the
// volume, which only leaves requests. The feeder thread owns the stream: it
// opens it, mixes into whichever buffer the device has handed back and
// queues it again, sets the device volume, and at the close puts the volume
// back and closes the stream. The stream signals an event when a buffer is
// done (CALLBACK_EVENT), so no code of ours runs inside the system's
// callback, where waveOut calls are not allowed.
#include "wave_mixer.h"

#include "soft_mixer.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pebblon {

namespace {

using Clock = std::chrono::steady_clock;

// A stream that hands back no buffer for this long has gone (the sound
// server went away): it is closed and opened again.
constexpr auto StallLimit = std::chrono::milliseconds(2000);
constexpr auto RetryEvery = std::chrono::milliseconds(1000);
// How often the feeder looks at its requests while no buffer comes back.
constexpr DWORD IdleWaitMs = 50;
constexpr DWORD RetryWaitMs = 250;
// How long what is queued (ours and the system's own buffer) takes to play.
constexpr auto QueueTail = std::chrono::milliseconds(300);

// The wave mapper as a device number where the volume calls take a handle.
HWAVEOUT WaveMapper() { return reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(WAVE_MAPPER)); }

void Say(const char* text) {
  std::fprintf(stderr, "pebblon: %s\n", text);
  std::fflush(stderr);
}

}  // namespace

class TWaveMix::TOutput {
 public:
  TOutput()
      : Wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        Finished(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // The volume the player had before the game changed it. Wine answers
    // the wave mapper's volume calls with "invalid handle" (it keeps a
    // volume per stream only): then the stream's own volume is taken once
    // it is open, before the game's is set.
    DWORD volume = 0;
    if (waveOutGetVolume(WaveMapper(), &volume) == MMSYSERR_NOERROR) {
      Saved = volume;
      SavedKnown = true;
    }
    Level = static_cast<uint16_t>(Saved & 0xffff);
    AppliedLevel = Level;
  }
  ~TOutput() {
    if (Wake != nullptr) CloseHandle(Wake);
    if (Finished != nullptr) CloseHandle(Finished);
  }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  static void Begin(const std::shared_ptr<TOutput>& self) {
    if (self->Wake == nullptr || self->Finished == nullptr) {
      self->SetState(TOutputState::Failed);
      if (self->Finished != nullptr) SetEvent(self->Finished);
      return;
    }
    // The thread keeps the output alive: the close may stop waiting for it.
    std::thread([self] { self->Run(); }).detach();
  }

  void Stop() {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      StopWanted = true;
    }
    if (Wake != nullptr) SetEvent(Wake);
    if (Finished != nullptr) WaitForSingleObject(Finished, static_cast<DWORD>(ClosePatience.count()));
  }

  void SetVolume(uint16_t level) {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      Level = level;
      VolumeWanted = true;
    }
    SetEvent(Wake);
  }
  uint16_t Volume() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Level;
  }
  uint32_t ReportedVolume() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Reported;
  }
  uint32_t SavedVolume() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Saved;
  }

  TOutputState State() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Now;
  }
  TOutputState WaitWhileOpening(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> hold(Lock);
    Changed.wait_for(hold, limit, [this] { return Now != TOutputState::Opening; });
    return Now;
  }

  audio::TSoftMixer Mixer{WaveOutRate, WaveOutChannels};
  std::atomic<int64_t> Played{0};

 private:
  struct TBuffer {
    WAVEHDR Header{};
    std::vector<int16_t> Samples;
    bool Queued = false;
  };

  void SetState(TOutputState state) {
    {
      const std::lock_guard<std::mutex> hold(Lock);
      Now = state;
    }
    Changed.notify_all();
  }

  bool Stopping() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return StopWanted;
  }

  HWAVEOUT OpenStream() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WaveOutChannels;
    format.nSamplesPerSec = WaveOutRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(WaveOutChannels * sizeof(int16_t));
    format.nAvgBytesPerSec = WaveOutRate * format.nBlockAlign;
    HWAVEOUT stream = nullptr;
    if (waveOutOpen(&stream, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(Wake), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      return nullptr;
    }
    for (TBuffer& buffer : Buffers) {
      buffer.Samples.assign(static_cast<size_t>(WaveOutBufferFrames * WaveOutChannels), 0);
      buffer.Header = WAVEHDR{};
      buffer.Header.lpData = reinterpret_cast<LPSTR>(buffer.Samples.data());
      buffer.Header.dwBufferLength = static_cast<DWORD>(buffer.Samples.size() * sizeof(int16_t));
      buffer.Queued = false;
      if (waveOutPrepareHeader(stream, &buffer.Header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        CloseStream(stream);
        return nullptr;
      }
    }
    Next = 0;
    LastDone = Clock::now();
    return stream;
  }

  void CloseStream(HWAVEOUT stream) {
    waveOutReset(stream);  // hands every queued buffer back
    for (TBuffer& buffer : Buffers) {
      if (buffer.Header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(stream, &buffer.Header, sizeof(WAVEHDR));
      buffer.Queued = false;
    }
    waveOutClose(stream);
  }

  // Refills and queues every buffer the device has handed back, oldest
  // first. False when the stream has gone.
  bool Feed(HWAVEOUT stream) {
    // At most one round: a device that hands buffers back at once must not
    // keep the feeder mixing ahead of time.
    for (size_t round = 0; round < Buffers.size(); ++round) {
      TBuffer& buffer = Buffers[Next];
      if (buffer.Queued) {
        if ((buffer.Header.dwFlags & WHDR_DONE) == 0) break;
        Played.fetch_add(WaveOutBufferFrames);
        LastDone = Clock::now();
      }
      Mixer.Mix(buffer.Samples.data(), WaveOutBufferFrames);
      buffer.Header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      if (waveOutWrite(stream, &buffer.Header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
      buffer.Queued = true;
      Next = (Next + 1) % Buffers.size();
    }
    return Clock::now() - LastDone < StallLimit;
  }

  // The wave mapper's volume where the system keeps one, else the stream's.
  static bool SetDeviceVolume(HWAVEOUT stream, uint32_t volume) {
    if (waveOutSetVolume(WaveMapper(), volume) == MMSYSERR_NOERROR) return true;
    return stream != nullptr && waveOutSetVolume(stream, volume) == MMSYSERR_NOERROR;
  }

  // What the device says its volume is now (0 when it does not say).
  static uint32_t DeviceVolume(HWAVEOUT stream) {
    DWORD volume = 0;
    if (waveOutGetVolume(WaveMapper(), &volume) == MMSYSERR_NOERROR) return volume;
    if (stream != nullptr && waveOutGetVolume(stream, &volume) == MMSYSERR_NOERROR) return volume;
    return 0;
  }

  // Sets the volume last asked for; force: again (a new stream starts at
  // its own).
  void ApplyVolume(HWAVEOUT stream, bool force) {
    uint16_t level = 0;
    {
      const std::lock_guard<std::mutex> hold(Lock);
      if (!VolumeWanted && !(force && VolumeTouched)) return;
      level = Level;
      VolumeWanted = false;
    }
    // Deactivated (the close puts the player's volume back, which may be
    // louder): what was mixed before still sits in the device's queue, and
    // must not sound louder for it. A raise waits until that has played.
    if (!force && stream != nullptr && level > AppliedLevel && !Mixer.Active()) {
      const Clock::time_point now = Clock::now();
      if (!RaiseAt) RaiseAt = now + QueueTail;
      if (now < *RaiseAt) {
        const std::lock_guard<std::mutex> hold(Lock);
        VolumeWanted = true;
        return;
      }
    }
    RaiseAt.reset();
    if (SetDeviceVolume(stream, StereoVolume(level))) {
      AppliedLevel = level;
      const uint32_t now = DeviceVolume(stream);
      const std::lock_guard<std::mutex> hold(Lock);
      VolumeTouched = true;
      Reported = now;
    } else {
      const std::lock_guard<std::mutex> hold(Lock);
      VolumeWanted = true;  // once a stream is open
    }
  }

  void TakeStreamVolume(HWAVEOUT stream) {
    const std::lock_guard<std::mutex> hold(Lock);
    if (SavedKnown) return;
    DWORD volume = 0;
    if (waveOutGetVolume(stream, &volume) == MMSYSERR_NOERROR) Saved = volume;
    SavedKnown = true;
  }

  void RestoreVolume(HWAVEOUT stream) {
    bool touched = false;
    uint32_t saved = 0;
    {
      const std::lock_guard<std::mutex> hold(Lock);
      touched = VolumeTouched;
      saved = Saved;
    }
    if (touched && SetDeviceVolume(stream, saved)) {
      const uint32_t now = DeviceVolume(stream);
      const std::lock_guard<std::mutex> hold(Lock);
      Reported = now;
    }
  }

  void Run() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    HWAVEOUT stream = nullptr;
    bool everOpen = false;
    bool failed = false;
    Clock::time_point retryAt = Clock::now();
    while (!Stopping()) {
      if (stream == nullptr && !failed && Clock::now() >= retryAt) {
        stream = OpenStream();
        if (stream != nullptr) {
          TakeStreamVolume(stream);
          // Starts made while no stream played are dropped, so nothing
          // from before the open plays late.
          Mixer.Reset();
          everOpen = true;
          ApplyVolume(stream, true);
          SetState(TOutputState::Open);
        } else if (!everOpen) {
          // No usable device is a normal case: one line, and the game plays on.
          Say("no sound output could be opened; playing without sound");
          failed = true;
          SetState(TOutputState::Failed);
        } else {
          retryAt = Clock::now() + RetryEvery;
        }
      }
      ApplyVolume(stream, false);
      if (stream != nullptr && !Feed(stream)) {
        Say("the sound output was lost; sound comes back once it opens again");
        CloseStream(stream);
        stream = nullptr;
        SetState(TOutputState::Lost);
        retryAt = Clock::now() + RetryEvery;
      }
      // Without a stream only a request or the stop (or a retry) needs the
      // feeder: it does not poll a device that failed.
      WaitForSingleObject(Wake, stream != nullptr ? IdleWaitMs : failed ? INFINITE : RetryWaitMs);
    }
    // The queue is dropped first: nothing mixed at the game's volume plays
    // at the one put back.
    if (stream != nullptr) waveOutReset(stream);
    RestoreVolume(stream);
    if (stream != nullptr) CloseStream(stream);
    SetEvent(Finished);
  }

  HANDLE Wake;      // buffer done, a request, the stop
  HANDLE Finished;  // the feeder has put the volume back and closed the stream

  mutable std::mutex Lock;
  mutable std::condition_variable Changed;
  TOutputState Now = TOutputState::Opening;
  bool StopWanted = false;
  uint32_t Saved = 0xffffffffu;
  bool SavedKnown = false;
  uint16_t Level = 0xffff;
  bool VolumeWanted = false;   // a level waits to be set
  bool VolumeTouched = false;  // the device's volume was changed: the close puts it back
  uint32_t Reported = 0;       // what the device said after the last change

  // The feeder's own.
  uint16_t AppliedLevel = 0xffff;  // the level last set on the device
  std::optional<Clock::time_point> RaiseAt;  // when a held-back raise is set
  std::array<TBuffer, WaveOutBuffers> Buffers{};
  size_t Next = 0;
  Clock::time_point LastDone{};
};

bool SoundOutputAvailable() { return waveOutGetNumDevs() > 0; }

TMixerFactory WaveMixFactory(bool soundAvailable) {
  if (!soundAvailable) return {};
  return []() -> std::unique_ptr<IMixer> { return TWaveMix::Create(); };
}

TWaveMix::TWaveMix() : Output(std::make_shared<TOutput>()) {}

std::unique_ptr<TWaveMix> TWaveMix::Create() {
  std::unique_ptr<TWaveMix> mix(new TWaveMix());
  TOutput::Begin(mix->Output);
  return mix;
}

TWaveMix::~TWaveMix() { Output->Stop(); }

TWaveHandle TWaveMix::OpenWave(const void* image, size_t size, int32_t seamSamples) {
  return Output->Mixer.OpenClip(image, size, seamSamples);
}

void TWaveMix::FreeWave(TWaveHandle wave) {
  if (wave != NoWave) Output->Mixer.FreeClip(wave);
}

void TWaveMix::Play(int32_t channel, TWaveHandle wave) {
  if (wave == NoWave || Output->State() != TOutputState::Open) return;
  Output->Mixer.Play(channel, wave);
}

void TWaveMix::SetActivated(bool active) { Output->Mixer.SetActive(active); }
bool TWaveMix::Activated() const { return Output->Mixer.Active(); }
TOutputState TWaveMix::State() const { return Output->State(); }
void TWaveMix::SetVolume(uint16_t level) { Output->SetVolume(level); }
uint16_t TWaveMix::Volume() const { return Output->Volume(); }
uint32_t TWaveMix::SavedWaveVolume() const { return Output->SavedVolume(); }

TOutputState TWaveMix::WaitWhileOpening(std::chrono::milliseconds limit) const {
  return Output->WaitWhileOpening(limit);
}

int64_t TWaveMix::FramesPlayed() const { return Output->Played.load(); }

uint32_t TWaveMix::DeviceWaveVolume() const { return Output->ReportedVolume(); }

}  // namespace pebblon
