// trace_output.cpp -- formatting the trace's events without allocations per number.
#include "trace_output.h"

#include <charconv>

namespace pebblon {

namespace {

// Indexed by the numeric value of TFramePhase in FrameDone, so the order here must follow that
// enum.
const char* const PhaseNames[] = {"play", "crash", "warmup", "formation"};
// Indexed by the A field of a Sound event; Report prints "?" for a value outside 0 to 4.
const char* const SoundNames[] = {"seCrash", "seHyperspace", "sePhaser", "seThrust", "seBonus"};

}  // namespace

// Also pushes out what stdio still holds. Calling it twice is harmless: RunTrace flushes
// explicitly, and the destructor then finds an empty buffer.
void TJsonOut::Flush() {
  if (!Buffer.empty()) {
    std::fwrite(Buffer.data(), 1, Buffer.size(), File);
    Buffer.clear();
  }
  std::fflush(File);
}

// Closes the object that Begin opened. The buffer is written only here or in Flush, once it
// exceeds 65536 bytes; the 131072 reserved at construction leave room for the line that crosses
// the limit.
void TJsonOut::EndLine() {
  Buffer += "}\n";
  if (Buffer.size() > (1 << 16)) {
    std::fwrite(Buffer.data(), 1, Buffer.size(), File);
    Buffer.clear();
  }
}

void TJsonOut::Int(int64_t v) {
  // The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion cannot run
  // out of room and its error code can be ignored.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  (void)ec;
  Buffer.append(digits, end);
}

void TJsonOut::Str(const std::string& s) {
  Buffer += '"';
  for (const char ch : s) {
    // Where char is signed, bytes from 0x80 up would be negative and would pass the control
    // character test below; as unsigned they are copied unchanged, which keeps UTF-8 text intact.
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

// Leaves the object open, so each further member must bring its own leading comma and EndLine must
// follow. The event name is not escaped and has to be plain text.
void TJsonOut::Begin(uint32_t t, const char* ev) {
  Raw("{\"t\":");
  Int(t);
  Raw(",\"ev\":\"");
  Raw(ev);
  Raw("\"");
}

// Each printed kind begins a line in its own case and shares the EndLine after the switch. A kind
// that is not printed must return instead of break, or a lone closing brace would be written.
void TTraceHost::Report(THostEvent e) {
  switch (e.Kind) {
    case THostEvent::Sound:
      Out.Begin(Now, "sound");
      Out.Raw(",\"id\":\"");
      Out.Raw(e.A >= 0 && e.A <= 4 ? SoundNames[e.A] : "?");
      Out.Raw("\"");
      break;
    case THostEvent::Caption:
      Out.Begin(Now, "caption");
      Out.Raw(",\"text\":");
      Out.Str(e.Text1);
      break;
    case THostEvent::ScoreText:
      Out.Begin(Now, "score");
      Out.Raw(",\"player\":");
      Out.Int(e.A);
      Out.Raw(",\"text\":");
      Out.Str(e.Text1);
      break;
    case THostEvent::PlayerStatus:
      Out.Begin(Now, "status");
      Out.Raw(",\"player\":");
      Out.Int(e.A);
      Out.Raw(",\"ships\":");
      Out.Int(e.B);
      break;
    case THostEvent::MenuState: {
      Out.Begin(Now, "menu");
      // Prints a member only when it differs from the last printed state. If none of the four
      // changed, the line still appears, with just its time and event name.
      const auto field = [this](const char* name, bool was, bool now) {
        if (was == now) return;
        Out.Raw(",\"");
        Out.Raw(name);
        Out.Raw(now ? "\":true" : "\":false");
      };
      field("startEnabled", Shown.StartEnabled, e.Menu.StartEnabled);
      field("pauseEnabled", Shown.PauseEnabled, e.Menu.PauseEnabled);
      field("pauseChecked", Shown.PauseChecked, e.Menu.PauseChecked);
      field("quitEnabled", Shown.QuitEnabled, e.Menu.QuitEnabled);
      // Updated only after all four comparisons, since they need the previous state.
      Shown = e.Menu;
      break;
    }
    case THostEvent::Restore:
      Out.Begin(Now, "restore");
      break;
    case THostEvent::Text:
      Out.Begin(Now, "text");
      Out.Raw(",\"line1\":");
      Out.Str(e.Text1);
      Out.Raw(",\"line2\":");
      Out.Str(e.Text2);
      break;
    default:
      return;  // not part of the trace
  }
  Out.EndLine();
}

// Players are handled in order on the same table, so the place of player 2 already takes an
// inserted score of player 1 into account. Players count from 1, the two arrays from 0.
void TTraceHost::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                                 const int32_t rounds[2]) {
  for (int32_t p = 1; p <= numPlayers && p <= 2; ++p) {
    const int32_t score = scores[p - 1];
    const int32_t round = rounds[p - 1];
    const int32_t row = HighScorePlace(Table, score);
    if (row == 0) continue;
    Out.Begin(Now, "prompt");
    Out.Raw(",\"player\":");
    Out.Int(p);
    Out.Raw(",\"score\":");
    Out.Int(score);
    Out.Raw(",\"round\":");
    Out.Int(round);
    Out.EndLine();
    // The prompt line is printed either way; without a name the score just stays out of the table.
    if (AnswerName) InsertHighScore(Table, row, score, round, Answer);
  }
}

// Needs AttachEngine to have been called, because Engine starts as null. It prints the state of
// the current player's ship and rocks, while the lists made by byPlayer cover everyone in the
// game.
void TTraceHost::FrameDone(TFramePhase phase) {
  ++Frames;
  const TWorld& w = Engine->World();
  const int32_t p = w.CurPlayer;
  // The slots count from 1, and only players taking part are listed: scores of 100 and 50 give
  // "score":[100,50], a single player a list of one.
  const auto byPlayer = [&](const char* name, const TSlots<int32_t, MaxPlayers>& v) {
    Out.Raw(",\"");
    Out.Raw(name);
    Out.Raw("\":[");
    for (int32_t i = 1; i <= w.NumPlayers; ++i) {
      if (i > 1) Out.Raw(",");
      Out.Int(v[i]);
    }
    Out.Raw("]");
  };
  Out.Begin(Now, "frame");
  Out.Raw(",\"phase\":\"");
  Out.Raw(PhaseNames[static_cast<int32_t>(phase)]);
  Out.Raw("\",\"player\":");
  Out.Int(p);
  byPlayer("round", w.RoundNum);
  byPlayer("score", w.Score);
  byPlayer("lives", w.Lives);
  byPlayer("rocksLeft", w.RocksLeft);
  Out.Raw(",\"shield\":");
  Out.Int(w.ShieldCount);
  const TShip& s = w.Ships[p];
  Out.Raw(",\"ship\":{\"x\":");
  Out.Int(s.X);
  Out.Raw(",\"y\":");
  Out.Int(s.Y);
  Out.Raw(",\"dx\":");
  Out.Int(s.DX);
  Out.Raw(",\"dy\":");
  Out.Int(s.DY);
  Out.Raw(",\"heading\":");
  Out.Int(s.Heading);
  Out.Raw(",\"hyper\":");
  Out.Int(s.HyperspaceCount);
  Out.Raw("},\"rocks\":[");
  bool first = true;
  for (int32_t i = 1; i <= RockSlots; ++i) {
    const TRock& r = w.Rocks[p][i];
    // Inactive slots are skipped, so the position in the list is not the slot number, which is why
    // each entry carries it. With only slots 2 and 5 active, the list has two entries, marked 2
    // and 5.
    if (!r.Active) continue;
    Out.Raw(first ? "{\"slot\":" : ",{\"slot\":");
    first = false;
    Out.Int(i);
    Out.Raw(",\"x\":");
    Out.Int(r.X);
    Out.Raw(",\"y\":");
    Out.Int(r.Y);
    Out.Raw(",\"dx\":");
    Out.Int(r.DX);
    Out.Raw(",\"dy\":");
    Out.Int(r.DY);
    Out.Raw(",\"size\":");
    Out.Int(r.SizeClass);
    Out.Raw(r.Golden ? ",\"golden\":true,\"anim\":" : ",\"golden\":false,\"anim\":");
    Out.Int(r.AnimCounter);
    Out.Raw(",\"spin\":");
    Out.Int(r.Spin);
    Out.Raw("}");
  }
  Out.Raw("],\"missiles\":[");
  // Must be reset after the rocks, or the first missile would get a leading comma.
  first = true;
  for (int32_t i = 1; i <= MissileSlots; ++i) {
    const TMissile& m = w.Missiles[i];
    // A missile slot is in use only while its time to live is above zero. Unlike rocks, missiles
    // are not held per player.
    if (m.TimeToLive <= 0) continue;
    Out.Raw(first ? "{\"slot\":" : ",{\"slot\":");
    first = false;
    Out.Int(i);
    Out.Raw(",\"ttl\":");
    Out.Int(m.TimeToLive);
    Out.Raw(",\"x\":");
    Out.Int(m.X);
    Out.Raw(",\"y\":");
    Out.Int(m.Y);
    Out.Raw(",\"dx\":");
    Out.Int(m.DX);
    Out.Raw(",\"dy\":");
    Out.Int(m.DY);
    Out.Raw("}");
  }
  Out.Raw("]");
  Out.EndLine();
}

void TTraceHost::RunGameEnded() {
  Out.Begin(Now, "end");
  Out.EndLine();
}

}  // namespace pebblon
