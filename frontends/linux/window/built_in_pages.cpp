// built_in_pages.cpp -- madvise over the built-in files' whole pages.
#include "built_in_pages.h"

#include "game_pictures.h"
#include "game_sounds.h"
#include "screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

namespace pebblon {

namespace {

using TRange = std::pair<uintptr_t, uintptr_t>;

// The read-only mappings of files: a page given back there is read again
// from the file. A written (copied) page would be lost instead: none of
// those is touched.
std::vector<TRange> ReadOnlyFileMappings() {
  std::vector<TRange> mappings;
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return mappings;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long begin = 0;
    unsigned long end = 0;
    char perms[5] = {};
    unsigned long inode = 0;
    if (std::sscanf(line, "%lx-%lx %4s %*s %*s %lu", &begin, &end, perms, &inode) == 4 && inode != 0 &&
        perms[1] == '-' && perms[3] == 'p')
      mappings.emplace_back(begin, end);
  }
  std::fclose(maps);
  return mappings;
}

}  // namespace

void GiveBackBuiltInFilePages() {
  std::vector<std::span<const uint8_t>> files{GamePictureFile("playfield"), GamePictureFile("icon")};
  for (int32_t strip = 0; strip < StripCount; ++strip)
    files.push_back(GamePictureFile(StripName(static_cast<TStrip>(strip))));
  for (int32_t id = 0; id < 5; ++id) files.push_back(SoundClipBytes(id));

  // The files lie side by side: neighbours merge into one range, so the
  // pages they share go too.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  std::vector<TRange> ranges;
  for (const std::span<const uint8_t> file : files)
    if (!file.empty()) {
      const auto begin = reinterpret_cast<uintptr_t>(file.data());
      ranges.emplace_back(begin, begin + file.size());
    }
  std::sort(ranges.begin(), ranges.end());
  std::vector<TRange> merged;
  for (const TRange& range : ranges) {
    if (!merged.empty() && range.first <= merged.back().second + page)
      merged.back().second = std::max(merged.back().second, range.second);
    else
      merged.push_back(range);
  }

  const std::vector<TRange> mappings = ReadOnlyFileMappings();
  for (const TRange& range : merged) {
    const uintptr_t begin = (range.first + page - 1) & ~(page - 1);  // whole pages only
    const uintptr_t end = range.second & ~(page - 1);
    const bool readOnly = std::any_of(mappings.begin(), mappings.end(), [&](const TRange& m) {
      return m.first <= begin && end <= m.second;
    });
    if (begin < end && readOnly) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  }
}

}  // namespace pebblon
