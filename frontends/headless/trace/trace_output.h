// trace_output.h -- JSON Lines for every event and frame of a headless game.
#pragma once

#include <concepts>
#include <cstdio>
#include <string>

#include "engine.h"
#include "trace_run.h"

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

// The host of pebblon-trace: prints the listed events and every frame, and
// keeps the menu state to print its changes.
class TTraceHost : public TScriptHost, public IScriptWatcher {
 public:
  explicit TTraceHost(TJsonOut& out) : Out(out) { KeepEvents = false; }
  void Attach(TEngine& engine) override { Engine = &engine; }

  void Report(THostEvent event) override;
  void FrameDone(TFramePhase phase) override;
  void RunGameEnded() override;

  uint64_t Frames = 0;

 protected:
  void Prompted(int32_t player, int32_t score, int32_t round) override;

 private:
  TJsonOut& Out;
  TEngine* Engine = nullptr;
  TGameMenuState Shown;  // the menu as last printed (the window's initial state)
};

}  // namespace pebblon
