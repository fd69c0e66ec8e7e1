// late_mixer.h -- TLateMixer: the program's mixer, made once the window is up.
#pragma once

#include "mixer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pebblon {

// Stands in for the sound output's mixer from the main window's creation
// until Start, so that opening the output and converting the clips wait
// until the player has the first frame. Meanwhile it keeps what the sound
// rules give it (the clips, the volume, the activation) and answers as a
// new mixer whose output is still opening does: starts are dropped, the
// volume starts at full. Start makes the real mixer and hands all of it
// over; from then on every call goes to it.
class TLateMixer final : public IMixer {
 public:
  // makeReal: the real mixer's factory, called once, by Start.
  explicit TLateMixer(TMixerFactory makeReal);
  ~TLateMixer() override;
  TLateMixer(const TLateMixer&) = delete;
  TLateMixer& operator=(const TLateMixer&) = delete;

  // Makes the real mixer and gives it the clips still open (in the order
  // they were opened), the volume and the activation. Once; later calls do
  // nothing.
  void Start();
  bool Started() const { return Real != nullptr; }

  TWaveHandle OpenWave(const void* image, size_t size, int32_t seamSamples) override;
  void FreeWave(TWaveHandle wave) override;
  void Play(int32_t channel, TWaveHandle wave) override;
  void SetActivated(bool active) override;
  bool Activated() const override;
  TOutputState State() const override;
  void SetVolume(uint16_t level) override;
  uint16_t Volume() const override;

 private:
  // A clip by its handle here (the index): its image until Start, then the
  // real mixer's handle.
  struct TClip {
    std::vector<uint8_t> Image;
    int32_t SeamSamples = 0;
    TWaveHandle Real = NoWave;
    bool Open = true;
  };
  TClip* Clip(TWaveHandle wave);

  TMixerFactory MakeReal;
  std::unique_ptr<IMixer> Real;
  std::vector<TClip> Clips;
  bool Active = false;
  uint16_t Level = 65535;
};

}  // namespace pebblon
