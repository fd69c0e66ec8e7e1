// art.cpp -- the procedural pictures of the game: star field, sprite strips, icon
//
// Every sprite frame is drawn as vector art with anti-aliasing onto a
// transparent canvas. Its coverage gives the mask (a pixel belongs to the
// sprite from CoverThreshold on), its colour over black is snapped to the
// game palette inside the mask and is 0 outside, so the OR step never
// touches the background around a sprite.
#include "art.h"

#include "palette.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace pebblon::assets {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int CoverThreshold = 110;  // of 255

// A small fixed generator so the art is the same on every machine.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : State(seed ? seed : 1u) {}
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
  }
  double Real() { return Next() / 4294967296.0; }
  double Range(double low, double high) { return low + (high - low) * Real(); }
  int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t State;
};

const QVector<QRgb>& Palette() {
  static const QVector<QRgb> palette = GamePalette();
  return palette;
}

// Colour of a ramp at t (0 dark .. 1 light).
QColor Ramp(int ramp, double t, double alpha = 1.0) {
  const int step = std::clamp(static_cast<int>(std::lround(t * (RampLength - 1))), 0, RampLength - 1);
  QColor colour = QColor::fromRgb(Palette()[ramp + step]);
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

using TDraw = std::function<void(QPainter&)>;

// Draws onto a transparent size x size canvas with the origin at the
// centre of the middle pixel.
QImage Render(int size, const TDraw& draw) {
  QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(size / 2.0, size / 2.0);
  draw(painter);
  return canvas;
}

QImage NewStrip(int size, int frames, uint8_t fill) {
  QImage strip(size * frames, size, QImage::Format_Indexed8);
  strip.setColorTable(Palette());
  strip.fill(fill);
  return strip;
}

void PutMask(QImage& mask, int frame, const QImage& outline) {
  const int size = outline.width();
  for (int y = 0; y < size; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(outline.constScanLine(y));
    uchar* out = mask.scanLine(y) + frame * size;
    for (int x = 0; x < size; ++x) out[x] = qAlpha(in[x]) >= CoverThreshold ? 0 : 255;
  }
}

void PutImage(QImage& image, int frame, const QImage& colour, const QImage& mask) {
  const int size = colour.width();
  for (int y = 0; y < size; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
    const uchar* m = mask.constScanLine(y) + frame * size;
    uchar* out = image.scanLine(y) + frame * size;
    // Premultiplied colour is the colour laid over black.
    for (int x = 0; x < size; ++x) out[x] = m[x] == 0 ? Nearest(Palette(), in[x] | 0xFF000000u) : 0;
  }
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return path;
}

// Screen point at `radius` and `degrees` counter-clockwise from the right.
QPointF Polar(double radius, double degrees) {
  const double a = degrees * Pi / 180.0;
  return {radius * std::cos(a), -radius * std::sin(a)};
}

// ---- The ship, pointing right; frames turn it counter-clockwise. ----

constexpr double ShieldRadius = 12.3;

QPainterPath ShipHull() {
  return Polygon({{10.5, 0}, {4.2, -2.3}, {0.2, -3.0}, {-6.0, -8.1}, {-8.2, -7.6}, {-5.0, -2.9},
                  {-7.0, -2.2}, {-7.0, 2.2}, {-5.0, 2.9}, {-8.2, 7.6}, {-6.0, 8.1}, {0.2, 3.0},
                  {4.2, 2.3}});
}

QPainterPath Flame() {
  QPainterPath path;
  path.moveTo(-6.8, -2.1);
  path.quadTo(-10.0, -1.7, -12.8, 0);
  path.quadTo(-10.0, 1.7, -6.8, 2.1);
  path.closeSubpath();
  return path;
}

void DrawHull(QPainter& p) {
  const QPainterPath hull = ShipHull();
  QLinearGradient body(0, -8.5, 0, 8.5);
  body.setColorAt(0.0, Ramp(rmSteel, 0.42));
  body.setColorAt(0.5, Ramp(rmSteel, 0.78));
  body.setColorAt(1.0, Ramp(rmSteel, 0.30));
  p.setPen(QPen(Ramp(rmSteel, 0.97), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(body);
  p.drawPath(hull);
  // Red wing tips.
  p.setPen(Qt::NoPen);
  p.setBrush(Ramp(rmRed, 0.62));
  p.drawPath(Polygon({{-4.9, -6.4}, {-6.0, -8.1}, {-8.2, -7.6}, {-7.0, -5.9}}));
  p.drawPath(Polygon({{-4.9, 6.4}, {-6.0, 8.1}, {-8.2, 7.6}, {-7.0, 5.9}}));
  // Engine block.
  p.setBrush(Ramp(rmGrey, 0.25));
  p.drawRect(QRectF(-7.4, -1.7, 1.6, 3.4));
  // Canopy with a glint.
  QLinearGradient canopy(3.0, -1.4, 3.0, 1.4);
  canopy.setColorAt(0.0, Ramp(rmShield, 0.85));
  canopy.setColorAt(1.0, Ramp(rmShield, 0.35));
  p.setBrush(canopy);
  p.drawEllipse(QPointF(2.6, 0), 2.4, 1.35);
  p.setBrush(Ramp(rmGrey, 1.0));
  p.drawEllipse(QPointF(3.3, -0.5), 0.55, 0.45);
}

void DrawFlame(QPainter& p) {
  QRadialGradient fire(QPointF(-6.8, 0), 6.2);
  fire.setColorAt(0.0, Ramp(rmFlame, 1.0));
  fire.setColorAt(0.35, Ramp(rmFlame, 0.78));
  fire.setColorAt(0.75, Ramp(rmFlame, 0.5));
  fire.setColorAt(1.0, Ramp(rmFlame, 0.3));
  p.setPen(Qt::NoPen);
  p.setBrush(fire);
  p.drawPath(Flame());
  QPainterPath core;
  core.moveTo(-6.8, -1.0);
  core.quadTo(-8.8, -0.6, -10.2, 0);
  core.quadTo(-8.8, 0.6, -6.8, 1.0);
  core.closeSubpath();
  p.setBrush(Ramp(rmFlame, 1.0));
  p.drawPath(core);
}

// The shield ring is lit from the upper left whatever the ship's heading.
void DrawShield(QPainter& p) {
  QConicalGradient glow(QPointF(0, 0), 135);
  glow.setColorAt(0.0, Ramp(rmShield, 1.0));
  glow.setColorAt(0.3, Ramp(rmShield, 0.72));
  glow.setColorAt(0.5, Ramp(rmShield, 0.6));
  glow.setColorAt(0.7, Ramp(rmShield, 0.72));
  glow.setColorAt(1.0, Ramp(rmShield, 1.0));
  p.setPen(QPen(QBrush(glow), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(0, 0), ShieldRadius, ShieldRadius);
}

struct TShipLook {
  bool Shield;
  bool Fire;
};

QImage ShipFrame(int frame, TShipLook look, bool outlineOnly) {
  return Render(27, [&](QPainter& p) {
    if (look.Shield) {
      if (outlineOnly) {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), ShieldRadius, ShieldRadius);
      } else {
        DrawShield(p);
      }
    }
    p.rotate(-10.0 * frame);
    if (outlineOnly) {
      p.setPen(QPen(Qt::white, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::white);
      p.drawPath(ShipHull());
      if (look.Fire) p.drawPath(Flame());
      return;
    }
    if (look.Fire) DrawFlame(p);
    DrawHull(p);
  });
}

// ---- Crash pieces: the broken ship's centre and a wing arc. ----

void DrawCrashCentre(QPainter& p, bool outlineOnly) {
  const QPainterPath piece =
      Polygon({{10.5, 0}, {4.2, -2.3}, {0.2, -3.0}, {-1.4, -4.3}, {-2.6, -2.5}, {-4.6, -3.2}, {-3.8, -1.0},
               {-5.6, 0.5}, {-3.9, 1.6}, {-4.8, 3.3}, {-2.2, 2.7}, {-1.1, 4.0}, {0.2, 3.0}, {4.2, 2.3}});
  const std::array<QPointF, 4> sparks = {{{-8.0, -3.4}, {-9.6, 2.2}, {-7.0, 5.6}, {-10.8, -0.6}}};
  if (outlineOnly) {
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(Qt::white);
    p.drawPath(piece);
    for (const QPointF& s : sparks) p.drawEllipse(s, 0.9, 0.9);
    return;
  }
  QLinearGradient body(0, -5, 0, 5);
  body.setColorAt(0.0, Ramp(rmSteel, 0.42));
  body.setColorAt(0.5, Ramp(rmSteel, 0.78));
  body.setColorAt(1.0, Ramp(rmSteel, 0.30));
  p.setPen(QPen(Ramp(rmSteel, 0.95), 0.8));
  p.setBrush(body);
  p.drawPath(piece);
  // The torn end glows.
  p.setPen(Qt::NoPen);
  QRadialGradient heat(QPointF(-4.2, 0), 3.6);
  heat.setColorAt(0.0, Ramp(rmFlame, 0.95));
  heat.setColorAt(0.6, Ramp(rmFlame, 0.6, 0.8));
  heat.setColorAt(1.0, Ramp(rmFlame, 0.3, 0.0));
  p.setBrush(heat);
  p.drawPath(piece);
  p.setBrush(Ramp(rmShield, 0.5));
  p.drawEllipse(QPointF(2.6, 0), 2.4, 1.35);
  for (size_t i = 0; i < sparks.size(); ++i) {
    p.setBrush(Ramp(rmFlame, i % 2 ? 1.0 : 0.75));
    p.drawEllipse(sparks[i], 0.9, 0.9);
  }
}

// Frame 0 has the arc above the centre.
void DrawCrashArc(QPainter& p, bool outlineOnly) {
  QPolygonF shape;
  for (int a = 50; a <= 126; a += 4) shape << Polar(10.3, a);
  shape << Polar(9.0, 131) << Polar(8.2, 126.5) << Polar(7.0, 129);
  for (int a = 126; a >= 54; a -= 4) shape << Polar(6.8, a);
  shape << Polar(7.6, 49) << Polar(8.6, 53) << Polar(9.6, 47);
  QPainterPath arc;
  arc.addPolygon(shape);
  arc.closeSubpath();
  if (outlineOnly) {
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(Qt::white);
    p.drawPath(arc);
    return;
  }
  QRadialGradient body(QPointF(0, 0), 10.5);
  body.setColorAt(0.6, Ramp(rmSteel, 0.38));
  body.setColorAt(0.85, Ramp(rmSteel, 0.75));
  body.setColorAt(1.0, Ramp(rmSteel, 0.55));
  p.setPen(QPen(Ramp(rmSteel, 0.95), 0.8));
  p.setBrush(body);
  p.drawPath(arc);
  p.setPen(Qt::NoPen);
  p.setBrush(Ramp(rmRed, 0.62));
  p.drawPath(Polygon({Polar(10.2, 112), Polar(10.2, 124), Polar(7.0, 127), Polar(7.0, 114)}));
  // The broken inner edge glows.
  QPainterPath inner;
  inner.moveTo(Polar(6.9, 58));
  for (int a = 62; a <= 122; a += 4) inner.lineTo(Polar(6.9, a));
  p.setPen(QPen(Ramp(rmFlame, 0.8), 1.1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(inner);
}

// ---- Rocks: a lumpy outline with craters, lit from the upper left. ----

struct TCrater {
  QPointF Centre;
  double Radius;
};

struct TRockShape {
  QPainterPath Outline;
  std::vector<TCrater> Craters;
  std::vector<QPointF> Specks;
  double Radius;
};

TRockShape MakeRockShape(double radius, int vertices, int craters, int specks, uint32_t seed, double lumps = 0.74) {
  TRandom random(seed);
  std::vector<QPointF> points;
  double largest = 0;
  for (int i = 0; i < vertices; ++i) {
    const double angle = (i + random.Range(-0.3, 0.3)) * 2 * Pi / vertices;
    const double r = random.Range(lumps, 1.0);
    points.emplace_back(r * std::cos(angle), r * std::sin(angle));
    largest = std::max(largest, r);
  }
  TRockShape shape;
  shape.Radius = radius;
  // Smooth lumps: curves through the midpoints, the vertices as controls.
  auto at = [&](size_t i) { return points[i % points.size()] * (radius / largest); };
  auto mid = [&](size_t i) { return (at(i) + at(i + 1)) / 2; };
  shape.Outline.moveTo(mid(0));
  for (size_t i = 1; i <= points.size(); ++i) shape.Outline.quadTo(at(i), mid(i));
  shape.Outline.closeSubpath();
  for (int i = 0; i < craters; ++i) {
    const double angle = random.Range(0, 2 * Pi);
    const double distance = random.Range(0.15, 0.55) * radius;
    // One large crater and smaller ones, so no two dents pair up like eyes.
    const double size = i == 0 ? random.Range(0.2, 0.26) : random.Range(0.08, 0.14);
    shape.Craters.push_back({{distance * std::cos(angle), distance * std::sin(angle)}, radius * size});
  }
  for (int i = 0; i < specks; ++i) {
    const double angle = random.Range(0, 2 * Pi);
    const double distance = random.Range(0.1, 0.7) * radius;
    shape.Specks.emplace_back(distance * std::cos(angle), distance * std::sin(angle));
  }
  return shape;
}

// The rock turned `degrees` counter-clockwise; the light stays put.
QImage RockFrame(const TRockShape& shape, int size, double degrees, int ramp, bool outlineOnly) {
  return Render(size, [&](QPainter& p) {
    QTransform turn;
    turn.rotate(-degrees);
    const QPainterPath outline = turn.map(shape.Outline);
    const double r = shape.Radius;
    if (outlineOnly) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPath(outline);
      return;
    }
    QRadialGradient body(QPointF(-0.4 * r, -0.45 * r), 1.75 * r);
    body.setColorAt(0.0, Ramp(ramp, 0.92));
    body.setColorAt(0.45, Ramp(ramp, 0.62));
    body.setColorAt(1.0, Ramp(ramp, 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(outline);
    p.setClipPath(outline);
    for (const QPointF& speck : shape.Specks) {
      p.setBrush(Ramp(ramp, 0.3, 0.55));
      p.drawEllipse(turn.map(speck), 0.6, 0.6);
    }
    // A crater is a dent: dark on the side facing the light, lit opposite.
    for (const TCrater& crater : shape.Craters) {
      const QPointF c = turn.map(crater.Centre);
      const double cr = crater.Radius;
      QLinearGradient dent(c - QPointF(cr, cr), c + QPointF(cr, cr));
      dent.setColorAt(0.0, Ramp(ramp, 0.26));
      dent.setColorAt(0.55, Ramp(ramp, 0.45));
      dent.setColorAt(1.0, Ramp(ramp, 0.8));
      p.setBrush(dent);
      p.drawEllipse(c, cr, cr);
    }
    // Rim light on the lit side so the silhouette reads against space.
    QLinearGradient rim(-r, -r, r, r);
    rim.setColorAt(0.0, Ramp(ramp, 1.0, 0.9));
    rim.setColorAt(0.5, Ramp(ramp, 0.8, 0.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 1.2));
    p.drawPath(outline);
    if (ramp == rmGold) {
      // A glint that marks the rock as gold even at 13 pixels.
      p.setClipping(false);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255));
      p.drawEllipse(QPointF(-0.3 * r, -0.38 * r), 0.85, 0.85);
    }
  });
}

// Image strip with its own mask strip from the same frames.
struct TPair {
  QImage Image;
  QImage Mask;
};

using TFrameArt = std::function<QImage(int frame, bool outlineOnly)>;

TPair MakePair(int size, int frames, const TFrameArt& art) {
  TPair pair{NewStrip(size, frames, 0), NewStrip(size, frames, 255)};
  for (int k = 0; k < frames; ++k) {
    PutMask(pair.Mask, k, art(k, true));
    PutImage(pair.Image, k, art(k, false), pair.Mask);
  }
  return pair;
}

// An image strip drawn under an existing mask strip (the shared masks).
QImage ImageUnder(const QImage& mask, int size, int frames, const TFrameArt& art) {
  QImage image = NewStrip(size, frames, 0);
  for (int k = 0; k < frames; ++k) PutImage(image, k, art(k, false), mask);
  return image;
}

}  // namespace

QImage MakeStarField() {
  QImage field(750, 450, QImage::Format_Indexed8);
  field.setColorTable(Palette());
  field.fill(0);

  // The 37 star colours: the 30 tinted entries, six greys and white. The
  // first 37 stars take one each, so every colour is present.
  std::vector<int> colours;
  for (int i = 0; i < StarTints * StarLevels; ++i) colours.push_back(StarTintFirst + i);
  for (int grey : {8, 12, 16, 20, 24, 28}) colours.push_back(rmGrey + grey);
  colours.push_back(WhiteIndex);

  TRandom random(20261215u);
  auto level = [&](int index) {  // 0..4: how bright the colour is
    if (index == WhiteIndex) return 4;
    if (index < StarTintFirst) return (index - rmGrey - 8) / 5;
    return (index - StarTintFirst) % StarLevels;
  };
  auto put = [&](int x, int y, int index) {
    if (x >= 0 && x < 750 && y >= 0 && y < 450) field.setPixel(x, y, static_cast<uint>(index));
  };
  constexpr int StarCount = 520;
  for (int i = 0; i < StarCount; ++i) {
    const int x = random.Int(750);
    const int y = random.Int(450);
    int index;
    if (i < static_cast<int>(colours.size())) {
      index = colours[static_cast<size_t>(i)];
    } else {
      // Most stars faint, a few bright.
      const double roll = random.Real();
      const int wanted = roll < 0.55 ? random.Int(2) : roll < 0.88 ? 2 + random.Int(2) : 4;
      do {
        index = colours[static_cast<size_t>(random.Int(static_cast<int>(colours.size())))];
      } while (level(index) != wanted);
    }
    put(x, y, index);
    // The brightest get a faint cross in their own tint.
    if (level(index) == 4 && random.Real() < 0.45) {
      const int arm = index >= StarTintFirst && index != WhiteIndex ? index - 3 : rmGrey + 12;
      put(x - 1, y, arm);
      put(x + 1, y, arm);
      put(x, y - 1, arm);
      put(x, y + 1, arm);
    }
  }
  return field;
}

std::vector<TNamedPicture> MakeStrips() {
  auto ship = [](TShipLook look) {
    return [look](int k, bool outline) { return ShipFrame(k, look, outline); };
  };
  // One mask serves the plain and the shielded ship: it covers the hull and
  // the shield ring, so the plain ship draws the ring's pixels black.
  const TPair plain = MakePair(27, 36, ship({true, false}));
  const QImage shipImage = ImageUnder(plain.Mask, 27, 36, ship({false, false}));
  const QImage shieldImage = ImageUnder(plain.Mask, 27, 36, ship({true, false}));
  const TPair fire = MakePair(27, 36, ship({true, true}));
  const QImage fireImage = ImageUnder(fire.Mask, 27, 36, ship({false, true}));
  const QImage shieldFireImage = fire.Image;

  auto rockArt = [](const TRockShape& shape, int size, int ramp) {
    return [&shape, size, ramp](int k, bool outline) { return RockFrame(shape, size, 15.0 * k, ramp, outline); };
  };
  const TRockShape big = MakeRockShape(13.6, 12, 4, 8, 0x0B5EDu, 0.68);
  const TRockShape medium = MakeRockShape(9.7, 10, 3, 4, 0x3ED1u, 0.68);
  const TRockShape small = MakeRockShape(6.0, 8, 1, 0, 0x5A11u, 0.66);
  const TPair bigRock = MakePair(29, 24, rockArt(big, 29, rmRock));
  const TPair mediumRock = MakePair(21, 24, rockArt(medium, 21, rmRock));
  const TPair smallRock = MakePair(13, 24, rockArt(small, 13, rmRock));
  // Same outline as the small rock, so it shares that mask.
  const QImage golden = ImageUnder(smallRock.Mask, 13, 24, rockArt(small, 13, rmGold));

  QImage missile = NewStrip(3, 1, static_cast<uint8_t>(YellowIndex));

  const TPair crash1 = MakePair(27, 18, [](int k, bool outline) {
    return Render(27, [&](QPainter& p) {
      p.rotate(-20.0 * k);
      DrawCrashCentre(p, outline);
    });
  });
  const TPair crash2 = MakePair(27, 18, [](int k, bool outline) {
    return Render(27, [&](QPainter& p) {
      p.rotate(-20.0 * k);
      DrawCrashArc(p, outline);
    });
  });

  return {
      {"iship", shipImage},          {"ishield", shieldImage},
      {"ishipmask", plain.Mask},     {"ishipfire", fireImage},
      {"ishieldfire", shieldFireImage}, {"ishipfiremask", fire.Mask},
      {"irockbig", bigRock.Image},   {"irockbigmask", bigRock.Mask},
      {"irockmedium", mediumRock.Image}, {"irockmediummask", mediumRock.Mask},
      {"irocksmall", smallRock.Image}, {"irocksmallmask", smallRock.Mask},
      {"igrock", golden},            {"imissile", missile},
      {"icrash1", crash1.Image},     {"icrashmask1", crash1.Mask},
      {"icrash2", crash2.Image},     {"icrashmask2", crash2.Mask},
  };
}

namespace {

// The icon's art on a 32-unit square: a rock in the lower left and the ship
// heading up and to the right under thrust.
void DrawIconArt(QPainter& p) {
  p.save();
  const TRockShape rock = MakeRockShape(7.0, 9, 2, 0, 0x1C0u);
  p.save();
  p.translate(24.5, 24.5);
  QRadialGradient body(QPointF(-3, -3.5), 11);
  body.setColorAt(0.0, QColor(200, 200, 200));
  body.setColorAt(0.5, QColor(128, 128, 128));
  body.setColorAt(1.0, QColor(60, 60, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(rock.Outline);
  p.setBrush(QColor(70, 70, 70));
  for (const TCrater& c : rock.Craters) p.drawEllipse(c.Centre, c.Radius, c.Radius);
  p.restore();
  p.translate(14.5, 14.5);
  p.rotate(-45);
  p.scale(1.15, 1.15);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0));
  p.drawPath(Polygon({{-6.0, -2.8}, {-14.0, 0}, {-6.0, 2.8}}));
  p.setBrush(QColor(255, 255, 0));
  p.drawPath(Polygon({{-6.0, -1.5}, {-11.0, 0}, {-6.0, 1.5}}));
  p.setPen(QPen(QColor(255, 255, 255), 0.9));
  p.setBrush(QColor(192, 192, 192));
  p.drawPath(ShipHull());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0));
  p.drawPath(Polygon({{-4.9, -6.4}, {-6.0, -8.1}, {-8.2, -7.6}, {-7.0, -5.9}}));
  p.drawPath(Polygon({{-4.9, 6.4}, {-6.0, 8.1}, {-8.2, 7.6}, {-7.0, 5.9}}));
  p.setBrush(QColor(0, 255, 255));
  p.drawEllipse(QPointF(2.8, 0), 2.0, 1.1);
  p.restore();
}

// A few stars (x, y, icon colour) and the shot ahead of the ship.
constexpr std::array<std::array<int, 3>, 7> IconStars = {{
    {3, 4, 15}, {12, 2, 7}, {29, 15, 15}, {14, 29, 8}, {4, 13, 8}, {21, 6, 7}, {2, 30, 7},
}};
constexpr QRect IconShot(28, 2, 2, 2);
constexpr int IconShotColour = 11;

}  // namespace

QImage MakeIcon() {
  QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::black);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    DrawIconArt(p);
  }
  const QVector<QRgb> colours = IconPalette();
  QImage icon(32, 32, QImage::Format_Indexed8);
  icon.setColorTable(colours);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) icon.setPixel(x, y, Nearest(colours, canvas.pixel(x, y)));
  }
  for (const auto& d : IconStars) {
    if (icon.pixelIndex(d[0], d[1]) == 0) icon.setPixel(d[0], d[1], static_cast<uint>(d[2]));
  }
  for (int y = IconShot.top(); y <= IconShot.bottom(); ++y) {
    for (int x = IconShot.left(); x <= IconShot.right(); ++x) icon.setPixel(x, y, IconShotColour);
  }
  return icon;
}

QImage MakeDesktopIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  // The window icon's black field, with the rounded corners desktop icons have.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRectF(0, 0, 32, 32), 4, 4);
  const QVector<QRgb> colours = IconPalette();
  // Round where the 32-pixel icon has single pixels: large sizes show them.
  for (const auto& d : IconStars) {
    p.setBrush(QColor(colours[d[2]]));
    p.drawEllipse(QPointF(d[0] + 0.5, d[1] + 0.5), 0.6, 0.6);
  }
  p.setBrush(QColor(colours[IconShotColour]));
  p.drawEllipse(QRectF(IconShot));
  DrawIconArt(p);
  p.end();
  return icon.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pebblon::assets
