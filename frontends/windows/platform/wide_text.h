// wide_text.h -- UTF-8 (the core's text) to and from UTF-16 (the wide
// Windows API), and the system's own words for an error code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pebblon {

// Nothing when text is not valid UTF-8.
std::optional<std::wstring> Utf8ToWide(const std::string& text);
// Unpaired surrogates (only from outside the program) become U+FFFD.
std::string WideToUtf8(const std::wstring& text);

// The system's message for a Win32 error code, in UTF-8, without the final
// full stop and line break; "error <code>" when the system has none.
std::string SystemErrorText(uint32_t code);

}  // namespace pebblon
