// virtual_host.cpp -- the virtual clock, scheduled actions and the event log.
#include "virtual_host.h"

#include <utility>

namespace pebblon {

// Keeps a virtual clock for the engine and turns its output calls into events. A pump moves the
// clock if nothing is due, runs the due actions, calls OnPump and checks the time limit last, so
// actions due at the limit still run. The output methods pack their arguments into a THostEvent
// for Report, so a host that overrides Report, as TTraceHost does, receives them instead of the
// log.
void TVirtualHost::PumpMessages(uint32_t wakeAtMs) {
  ++Pumps;
  // Like a real message queue: actions already due are handled at once,
  // without sleeping. Otherwise the clock sleeps forward (never back) to the
  // wake-up time, or to the next action or the time limit if one comes first.
  const bool pending = !Scheduled.empty() && Scheduled.begin()->first <= Now;
  if (!pending) {
    uint32_t until = wakeAtMs;
    const auto sooner = [&](uint32_t t) {
      // The signed difference tells later from earlier: with Now at 100, a t of 90 gives -10 and
      // is ignored. With a wake-up at 116, a t of 110 is ahead of Now and sooner, so until becomes
      // 110.
      if (static_cast<int32_t>(t - Now) > 0 && static_cast<int32_t>(until - t) > 0) until = t;
    };
    if (!Scheduled.empty()) sooner(Scheduled.begin()->first);
    if (LimitMs && !LimitReached) sooner(*LimitMs);
    if (static_cast<int32_t>(until - Now) > 0) Now = until;
  }
  while (!Scheduled.empty() && Scheduled.begin()->first <= Now) {
    // Taken out of the schedule before it runs, because an action may schedule others. The loop
    // looks at begin() afresh, so one added for a time already reached runs in this same pump.
    auto action = std::move(Scheduled.begin()->second);
    Scheduled.erase(Scheduled.begin());
    action();
  }
  if (OnPump) OnPump();
  if (LimitMs && !LimitReached && Now >= *LimitMs) {
    // Set before the handler runs, so OnLimit is called once even if it leads to another pump.
    LimitReached = true;
    if (OnLimit) OnLimit();
  }
}

bool TVirtualHost::ReadJoystick(int32_t device, TJoyReading& reading) {
  ++JoystickQueries;
  // The range test comes first, so only entries 0 and 1 are looked at. On failure reading is left
  // untouched.
  if (device < 0 || device > 1 || !Joysticks[device]) return false;
  reading = *Joysticks[device];
  return true;
}

void TVirtualHost::At(uint32_t t, std::function<void()> action) {
  Scheduled.emplace(t, std::move(action));
}

void TVirtualHost::HoldKeys(std::initializer_list<uint16_t> keys) {
  Keys.reset();
  for (const uint16_t k : keys) Keys.set(k);
}

void TVirtualHost::Report(THostEvent event) {
  if (!KeepEvents) return;
  event.T = Now;
  Events.push_back(std::move(event));
}

void TVirtualHost::SoundEffect(TSoundEffectId id) {
  Report(THostEvent::Of(THostEvent::Sound, id));
}

void TVirtualHost::SetSoundActive(bool active) {
  Report(THostEvent::Of(THostEvent::SoundActive, active ? 1 : 0));
}

void TVirtualHost::SetCaption(const std::string& caption) {
  Report(THostEvent::Of(THostEvent::Caption, 0, 0, caption));
}

void TVirtualHost::SetScoreText(int32_t player, const std::string& text) {
  Report(THostEvent::Of(THostEvent::ScoreText, player, 0, text));
}

void TVirtualHost::ShowPlayerStatus(int32_t player, int32_t spareLives) {
  Report(THostEvent::Of(THostEvent::PlayerStatus, player, spareLives));
}

void TVirtualHost::ShowPanelsNormal() { Report(THostEvent::Of(THostEvent::PanelsNormal)); }

void TVirtualHost::SetMenuState(const TGameMenuState& state) {
  THostEvent e = THostEvent::Of(THostEvent::MenuState);
  e.Menu = state;
  Report(std::move(e));
}

void TVirtualHost::RequestClose() {
  Report(THostEvent::Of(THostEvent::RequestClose));
  // Reported first, so the request stands in the log ahead of whatever the handler causes.
  if (OnRequestClose) OnRequestClose();
}

void TVirtualHost::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                                   const int32_t rounds[2]) {
  THostEvent e = THostEvent::Of(THostEvent::HighScores, numPlayers);
  // Copies both entries whatever numPlayers is, so the caller's arrays need two elements even for
  // one player.
  for (int i = 0; i < 2; ++i) {
    e.Scores[i] = scores[i];
    e.Rounds[i] = rounds[i];
  }
  Report(std::move(e));
}

}  // namespace pebblon
