// recording_screen.h -- a headless IScreen that records what it is asked to do.
//
// RestorePlayfield and ShowCenteredText go into the host's event log (they
// are visible to the player); the per-object pixel steps are kept as a list
// of operations when RecordOps is set, for the drawing tests. With neither
// attached it is the null screen of the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen.h"

namespace pebblon {

class TVirtualHost;

struct TScreenOp {
  enum TKind { Restore, And, Or, Missile };
  TKind Kind = Restore;
  TStrip Strip = TStrip::iship;  // And, Or
  int32_t Frame = 0;             // And, Or
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;   // Restore
  int32_t Height = 0;  // Restore
  bool operator==(const TScreenOp&) const = default;

  static TScreenOp Rect(int32_t left, int32_t top, int32_t width, int32_t height) {
    TScreenOp op;
    op.Left = left;
    op.Top = top;
    op.Width = width;
    op.Height = height;
    return op;
  }
  static TScreenOp Step(TKind kind, TStrip strip, int32_t frame, int32_t left, int32_t top) {
    TScreenOp op;
    op.Kind = kind;
    op.Strip = strip;
    op.Frame = frame;
    op.Left = left;
    op.Top = top;
    return op;
  }
};

class TRecordingScreen : public IScreen {
 public:
  explicit TRecordingScreen(TVirtualHost* host = nullptr, int32_t width = 750,
                            int32_t height = 450)
      : Host(host), W(width), H(height) {}

  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  void RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override;
  void OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override;
  void CopyMissile(int32_t left, int32_t top) override;
  void RestorePlayfield() override;
  void ShowCenteredText(const std::string& line1, const std::string& line2) override;
  void Repaint() override { ++Repaints; }

  bool RecordOps = false;
  std::vector<TScreenOp> Ops;
  uint64_t Repaints = 0;

 private:
  TVirtualHost* Host;
  int32_t W;
  int32_t H;
};

}  // namespace pebblon
