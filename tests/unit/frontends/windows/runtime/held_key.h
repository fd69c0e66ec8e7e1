// held_key.h -- a key held down through SendInput (the async key state sees it)
// for as long as the object lives.
#pragma once

#include <windows.h>

namespace pebblon {

class THeldKey {
 public:
  explicit THeldKey(WORD virtualKey) : Key(virtualKey) { Send(0); }
  ~THeldKey() { Send(KEYEVENTF_KEYUP); }
  THeldKey(const THeldKey&) = delete;
  THeldKey& operator=(const THeldKey&) = delete;

  // Whether the system's key state has it down (however the window stands).
  static bool Down(WORD virtualKey) { return (static_cast<unsigned>(GetAsyncKeyState(virtualKey)) & 0x8000U) != 0; }

 private:
  void Send(DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = Key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
    // The key state changes once the input has gone through the server.
    for (int i = 0; i < 100 && Down(Key) != (flags == 0); ++i) Sleep(10);
  }

  WORD Key;
};

}  // namespace pebblon
