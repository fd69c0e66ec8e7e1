// win_text.h -- the core's UTF-8 text as the W functions of Windows take it.
#pragma once

#include <string>

namespace pebblon {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring Utf16(const std::string& utf8);

}  // namespace pebblon
