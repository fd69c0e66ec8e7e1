// trace_script.cpp -- parsing and checking a trace script before anything runs.
#include "trace_script.h"

#include <array>
#include <charconv>
#include <sstream>
#include <string_view>

namespace pebblon {

namespace {

// Turns a script's text into a list of commands, or into a message about its first bad line.
// ParseScript cuts the text into lines, strips comments and checks the order of times; ParseLine
// splits a line into tokens and fills one command, with ParseNumber checking each number's range
// before it is stored. Tokens are views into the line being read, so text that must outlive it is
// copied into the command.
struct TSettingInfo {
  const char* Name;
  int64_t Min;
  // Both bounds are themselves allowed. A Max of 1 also marks an on/off setting, for which
  // ParseLine takes true and false.
  int64_t Max;
};

// ApplySetting compares with exactly these spellings, so a new entry needs a branch there as well
// as a larger array size here.
constexpr std::array<TSettingInfo, 12> Settings = {{
    {"FireKey", 0, 65535},
    {"ThrustKey", 0, 65535},
    {"LeftKey", 0, 65535},
    {"RightKey", 0, 65535},
    {"HyperSpaceKey", 0, 65535},
    {"Joystick1", INT32_MIN, INT32_MAX},
    {"Joystick2", INT32_MIN, INT32_MAX},
    {"PhaserSounds", 0, 1},
    {"CrashSounds", 0, 1},
    {"ThrustSounds", 0, 1},
    {"HyperSpaceSounds", 0, 1},
    {"BonusSounds", 0, 1},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, whatever the locale: 'F' is 70 and becomes 102, 'f'.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A whole token as a number within [min, max]; nothing else accepted.
template <typename T>
bool ParseNumber(std::string_view token, T min, T max, T& value) {
  if (token.empty()) return false;
  T v{};
  // from_chars skips no blanks and takes no plus sign, nor a minus for unsigned types. Overflow
  // shows in ec, and trailing characters, as in "12ms", leave end short of the token's end.
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || end != token.data() + token.size() || v < min || v > max) return false;
  // Written only on success, so a refused token leaves the caller's value as it was.
  value = v;
  return true;
}

// Runs of spaces and tabs count as one separator, and blanks at either end give no empty token.
// The results point into s and are valid only as long as its text is.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) tokens.push_back(s.substr(start, i - start));
  }
  return tokens;
}

// Adds the codes to keys, which "-" leaves as it came. For "17,38" the first item runs from 0 to
// the comma at 2, and the second from 3 to the end.
bool ParseKeys(std::string_view list, std::vector<uint16_t>& keys) {
  if (list == "-") return true;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    const std::string_view item =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    uint16_t code = 0;
    // An empty item, as after the comma in "17,", fails here too. Codes already added stay in
    // keys, but the caller drops the whole command.
    if (!ParseNumber<uint16_t>(item, 0, 65535, code)) return false;
    keys.push_back(code);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// Parses one non-empty line; returns an error text or "" when it is good.
std::string ParseLine(std::string_view line, TScriptCommand& c) {
  // ParseScript skips blank lines, so there is at least one token and tok[0] exists.
  const std::vector<std::string_view> tok = Split(line);
  if (!ParseNumber<uint32_t>(tok[0], 0, UINT32_MAX, c.T)) {
    return "malformed time '" + std::string(tok[0]) + "'";
  }
  if (tok.size() < 2) return "missing command";
  const std::string_view cmd = tok[1];
  // Counts what follows the time and the command, so the first argument is tok[2]: "5 keys 17" has
  // one.
  const size_t args = tok.size() - 2;
  const auto noArgs = [&](TScriptCommand::TKind kind) -> std::string {
    c.Kind = kind;
    return args == 0 ? "" : "'" + std::string(cmd) + "' takes no arguments";
  };
  if (cmd == "keys") {
    c.Kind = TScriptCommand::Keys;
    if (args != 1) return "'keys' needs one list of key codes or '-'";
    if (!ParseKeys(tok[2], c.KeyCodes)) return "malformed key list '" + std::string(tok[2]) + "'";
    return "";
  }
  if (cmd == "joy") {
    c.Kind = TScriptCommand::Joy;
    if (args < 2) return "'joy' needs a device and a reading or 'none'";
    if (!ParseNumber<int32_t>(tok[2], 0, 1, c.Device)) {
      return "malformed joystick device '" + std::string(tok[2]) + "' (0 or 1)";
    }
    // Tested before the count of four, so "joy 0 none" passes while "joy 0 5" goes on to the error
    // below.
    if (args == 2 && tok[3] == "none") {
      c.JoyFails = true;
      return "";
    }
    if (args != 4) return "'joy' needs <device> <x> <y> <buttons> or <device> none";
    // The three readings follow the device, so they come from tok[3], tok[4] and tok[5].
    uint32_t* fields[3] = {&c.Reading.XPos, &c.Reading.YPos, &c.Reading.Buttons};
    for (int i = 0; i < 3; ++i) {
      if (!ParseNumber<uint32_t>(tok[static_cast<size_t>(3 + i)], 0, UINT32_MAX, *fields[i])) {
        return "malformed number '" + std::string(tok[static_cast<size_t>(3 + i)]) + "'";
      }
    }
    return "";
  }
  if (cmd == "set") {
    c.Kind = TScriptCommand::Set;
    if (args != 2) return "'set' needs a setting name and a value";
    const TSettingInfo* info = nullptr;
    for (const TSettingInfo& s : Settings) {
      if (SameIgnoringCase(s.Name, tok[2])) info = &s;
    }
    if (info == nullptr) return "unknown setting '" + std::string(tok[2]) + "'";
    // Stores the table's spelling, not the script's: "firekey" becomes "FireKey", which
    // ApplySetting needs.
    c.Setting = info->Name;
    // The two words are matched in lower case only. For a key or joystick setting they go to
    // ParseNumber and are refused.
    if (info->Max == 1 && (tok[3] == "true" || tok[3] == "false")) {
      c.Value = tok[3] == "true" ? 1 : 0;
    } else if (!ParseNumber<int64_t>(tok[3], info->Min, info->Max, c.Value)) {
      return "malformed value '" + std::string(tok[3]) + "' for " + c.Setting;
    }
    return "";
  }
  if (cmd == "name") {
    c.Kind = TScriptCommand::Name;
    // The rest of the line after "name ", blanks inside kept.
    const size_t at = line.find("name") + 4;
    std::string_view rest = line.substr(at);
    // Only one separator goes, so a second blank before the answer becomes part of it. A bare
    // "name" gives an empty Text, which still counts as an answer and not as a cancel.
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) {
      rest.remove_suffix(1);
    }
    c.Text = std::string(rest);
    return "";
  }
  if (cmd == "pause") return noArgs(TScriptCommand::Pause);
  if (cmd == "quit") return noArgs(TScriptCommand::Quit);
  if (cmd == "close") return noArgs(TScriptCommand::Close);
  if (cmd == "deactivate") return noArgs(TScriptCommand::Deactivate);
  if (cmd == "activate") return noArgs(TScriptCommand::Activate);
  if (cmd == "cancel") return noArgs(TScriptCommand::Cancel);
  return "unknown command '" + std::string(cmd) + "'";
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<TScriptCommand>& commands,
                 std::string& error) {
  commands.clear();
  std::istringstream in(text);
  std::string raw;
  int32_t lineNo = 0;
  uint32_t lastT = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so errors give the line's place in the
    // whole script.
    ++lineNo;
    std::string_view line = raw;
    // The comment is cut before the command is looked at, so an answer cannot contain '#': "name
    // A#1" gives "A".
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    // getline removes only the line feed. With CR LF line ends the '\r' must go before the blank
    // test, or an empty line would be parsed as a command.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    TScriptCommand c;
    c.Line = lineNo;
    const std::string problem = ParseLine(line, c);
    // Equal times pass; only a step back is refused. A line with an error of its own reports that
    // one instead.
    if (problem.empty() && c.T < lastT) {
      error = "line " + std::to_string(lineNo) + ": time " + std::to_string(c.T) +
              " is before the previous line's " + std::to_string(lastT);
      return false;
    }
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + problem;
      return false;
    }
    lastT = c.T;
    commands.push_back(std::move(c));
  }
  return true;
}

}  // namespace pebblon
