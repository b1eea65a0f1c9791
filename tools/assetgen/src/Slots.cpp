/*
 * Draws the board slot as an extruded hexagon in layers, each painted over the last. The order is:
 * three shaded front sides, the dark silhouette and inner edge lines, the bevelled top face with
 * its inner field and highlight, then the face outline. Outlined and Filled add one more line just
 * inside that outline. SlotPicture draws one tile at full scale on its own canvas and resolves it;
 * the mini and editor pictures use simpler shapes of their own.
 */
#include "Slots.h"

#include <cmath>
#include <vector>

#include "Shapes.h"

namespace assetgen {
namespace {

// The hexagon the board lattice (column step (47, 5), row step (10, 27)) tiles the plane with,
// around its centre: right, lower right, bottom, left, upper left, top.
const Point kHex[6] = {{28, -5.67}, {19, 10.67},   {-9, 16.33},
                       {-28, 5.67}, {-19, -10.67}, {9, -16.33}};
constexpr double kTileScale = 0.86;  // leaves a gap between neighbouring tiles
constexpr double kDepth = 7;

struct SlotColours {
  Rgb faceBack, faceFront, rimLight, rimDark, sideLeft, sideFront, sideRight, outline;
};

// Only Bright has its own colours; Plain, Outlined and Filled share the second set, and Filled
// later replaces the inner field.
SlotColours ColoursFor(SlotStyle style) {
  if (style == SlotStyle::Bright) {
    return {Hex(0xA8DCFF), Hex(0x5AA8FF), Hex(0xE0F4FF), Hex(0x2E78E0),
            Hex(0x3C8CF0), Hex(0x2466C8), Hex(0x1A4CA0), Hex(0x0A2060)};
  }
  return {Hex(0x4C8EEA), Hex(0x1E5CC4), Hex(0x96C6FF), Hex(0x123E98),
          Hex(0x1C4FAA), Hex(0x143C88), Hex(0x0E2C68), Hex(0x040E36)};
}

// The six corners keep the order of kHex, so index 0 is the right corner and 2 the bottom one.
std::vector<Point> Face(double cx, double cy, double scale) {
  std::vector<Point> p;
  for (const Point& v : kHex) p.push_back({cx + v.x * scale, cy + v.y * scale});
  return p;
}

}  // namespace

void DrawSlot(cairo_t* cr, double cx, double cy, double scale, SlotStyle style) {
  const SlotColours c = ColoursFor(style);
  const double s = kTileScale * scale;
  const double depth = kDepth * scale;
  const std::vector<Point> top = Face(cx, cy, s);
  // The outline never gets thinner than 0.8 px: at scale 0.5 it is 0.8 rather than 0.55.
  const double ow = std::max(0.8, 1.1 * scale);

  // Front edges: the three sides below the face, lit from the upper left.
  const Rgb sides[3] = {c.sideRight, c.sideFront, c.sideLeft};
  for (int i = 0; i < 3; ++i) {
    // Edges 0-1, 1-2 and 2-3 are the lower three. Each is dropped by depth into a quad, shaded
    // darker toward its foot by mixing in 45% of the outline colour.
    const Point a = top[i], b = top[i + 1];
    PolygonPath(cr, {a, b, {b.x, b.y + depth}, {a.x, a.y + depth}});
    UsePattern(cr, LinearGradient(0, std::min(a.y, b.y), 0, std::max(a.y, b.y) + depth,
                                  {sides[i], Mix(sides[i], c.outline, 0.45)}));
    cairo_fill(cr);
  }
  // Outline of the whole tile.
  std::vector<Point> silhouette = {top[0],
                                   {top[0].x, top[0].y + depth},
                                   {top[1].x, top[1].y + depth},
                                   {top[2].x, top[2].y + depth},
                                   {top[3].x, top[3].y + depth},
                                   top[3],
                                   top[4],
                                   top[5]};
  // Outer contour of face plus sides: the right corner, the four dropped lower corners, then back
  // over the left, upper-left and top corners.
  PolygonPath(cr, silhouette);
  SetRgb(cr, c.outline);
  cairo_set_line_width(cr, ow);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  for (int i = 1; i <= 2; ++i) {
    // The two inner vertical edges are stroked together in one pass, fainter and thinner than the
    // silhouette.
    cairo_move_to(cr, top[i].x, top[i].y);
    cairo_line_to(cr, top[i].x, top[i].y + depth);
  }
  SetRgb(cr, c.outline, 0.6);
  cairo_set_line_width(cr, ow * 0.7);
  cairo_stroke(cr);

  // Top face: a bevelled rim, light at the back and dark at the front, around a flat field.
  const double minY = top[5].y, maxY = top[2].y;
  PolygonPath(cr, top);
  UsePattern(cr, LinearGradient(top[4].x, minY, top[1].x, maxY, {c.rimLight, c.rimDark}));
  cairo_fill(cr);
  // At scale 1 the face reaches 28 * 0.86 = 24.08 px right of centre and the field 28 * 0.688 =
  // 19.26 px. That leaves a rim about 5 px wide, with the field shifted 0.3 px down.
  const std::vector<Point> inner = Face(cx, cy + 0.3 * scale, s * 0.8);
  PolygonPath(cr, inner);
  if (style == SlotStyle::Filled) {
    UsePattern(cr, LinearGradient(0, minY, 0, maxY, {Hex(0xFFFFA0), Hex(0xFFF030), Hex(0xF8C800)}));
  } else {
    UsePattern(cr, LinearGradient(top[4].x, minY, top[1].x, maxY, {c.faceBack, c.faceFront}));
  }
  cairo_fill(cr);
  if (style == SlotStyle::Filled) {
    Gloss(cr, cx - 7 * scale, cy - 5 * scale, 11 * scale, 4.5 * scale, -0.18, 0.95);
  } else {
    Gloss(cr, cx - 8 * scale, cy - 6 * scale, 10 * scale, 3.5 * scale, -0.2, 0.28);
  }
  PolygonPath(cr, top);
  SetRgb(cr, c.outline);
  cairo_set_line_width(cr, ow);
  cairo_stroke(cr);

  if (style == SlotStyle::Outlined || style == SlotStyle::Filled) {
    PolygonPath(cr, Face(cx, cy, s * 0.95));
    SetRgb(cr, style == SlotStyle::Filled ? Hex(0xFFFFFF) : Hex(0xFFF200));
    cairo_set_line_width(cr, style == SlotStyle::Filled ? 1.0 * scale : 1.6 * scale);
    cairo_stroke(cr);
  }
}

Artwork SlotPicture(SlotStyle style) {
  CairoCanvas canvas(55, 60);
  // At scale 1 the tile spans x 1.92..50.08 and y 8.96..44.04 around (26, 23), inside the 55 x 60
  // canvas.
  DrawSlot(canvas.cr(), kSlotFaceX, kSlotFaceY, 1.0, style);
  return canvas.Resolve();
}

Artwork MiniSlotPicture() {
  CairoCanvas canvas(10, 11);
  cairo_t* cr = canvas.cr();
  // Too small for the full tile: face, one front band and an outline, pixel-snapped.
  const std::vector<Point> top = Face(5, 4.3, 0.165);
  PolygonPath(cr, {top[0],
                   {top[0].x, top[0].y + 2.2},
                   {top[1].x, top[1].y + 2.2},
                   {top[2].x, top[2].y + 2.2},
                   {top[3].x, top[3].y + 2.2},
                   top[3],
                   top[4],
                   top[5]});
  SetRgb(cr, Hex(0x0C2A78));
  cairo_fill(cr);
  PolygonPath(cr, top);
  UsePattern(cr, LinearGradient(0, 1, 0, 8, {Hex(0x7CB8FF), Hex(0x2E70DA)}));
  cairo_fill(cr);
  // A threshold of 110 also keeps pixels with alpha 110..127 that the default of 128 would drop.
  return canvas.Resolve(110);
}

Artwork EditorSlotPicture() {
  CairoCanvas canvas(37, 36);
  cairo_t* cr = canvas.cr();
  auto octagon = [&](double inset) {
    const double x0 = 1 + inset, y0 = 1 + inset, x1 = 36 - inset, y1 = 35 - inset;
    // The corner cut shrinks with the inset: 9.8 for the outer octagon at 0.5 and 8.6 for the
    // inner one at 3.5, leaving a border about 3 px wide along the straight sides.
    const double c = 10 - inset * 0.4;
    PolygonPath(cr, {{x0 + c, y0},
                     {x1 - c, y0},
                     {x1, y0 + c},
                     {x1, y1 - c},
                     {x1 - c, y1},
                     {x0 + c, y1},
                     {x0, y1 - c},
                     {x0, y0 + c}});
  };
  octagon(0.5);
  UsePattern(cr, LinearGradient(0, 0, 37, 36, {Hex(0x9CCBFF), Hex(0x4A8AE8), Hex(0x2A5CC0)}));
  cairo_fill(cr);
  octagon(3.5);
  UsePattern(cr, LinearGradient(0, 0, 37, 36, {Hex(0x1A3E9A), Hex(0x0C2466)}));
  cairo_fill(cr);
  return canvas.Resolve();
}

}  // namespace assetgen
