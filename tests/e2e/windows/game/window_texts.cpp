// window_texts.cpp -- what a message box says, which X cannot tell: prints,
// for every visible top-level window captioned argv[1], the texts of its
// child windows (the message, the buttons) as "text|text|...", one window a
// line. Prints nothing when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

struct TSearch {
  std::wstring Caption;
  int Found = 0;
};

BOOL CALLBACK AddChild(HWND child, LPARAM lParam) {
  *reinterpret_cast<std::wstring*>(lParam) += TextOf(child) + L"|";
  return TRUE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM lParam) {
  TSearch& search = *reinterpret_cast<TSearch*>(lParam);
  if (!IsWindowVisible(window) || TextOf(window) != search.Caption) return TRUE;
  std::wstring texts;
  EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&texts));
  std::printf("%s\n", Narrow(texts).c_str());
  ++search.Found;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  TSearch search;
  const std::string caption = argv[1];
  search.Caption.assign(caption.begin(), caption.end());
  EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
  std::fflush(stdout);
  return 0;
}
