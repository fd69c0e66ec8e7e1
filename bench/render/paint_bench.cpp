// paint_bench.cpp -- cost of showing the playfield and of one frame's pixel work
#include "game_pictures.h"
#include "playfield_renderer.h"
#include "playfield_view.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace pebblon;

const TGamePictures& Pictures() {
  static const TGamePictures pictures = [] {
    std::string error;
    auto loaded = LoadGamePictures(&error);
    if (!loaded) {
      std::fprintf(stderr, "paint_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return *loaded;
  }();
  return pictures;
}

// Expanding through the palette into the scaled 32-bit image.
void BM_ScalePicture(benchmark::State& state) {
  const Picture& field = Pictures().Playfield;
  QImage scaled;
  for (auto _ : state) {
    ScalePicture(field, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), scaled);
    benchmark::DoNotOptimize(scaled.constBits());
  }
}
BENCHMARK(BM_ScalePicture)->Args({750, 483})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The whole paint of the view into a window-like 32-bit surface: scaling
// plus the painter's copy, as paintEvent does it.
void BM_PaintView(benchmark::State& state) {
  const Picture& field = Pictures().Playfield;
  TPlayfieldView view(&field);
  view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  QImage surface(view.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_PaintView)->Args({750, 483})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// One busy frame's pixel work: erase and draw 32 big rocks, 10 missiles and
// the shielded, thrusting ship (the engine's own bookkeeping not included).
void DrawBusyFrame(TPlayfieldRenderer& renderer, int32_t frame) {
  for (int32_t i = 0; i < 32; ++i) {
    const int32_t x = (i * 97 + frame) % 760 - 14, y = (i * 53 + frame) % 460 - 14;
    renderer.RestoreRect(x - 1, y, 29, 29);
    renderer.AndFrame(TStrip::irockbigmask, (i + frame / 2) % 24, x, y);
    renderer.OrFrame(TStrip::irockbig, (i + frame / 2) % 24, x, y);
  }
  for (int32_t i = 0; i < 10; ++i) {
    renderer.RestoreRect(i * 70 + frame % 50 - 10, 100 + i * 20, 3, 3);
    renderer.CopyMissile(i * 70 + frame % 50, 100 + i * 20);
  }
  renderer.RestoreRect(360, 212, 27, 27);
  renderer.AndFrame(TStrip::ishipfiremask, frame % 36, 362, 212);
  renderer.OrFrame(TStrip::ishieldfire, frame % 36, 362, 212);
}

// A busy frame as the window shows it: only the changed areas scaled and
// painted, as the repaint after each frame does.
void BM_PaintBusyFrame(benchmark::State& state) {
  TPlayfieldRenderer renderer(Pictures().Playfield, Pictures().Strips, nullptr);
  TPlayfieldView view(&renderer.Playfield());
  view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  QImage surface(view.size(), QImage::Format_ARGB32_Premultiplied);
  QRegion changed;
  renderer.SetRepaintHandler([&] {
    for (const TRect& area : renderer.Changed()) changed += view.ShownArea(ToQRect(area));
  });
  int32_t frame = 0;
  for (auto _ : state) {
    changed = QRegion();
    DrawBusyFrame(renderer, frame++);
    renderer.Repaint();
    view.render(&surface, changed.boundingRect().topLeft(), changed, QWidget::RenderFlags());
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_PaintBusyFrame)->Args({750, 483})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_FramePixels(benchmark::State& state) {
  TPlayfieldRenderer renderer(Pictures().Playfield, Pictures().Strips, nullptr);
  int32_t frame = 0;
  for (auto _ : state) {
    DrawBusyFrame(renderer, frame++);
    renderer.Repaint();  // no handler: the list of changes is only emptied
    benchmark::DoNotOptimize(renderer.Playfield().Row(0));
  }
}
BENCHMARK(BM_FramePixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
