// game_sounds.cpp -- the five sound clips, built into the program.
#include "game_sounds.h"

#include <QFile>
#include <QString>

#include <iterator>

// Resources of a static library must be registered by name, and only from
// the global namespace.
static void InitSoundResources() { Q_INIT_RESOURCE(pebblon_sounds); }

namespace pebblon {

namespace {

constexpr const char* ClipFiles[] = {"crash", "hyperspace", "phaser", "thrust", "bonus"};
constexpr int32_t ClipCount = static_cast<int32_t>(std::size(ClipFiles));

}  // namespace

QByteArray SoundClipImage(int32_t id) {
  if (id < 0 || id >= ClipCount) return {};
  static const bool registered = (InitSoundResources(), true);
  (void)registered;
  QFile file(QStringLiteral(":/pebblon/sounds/%1.wav").arg(QLatin1String(ClipFiles[id])));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace pebblon
