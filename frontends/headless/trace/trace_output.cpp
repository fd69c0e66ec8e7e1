// trace_output.cpp -- formatting the trace's events without allocations per number.
#include "trace_output.h"


#include <charconv>

namespace pebblon {

namespace {

// Turns host reports and finished frames into JSON Lines: TTraceHost picks what to print, and
// TJsonOut builds the text in Buffer and hands it to the FILE. Begin leaves a line's object open,
// Field and TextField add members, and EndLine closes it, so one line must be ended before the
// next begins. PhaseNames is indexed by the numeric TFramePhase and has to keep that enum's order.
const char* const PhaseNames[] = {"play", "crash", "warmup", "formation"};
const char* const SoundNames[] = {"seCrash", "seHyperspace", "sePhaser", "seThrust", "seBonus"};

}  // namespace

// Goes further than EndLine, which may leave its text in stdio's own buffer: fflush pushes that
// out too, even when Buffer is empty. The destructor calls this, so File must stay open as long as
// the object lives.
void TJsonOut::Flush() {
  if (!Buffer.empty()) {
    std::fwrite(Buffer.data(), 1, Buffer.size(), File);
    Buffer.clear();
  }
  std::fflush(File);
}

void TJsonOut::EndLine() {
  Buffer += "}\n";
  // Tested only at the end of a line, so this write never splits one. The limit of 65536 is half
  // of what the constructor reserves, which leaves room for another 65536 bytes before the string
  // has to grow.
  if (Buffer.size() > (1 << 16)) {
    std::fwrite(Buffer.data(), 1, Buffer.size(), File);
    Buffer.clear();
  }
}

void TJsonOut::Int(int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and ec needs no check.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  (void)ec;
  Buffer.append(digits, end);
}

void TJsonOut::Str(const std::string& s) {
  Buffer += '"';
  for (const char ch : s) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for a control character
    // below. As unsigned it is copied through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      Buffer += '\\';
      Buffer += ch;
    } else if (c < 0x20) {
      static const char hex[] = "0123456789abcdef";
      Buffer += "\\u00";
      Buffer += hex[c >> 4];
      Buffer += hex[c & 15];
    } else {
      Buffer += ch;
    }
  }
  Buffer += '"';
}

void TJsonOut::Begin(uint32_t t, const char* ev) {
  Raw("{\"t\":");
  Int(t);
  TextField("ev", ev);
}

// The comma is unconditional, so the object must already have a member: Begin writes t first, and
// FrameDone opens its nested objects with a raw x or slot. The name is not escaped.
void TJsonOut::Key(const char* name) {
  Buffer += ",\"";
  Buffer += name;
  Buffer += "\":";
}

void TTraceHost::Report(THostEvent e) {
  switch (e.Kind) {
    case THostEvent::Sound:
      Out.Begin(Now, "sound");
      Out.TextField("id", e.A >= 0 && e.A <= 4 ? SoundNames[e.A] : "?");
      break;
    case THostEvent::Caption:
      Out.Begin(Now, "caption");
      Out.TextField("text", e.Text1);
      break;
    case THostEvent::ScoreText:
      Out.Begin(Now, "score");
      Out.Field("player", e.A);
      Out.TextField("text", e.Text1);
      break;
    case THostEvent::PlayerStatus:
      Out.Begin(Now, "status");
      Out.Field("player", e.A);
      Out.Field("ships", e.B);
      break;
    case THostEvent::MenuState: {
      Out.Begin(Now, "menu");
      // Only switches that differ from Shown become members; a report that changes nothing still
      // prints a line with t and ev. Shown is replaced after the comparisons, which need the old
      // state.
      const auto changed = [this](const char* name, bool was, bool now) {
        if (was != now) Out.Field(name, now);
      };
      changed("startEnabled", Shown.StartEnabled, e.Menu.StartEnabled);
      changed("pauseEnabled", Shown.PauseEnabled, e.Menu.PauseEnabled);
      changed("pauseChecked", Shown.PauseChecked, e.Menu.PauseChecked);
      changed("quitEnabled", Shown.QuitEnabled, e.Menu.QuitEnabled);
      Shown = e.Menu;
      break;
    }
    case THostEvent::Restore:
      Out.Begin(Now, "restore");
      break;
    case THostEvent::Text:
      Out.Begin(Now, "text");
      Out.TextField("line1", e.Text1);
      Out.TextField("line2", e.Text2);
      break;
    default:
      // A break would reach EndLine and write a closing brace for a line never begun.
      return;  // not part of the trace
  }
  Out.EndLine();
}

void TTraceHost::Prompted(int32_t player, int32_t score, int32_t round) {
  Out.Begin(Now, "prompt");
  Out.Field("player", player);
  Out.Field("score", score);
  Out.Field("round", round);
  Out.EndLine();
}

// Prints the world as one line. Ship and rocks are the current player's alone, while the byPlayer
// arrays cover everyone in the game. Attach must have run first, since the world is read through
// Engine.
void TTraceHost::FrameDone(TFramePhase phase) {
  ++Frames;
  const TWorld& w = Engine->World();
  const int32_t p = w.CurPlayer;
  const auto byPlayer = [&](const char* name, const TSlots<int32_t, MaxPlayers>& v) {
    Out.Key(name);
    Out.Raw("[");
    for (int32_t i = 1; i <= w.NumPlayers; ++i) {
      if (i > 1) Out.Raw(",");
      Out.Int(v[i]);
    }
    Out.Raw("]");
  };
  // An array of the live slots of a table: {"slot":i, then what member writes}.
  const auto slots = [&](const char* name, const auto& table, auto live, auto member) {
    Out.Key(name);
    Out.Raw("[");
    // Slot 1 may be dead, so the comma depends on what was printed, not on i. With slots 2 and 5
    // live, the second object gets the comma and both keep their own slot numbers.
    bool first = true;
    for (int32_t i = 1; i <= table.Count; ++i) {
      if (!live(table[i])) continue;
      Out.Raw(first ? "{\"slot\":" : ",{\"slot\":");
      first = false;
      Out.Int(i);
      member(table[i]);
      Out.Raw("}");
    }
    Out.Raw("]");
  };
  Out.Begin(Now, "frame");
  Out.TextField("phase", PhaseNames[static_cast<int32_t>(phase)]);
  Out.Field("player", p);
  byPlayer("round", w.RoundNum);
  byPlayer("score", w.Score);
  byPlayer("lives", w.Lives);
  byPlayer("rocksLeft", w.RocksLeft);
  Out.Field("shield", w.ShieldCount);
  const TShip& s = w.Ships[p];
  Out.Raw(",\"ship\":{\"x\":");
  Out.Int(s.X);
  Out.Field("y", s.Y);
  Out.Field("dx", s.DX);
  Out.Field("dy", s.DY);
  Out.Field("heading", s.Heading);
  Out.Field("hyper", s.HyperspaceCount);
  Out.Raw("}");
  slots(
      "rocks", w.Rocks[p], [](const TRock& r) { return r.Active; },
      [&](const TRock& r) {
        Out.Field("x", r.X);
        Out.Field("y", r.Y);
        Out.Field("dx", r.DX);
        Out.Field("dy", r.DY);
        Out.Field("size", r.SizeClass);
        Out.Field("golden", r.Golden);
        Out.Field("anim", r.AnimCounter);
        Out.Field("spin", r.Spin);
      });
  slots(
      "missiles", w.Missiles, [](const TMissile& m) { return m.TimeToLive > 0; },
      [&](const TMissile& m) {
        Out.Field("ttl", m.TimeToLive);
        Out.Field("x", m.X);
        Out.Field("y", m.Y);
        Out.Field("dx", m.DX);
        Out.Field("dy", m.DY);
      });
  Out.EndLine();
}

void TTraceHost::RunGameEnded() {
  Out.Begin(Now, "end");
  Out.EndLine();
}

}  // namespace pebblon
