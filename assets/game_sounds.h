// game_sounds.h -- the five sound clips, built into the program.
#pragma once
#include <QByteArray>
#include <cstdint>
namespace pebblon {
// The complete RIFF WAVE image of effect id (0 crash, 1 hyperspace, 2 phaser
// shot, 3 thrust, 4 bonus: the engine's TSoundEffectId order); empty for any other id.
QByteArray SoundClipImage(int32_t id);
}  // namespace pebblon
