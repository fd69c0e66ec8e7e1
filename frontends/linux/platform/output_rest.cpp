// output_rest.cpp -- the rest rule: asleep after a silent step until the next start.
#include "output_rest.h"

namespace pebblon {

uint64_t TOutputRest::AwaitSound() {
  std::unique_lock<std::mutex> hold(Lock);
  // Sleep needs a silent last step whose ticket still equals Starts. If a step begins with ticket
  // 4 and a sound starts meanwhile, Starts is 5, so Mixed(4, true) leaves the thread awake.
  const auto awake = [this] { return Released || !EndedSilent || SilentSince != Starts; };
  if (!awake()) {
    Asleep = true;
    Wake.wait(hold, awake);
    Asleep = false;
  }
  return Starts;
}

void TOutputRest::Mixed(uint64_t ticket, bool silent) {
  const std::lock_guard<std::mutex> hold(Lock);
  EndedSilent = silent;
  SilentSince = ticket;
}

void TOutputRest::Started() {
  bool wake = false;
  {
    const std::lock_guard<std::mutex> hold(Lock);
    ++Starts;
    wake = Asleep;
  }
  if (wake) Wake.notify_all();
}

void TOutputRest::Release() {
  {
    const std::lock_guard<std::mutex> hold(Lock);
    Released = true;
  }
  Wake.notify_all();
}

void TOutputRest::Rearm() {
  const std::lock_guard<std::mutex> hold(Lock);
  Released = false;
  // Forgets the silent end of the earlier device's last step; otherwise the new thread could sleep
  // before its first one.
  EndedSilent = false;
}

bool TOutputRest::Resting() const {
  const std::lock_guard<std::mutex> hold(Lock);
  return Asleep;
}

}  // namespace pebblon
