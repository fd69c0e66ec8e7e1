// main.cpp -- pebblon-trace: the real engine on a virtual clock, as JSON Lines.
//
// pebblon-trace --players 1|2 --seed N [--script FILE] [--max-ms N]
// Exit code 0 after the game; 2 for bad options or a bad script (nothing runs).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "trace_run.h"
#include "trace_script.h"

namespace {

constexpr const char* Usage =
    "usage: pebblon-trace --players 1|2 --seed N [--script FILE] [--max-ms N]\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "pebblon-trace: %s\n", message.c_str());
  return 2;
}

// The whole file, or the reason it cannot be read. A folder opens like a
// file but fails at the first read, which an input stream takes for an empty
// file; stdio keeps the error.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) error = std::strerror(readError);
  return !failed;
}

template <typename T>
bool ParseWhole(std::string_view s, T& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
  pebblon::TTraceOptions options;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (i + 1 >= argc) return Fail("missing value after " + std::string(arg) + "\n" + Usage);
    const std::string_view value = argv[++i];
    if (arg == "--players") {
      if (!ParseWhole(value, options.Players) || options.Players < 1 || options.Players > 2) {
        return Fail("--players must be 1 or 2, not '" + std::string(value) + "'");
      }
    } else if (arg == "--seed") {
      if (!ParseWhole(value, options.Seed)) {
        return Fail("malformed --seed '" + std::string(value) + "'");
      }
    } else if (arg == "--max-ms") {
      if (!ParseWhole(value, options.MaxMs)) {
        return Fail("malformed --max-ms '" + std::string(value) + "'");
      }
    } else if (arg == "--script") {
      scriptPath = value;
    } else {
      return Fail("unknown option '" + std::string(arg) + "'\n" + Usage);
    }
  }

  std::vector<pebblon::TScriptCommand> script;
  if (!scriptPath.empty()) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(scriptPath, text, error))
      return Fail("cannot read script '" + scriptPath + "': " + error);
    if (!pebblon::ParseScript(text, script, error)) return Fail(scriptPath + ": " + error);
  }

  const pebblon::TTraceResult result = pebblon::RunTrace(options, script, stdout);
  if (result.LimitReached) {
    std::fprintf(stderr, "pebblon-trace: virtual time limit of %u ms reached; window closed\n",
                 options.MaxMs);
  }
  return 0;
}
