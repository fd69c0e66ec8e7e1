// trace_output.h -- JSON Lines for every event and frame of a headless game.
#pragma once

#include <concepts>
#include <cstdio>
#include <string>

#include "engine.h"
#include "high_score_table.h"
#include "virtual_host.h"

namespace pebblon {

// Buffers the output and writes it to a FILE in large blocks.
class TJsonOut {
 public:
  explicit TJsonOut(std::FILE* file) : File(file) { Buffer.reserve(1 << 17); }
  ~TJsonOut() { Flush(); }
  void Flush();
  // Ends one event line; flushes when the buffer is big.
  void EndLine();
  void Raw(const char* s) { Buffer += s; }
  void Int(int64_t v);
  void Str(const std::string& s);  // quoted and escaped
  void Begin(uint32_t t, const char* ev);  // {"t":..,"ev":".."
  // The next member of an object: ,"name": and its value.
  void Key(const char* name);
  void Field(const char* name, std::integral auto v) {
    Key(name);
    Int(v);
  }
  void Field(const char* name, bool v) {
    Key(name);
    Raw(v ? "true" : "false");
  }
  void TextField(const char* name, const std::string& v) {
    Key(name);
    Str(v);
  }
  std::string Buffer;

 private:
  std::FILE* File;
};

// The virtual host of pebblon-trace: prints the listed events, answers the
// name prompts from the script, and keeps the menu state to print changes.
class TTraceHost : public TVirtualHost, public IEngineListener {
 public:
  explicit TTraceHost(TJsonOut& out) : Out(out) { KeepEvents = false; }
  void AttachEngine(TEngine* engine) { Engine = engine; }

  void Report(THostEvent event) override;
  void EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                       const int32_t rounds[2]) override;
  void FrameDone(TFramePhase phase) override;
  void RunGameEnded() override;

  // The answer to the following name prompts: a name, or Cancel when unset.
  bool AnswerName = false;
  std::string Answer;
  THighScoreTable Table{};
  uint64_t Frames = 0;

 private:
  TJsonOut& Out;
  TEngine* Engine = nullptr;
  TGameMenuState Shown;  // the menu as last printed (the window's initial state)
};

}  // namespace pebblon
