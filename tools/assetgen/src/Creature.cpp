/*
 * Draws the octopus with cairo in its 100-unit design box. DrawCreature paints the tentacles
 * marked `behind` first, then the front ones, then the head, so the head covers their roots. A
 * tentacle's spine is sampled from a cubic curve and, when it has a curl, extended by a shrinking
 * spiral; TaperedPath outlines the spine from the width recorded at each point. The head is
 * rotated about a fixed centre by the pose's tilt and built up in layers: gradient mantle, clipped
 * highlight and spots, outline, gloss, player mark, cheeks, eyes and mouth.
 */
#include "Creature.h"

#include <cmath>

#include "Marks.h"

namespace assetgen {
namespace {

constexpr Point kHeadCentre{50, 42};
constexpr double kHeadRx = 40, kHeadRy = 37;

// Returns the spine and appends one width per spine point to `widths`, which must start empty for
// the two to stay in step. The curve gives 21 points with widths going linearly from rootWidth to
// endWidth; a curl adds 14 more.
std::vector<Point> TentacleSpine(const TentacleShape& s, std::vector<double>& widths) {
  std::vector<Point> spine;
  constexpr int kCurve = 20, kCurl = 14;
  for (int i = 0; i <= kCurve; ++i) {
    const double t = double(i) / kCurve;
    spine.push_back(Bezier(s.root, s.c1, s.c2, s.end, t));
    widths.push_back(s.rootWidth + (s.endWidth - s.rootWidth) * t);
  }
  if (s.curl != 0) {
    // The tip rolls up on a circle that touches the end of the curve.
    const Point a = spine[kCurve - 1], b = spine[kCurve];
    // The heading of the last curve segment decides where the curl's circle sits.
    const double heading = std::atan2(b.y - a.y, b.x - a.x);
    const double side = s.curl > 0 ? 1 : -1;
    // The circle's centre lies perpendicular to the heading, curlRadius away, on the side picked
    // by the curl's sign; `start` points from that centre back toward the curve's end, so the
    // spiral continues from the tip.
    const double centreAngle = heading + side * M_PI / 2;
    const Point centre{b.x + std::cos(centreAngle) * s.curlRadius,
                       b.y + std::sin(centreAngle) * s.curlRadius};
    const double start = centreAngle + M_PI;
    for (int i = 1; i <= kCurl; ++i) {
      const double t = double(i) / kCurl;
      // Over the curl the radius shrinks to 65% and the width to 55%. With curlRadius 6.5 the last
      // point is 4.225 from the centre, so the tip rolls inward.
      const double r = s.curlRadius * (1 - 0.35 * t);
      // curl is the total angle swept in radians; a negative value runs the other way round.
      const double angle = start + s.curl * t;
      spine.push_back({centre.x + std::cos(angle) * r, centre.y + std::sin(angle) * r});
      widths.push_back(s.endWidth * (1 - 0.45 * t));
    }
  }
  return spine;
}

}  // namespace

CreatureColours RedCreature() {
  // The values are in the order light, base, dark, outline, cheek.
  return {Hex(0xFF9C8A), Hex(0xE8322E), Hex(0x9A1220), Hex(0x4A0610), Hex(0xFF7FA0)};
}
CreatureColours PurpleCreature() {
  return {Hex(0xE2A8FF), Hex(0xA646D8), Hex(0x5E1C8E), Hex(0x2C0848), Hex(0xFF8CC8)};
}
CreatureColours BlueCreature() {
  return {Hex(0x9AD8FF), Hex(0x2C86E8), Hex(0x163C9E), Hex(0x06184A), Hex(0xFF8CB4)};
}

std::vector<TentacleShape> StandingTentacles() {
  std::vector<TentacleShape> t;
  // Behind: two short ones peeking out between the front ones.
  t.push_back({{38, 70}, {36, 82}, {34, 90}, {32, 97}, -2.6, 4, 12, 6, true});
  t.push_back({{62, 70}, {64, 82}, {66, 90}, {68, 97}, 2.6, 4, 12, 6, true});
  // Front: splayed outwards, tips rolled up.
  t.push_back({{24, 66}, {14, 76}, {6, 80}, {4, 90}, -3.2, 5, 14, 6.5, false});
  t.push_back({{76, 66}, {86, 76}, {94, 80}, {96, 90}, 3.2, 5, 14, 6.5, false});
  t.push_back({{38, 72}, {34, 86}, {24, 94}, {18, 98}, 3.0, 4.5, 14, 6, false});
  t.push_back({{62, 72}, {66, 86}, {76, 94}, {82, 98}, -3.0, 4.5, 14, 6, false});
  t.push_back({{50, 74}, {50, 86}, {52, 94}, {56, 100}, -3.4, 4, 14, 6, false});
  return t;
}

void DrawTentacle(cairo_t* cr, const CreatureColours& c, const TentacleShape& s, double outline,
                  bool details) {
  std::vector<double> widths;
  const std::vector<Point> spine = TentacleSpine(s, widths);
  // Back tentacles are mixed toward the dark colour, so they read as further away.
  const Rgb base = s.behind ? Mix(c.base, c.dark, 0.45) : c.base;
  const Rgb light = s.behind ? Mix(c.light, c.dark, 0.5) : c.light;
  TaperedPath(cr, spine, widths);
  double minY = 1e9, maxY = -1e9;
  for (const Point& p : spine) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // A vertical gradient over the spine's y range; the 4 extra units put the darkest stop just
  // below the lowest point.
  UsePattern(cr, LinearGradient(0, minY, 0, maxY + 4, {Mix(light, base, 0.35), base, c.dark}));
  cairo_fill_preserve(cr);
  SetRgb(cr, c.outline);
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  if (!details || s.behind) return;
  // Suckers along the underside of the outer half.
  for (std::size_t i = spine.size() / 2; i + 2 < spine.size(); i += 3) {
    const Point a = spine[i], b = spine[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // A zero-length segment has no direction, and normalising it would divide by zero.
    if (len == 0) continue;
    dx /= len, dy /= len;
    // Suckers go on the side facing away from the curl's direction, offset along the segment's
    // normal (-dy, dx).
    const double side = s.curl > 0 ? -1 : 1;
    const double off = widths[i] * 0.22 * side;
    const double r = widths[i] * 0.2;
    EllipsePath(cr, a.x - dy * off, a.y + dx * off, r, r * 0.8);
    SetRgb(cr, Mix(c.light, Hex(0xFFF0E8), 0.5));
    cairo_fill_preserve(cr);
    SetRgb(cr, c.dark);
    cairo_set_line_width(cr, outline * 0.35);
    cairo_stroke(cr);
  }
}

void DrawCreatureHead(cairo_t* cr, const CreatureColours& c, const CreaturePose& pose) {
  const double ow = pose.outlineWidth;
  cairo_save(cr);
  // Rotating about the head centre keeps the mantle in place while it tilts.
  cairo_translate(cr, kHeadCentre.x, kHeadCentre.y);
  cairo_rotate(cr, pose.headTilt);
  cairo_translate(cr, -kHeadCentre.x, -kHeadCentre.y);

  // Mantle: a round bulb, a little narrower at the bottom.
  auto headPath = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 5);
    cairo_curve_to(cr, 74, 5, 91, 22, 90, 44);
    cairo_curve_to(cr, 89, 64, 74, 78, 50, 78);
    cairo_curve_to(cr, 26, 78, 11, 64, 10, 44);
    cairo_curve_to(cr, 9, 22, 26, 5, 50, 5);
    cairo_close_path(cr);
  };
  headPath();
  UsePattern(cr, RadialGradient(36, 24, 2, 50, 44, 50,
                                {Mix(c.light, Hex(0xFFFFFF), 0.25), c.light, c.base, c.base,
                                 Mix(c.base, c.dark, 0.6), c.dark}));
  cairo_fill_preserve(cr);
  // The save/restore pair limits the clip to the highlight and spots, so the outline and the
  // features are not cut off at the mantle edge.
  cairo_save(cr);
  cairo_clip(cr);
  // Reflected light along the lower right of the mantle.
  cairo_set_line_width(cr, 6);
  SetRgb(cr, c.light, 0.22);
  // In cairo's y-down space, angles 0.2 to 1.3 rad sweep the lower right of the mantle.
  cairo_arc(cr, 50, 42, 34, 0.2, 1.3);
  cairo_stroke(cr);
  if (pose.details) {
    for (const auto& spot : {Point{70, 20}, Point{78, 32}, Point{64, 13}, Point{24, 30}}) {
      EllipsePath(cr, spot.x, spot.y, 3.2, 2.4);
      SetRgb(cr, c.dark, 0.28);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  headPath();
  SetRgb(cr, c.outline);
  cairo_set_line_width(cr, ow);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  Gloss(cr, 33, 21, 13, 7.5, -0.55, 0.92);
  Gloss(cr, 63, 13, 3.2, 2.4, 0.3, 0.85);
  // Over the gloss, which would otherwise wash the mark's edges out.
  if (pose.markOfPlayer != 0) DrawMark(cr, PlayerMark(pose.markOfPlayer), c, ow);

  // Cheeks.
  for (double x : {23.0, 77.0}) {
    EllipsePath(cr, x, 60, 6.5, 4.2);
    SetRgb(cr, c.cheek, 0.55);
    cairo_fill(cr);
  }

  // Eyes.
  for (double x : {36.0, 64.0}) {
    const double ey = 46;
    // Closed eyes are just an arc; the continue skips the white, pupil and glints.
    if (pose.happyEyes) {
      cairo_new_path(cr);
      cairo_arc_negative(cr, x, ey + 4, 8, -0.3, -M_PI + 0.3);
      SetRgb(cr, c.outline);
      cairo_set_line_width(cr, ow * 1.3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    EllipsePath(cr, x, ey, 11, 13);
    UsePattern(
        cr, LinearGradient(0, ey - 13, 0, ey + 13, {Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xD8E0F0)}));
    cairo_fill_preserve(cr);
    SetRgb(cr, c.outline);
    cairo_set_line_width(cr, ow * 0.9);
    cairo_stroke(cr);
    // lookX of ±1 moves the pupil 4 units and lookY of ±1 moves it 5; the defaults 0.15 and 0.25
    // shift it by (0.6, 1.25).
    const double px = x + pose.lookX * 4, py = ey + pose.lookY * 5;
    EllipsePath(cr, px, py, 6.6, 7.6);
    UsePattern(cr, RadialGradient(px, py + 3, 1, px, py, 8, {Hex(0x3A2A6A), Hex(0x100820)}));
    cairo_fill(cr);
    EllipsePath(cr, px - 2.4, py - 3.2, 2.8, 2.8);
    SetRgb(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    EllipsePath(cr, px + 2.6, py + 2.8, 1.2, 1.2);
    cairo_fill(cr);
  }

  // Mouth.
  cairo_new_path(cr);
  if (pose.openMouth) {
    cairo_move_to(cr, 41, 62);
    cairo_curve_to(cr, 44, 73, 56, 73, 59, 62);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x5A0A18));
    cairo_fill_preserve(cr);
    SetRgb(cr, c.outline);
    cairo_set_line_width(cr, ow * 0.8);
    cairo_stroke(cr);
    EllipsePath(cr, 50, 68.5, 4.5, 2.2);
    SetRgb(cr, Hex(0xFF7A90));
    cairo_fill(cr);
  } else {
    // The arc runs below its centre at y 60 because y grows downward, which makes it a smile.
    cairo_arc(cr, 50, 60, 7.5, 0.35, M_PI - 0.35);
    SetRgb(cr, c.outline);
    cairo_set_line_width(cr, ow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawCreature(cairo_t* cr, const CreatureColours& c, const CreaturePose& pose) {
  // An empty tentacle list means the standing pose; either way the list is copied into a local
  // vector.
  const std::vector<TentacleShape> tentacles =
      pose.tentacles.empty() ? StandingTentacles() : pose.tentacles;
  // Two passes, so every back tentacle lies under every front one, whatever the order of the list.
  for (const TentacleShape& t : tentacles) {
    if (t.behind) DrawTentacle(cr, c, t, pose.outlineWidth, pose.details);
  }
  for (const TentacleShape& t : tentacles) {
    if (!t.behind) DrawTentacle(cr, c, t, pose.outlineWidth, pose.details);
  }
  DrawCreatureHead(cr, c, pose);
}

}  // namespace assetgen
