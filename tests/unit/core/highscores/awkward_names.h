// awkward_names.h -- names a player may type that are hard on a store:
// longer than a row keeps, non-ASCII, punctuation, control characters.
#pragma once

#include <string>

namespace pebblon::test {

inline const std::string Thirty = "abcdefghijklmnopqrstuvwxyz0123";
// Non-ASCII, quotes, '=', ';', '\', ',', '#' and a leading blank: 19 characters.
inline const std::string Awkward = " Zo\xC3\xAB \"\xCE\xA9\" a=b;\\,#[x]";

// The characters from first to last, in a name.
inline std::string Characters(char first, char last) {
  std::string name;
  for (char ch = first; ch <= last; ++ch) name += ch;
  return name;
}
// Every control character: NUL to 0x13 (20), then a pasted DEL and 0x14 to 0x1F.
inline const std::string ControlsA = Characters('\x00', '\x13');
inline const std::string ControlsB = "A\x7f" "B" + Characters('\x14', '\x1f');

}  // namespace pebblon::test
