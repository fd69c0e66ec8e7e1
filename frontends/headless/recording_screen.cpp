// recording_screen.cpp -- the recording (or null) playfield.
#include "recording_screen.h"

#include "virtual_host.h"

namespace pebblon {

// Appends each drawing step to Ops, in call order and only while RecordOps is set, and sends the
// two calls about the whole playfield to the host's log instead, so either record works without
// the other.
void TRecordingScreen::RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (RecordOps) Ops.push_back(TScreenOp::Rect(left, top, width, height));
}

void TRecordingScreen::AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  if (RecordOps) Ops.push_back(TScreenOp::Step(TScreenOp::And, strip, frame, left, top));
}

void TRecordingScreen::OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  if (RecordOps) Ops.push_back(TScreenOp::Step(TScreenOp::Or, strip, frame, left, top));
}

// Strip and frame are constants here, so two recorded missile steps compare equal exactly when
// their positions match.
void TRecordingScreen::CopyMissile(int32_t left, int32_t top) {
  if (RecordOps) Ops.push_back(TScreenOp::Step(TScreenOp::Missile, TStrip::imissile, 0, left, top));
}

void TRecordingScreen::RestorePlayfield() {
  if (Host != nullptr) Host->Report(THostEvent::Of(THostEvent::Restore));
}

void TRecordingScreen::ShowCenteredText(const std::string& line1, const std::string& line2) {
  if (Host != nullptr) Host->Report(THostEvent::Of(THostEvent::Text, 0, 0, line1, line2));
}

}  // namespace pebblon
