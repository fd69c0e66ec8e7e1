// store_save_loop.cpp -- saves the settings over and over until it is killed:
// the victim of the kill test. Says "saved" once its first save is complete.
#include "numbered_settings.h"
#include "registry.h"

#include <cstdio>

int main() {
  using namespace pebblon;
  for (int32_t number = 1;; ++number) {
    TStore store;
    if (!SaveSettings(test::NumberedSettings(number), store)) return 1;
    if (number == 1) {
      std::fputs("saved\n", stdout);
      std::fflush(stdout);
    }
  }
}
