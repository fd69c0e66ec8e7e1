// about_text.h -- what the About box says: the maker's web page and how its
// link label shows the address.
#pragma once

#include <string>
#include <string_view>

namespace pebblon {

// The maker's web page, opened by the About box's link label (one place for it).
inline constexpr const char* MakerWebAddress = "https://www.quillfen.example/";

// The link label's caption: the address without its scheme and final slash.
inline std::string WebAddressCaption(std::string_view address) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (address.substr(0, scheme.size()) == scheme) address.remove_prefix(scheme.size());
  }
  if (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return std::string(address);
}

}  // namespace pebblon
