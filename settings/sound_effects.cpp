// sound_effects.cpp -- the output volume (the mixer comes with the sound effects).
#include "sound_effects.h"

namespace pebblon {

namespace {
int32_t LastVolume = -1;
}  // namespace

// Until the mixer exists there is no output to set: only keep the volume, so
// that the mixer can take it up when it opens.
void ApplyVolume(int32_t soundVolume) { LastVolume = soundVolume; }

int32_t AppliedVolume() { return LastVolume; }

}  // namespace pebblon
