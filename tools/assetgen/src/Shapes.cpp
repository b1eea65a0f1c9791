/*
 * Wraps Cairo text, paths and patterns for the picture code. The path helpers only append to the
 * current path, so callers fill or stroke afterwards. The gradient builders return a pattern that
 * UsePattern installs and then releases. Font faces are loaded through FreeType from a fixed
 * folder, once each, and kept for the whole run.
 */
#include "Shapes.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

cairo_font_face_t* LoadFace(const std::string& file) {
  // One FreeType library is created on first use and shared by every face; if its init fails, the
  // first call throws.
  static FT_Library library = [] {
    FT_Library l;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType init failed");
    return l;
  }();
  FT_Face ftFace;
  const std::string path = kFontFolder + file;
  if (FT_New_Face(library, path.c_str(), 0, &ftFace) != 0) {
    throw std::runtime_error("cannot open " + path);
  }
  // Lives as long as the program: the faces of the generator are never freed.
  return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
}

// Hinting of outlines and metrics is turned off, so glyph shapes and extents follow the requested
// size without snapping to the pixel grid.
void UseFace(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

cairo_font_face_t* BoldFace() {
  static cairo_font_face_t* face = LoadFace("DejaVuSans-Bold.ttf");
  return face;
}

void UseBoldFont(cairo_t* cr, double size) {
  UseFace(cr, BoldFace(), size);
}

void UseMonoFont(cairo_t* cr, double size) {
  static cairo_font_face_t* face = LoadFace("DejaVuSansMono-Bold.ttf");
  UseFace(cr, face, size);
}

cairo_text_extents_t InkExtents(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e;
}

void CentredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
  const cairo_text_extents_t e = InkExtents(cr, text);
  // The bearings give the ink box's offset from the current point, so subtracting them plus half
  // the size centres the box. Example: width 40, height 20, x_bearing 2, y_bearing -18 at (100,
  // 50) moves to (78, 58), putting the ink at x 80..120 and y 40..60.
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
  cairo_text_path(cr, text.c_str());
}

void FittedTextPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h) {
  const cairo_text_extents_t e = InkExtents(cr, text);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Extents are measured before the scale, so an ink box e.width wide becomes exactly w wide. The
  // stretch is set separately per axis and needs text with ink in both directions.
  cairo_scale(cr, w / e.width, h / e.height);
  cairo_move_to(cr, -e.x_bearing, -e.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  // A unit circle under the scale becomes the ellipse. The matrix is restored before the caller
  // strokes, so the pen width stays round.
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  // Corners are traced from the top right in turn; cairo_arc joins each arc to the previous one
  // with a straight edge. r should not exceed half of w or h.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_sub_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

Point Bezier(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  // The Bernstein weights sum to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weights the points
  // 1/8, 3/8, 3/8, 1/8.
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

void TaperedPath(cairo_t* cr, const std::vector<Point>& spine, const std::vector<double>& widths) {
  const std::size_t n = spine.size();
  if (n < 2) return;
  std::vector<Point> left(n), right(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction at each point runs from its previous to its next neighbour, one-sided at both
    // ends. widths must hold at least as many entries as the spine, and a zero-length direction
    // collapses both sides onto the point.
    const Point a = spine[i == 0 ? 0 : i - 1];
    const Point b = spine[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len > 0) dx /= len, dy /= len;
    const double h = widths[i] / 2;
    left[i] = {spine[i].x - dy * h, spine[i].y + dx * h};
    right[i] = {spine[i].x + dy * h, spine[i].y - dx * h};
  }
  cairo_new_sub_path(cr);
  for (std::size_t i = 0; i < n; ++i) cairo_line_to(cr, left[i].x, left[i].y);
  // Round tip.
  const Point tip = spine[n - 1];
  const double angle = std::atan2(left[n - 1].y - tip.y, left[n - 1].x - tip.x);
  // left lies along (-dy, dx) and right the opposite way, so half a turn of decreasing angle from
  // left ends on right. For a spine heading along +x, the arc runs from straight down, through the
  // forward direction, to straight up. The first point gets no cap: closing the path joins
  // right[0] to left[0] with a flat edge.
  cairo_arc_negative(cr, tip.x, tip.y, widths[n - 1] / 2, angle, angle - M_PI);
  for (std::size_t i = n; i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
  cairo_close_path(cr);
}

cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                const std::vector<Rgb>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // Stops sit at i / (count - 1): three colours land at 0, 0.5 and 1, and a single colour sits
    // at 0.
    const double t = stops.size() == 1 ? 0 : double(i) / double(stops.size() - 1);
    cairo_pattern_add_color_stop_rgb(p, t, stops[i].r, stops[i].g, stops[i].b);
  }
  return p;
}

cairo_pattern_t* RadialGradient(double cx0, double cy0, double r0, double cx1, double cy1,
                                double r1, const std::vector<Rgb>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const double t = stops.size() == 1 ? 0 : double(i) / double(stops.size() - 1);
    cairo_pattern_add_color_stop_rgb(p, t, stops[i].r, stops[i].g, stops[i].b);
  }
  return p;
}

void UsePattern(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // Pattern and arc share the rotated, scaled unit space, and the fill runs before the restore.
  // The highlight is therefore an ellipse of radii rx and ry tilted by angle, fading from alpha at
  // the centre, through 0.8 alpha at 0.55, to clear at the rim.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

}  // namespace assetgen
