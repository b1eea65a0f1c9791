/*
 * Paints the 640 × 480 title picture in layers on one cairo context, each layer covering the
 * earlier ones. TitlePicture sets the order: stone wall, ledge, glow and vignette, bubbles, the
 * hugging pair with hearts, the lettered name and a credit line. Every random detail comes from
 * Rng with a fixed seed, so each run paints the same picture. TitleLettering is public and also
 * draws the start window's title at a smaller size. Helpers that change the transform or clip wrap
 * the change in cairo_save and cairo_restore, so the next layer starts clean.
 */
#include "Title.h"

#include <cmath>
#include <vector>

#include "Creature.h"
#include "Lettering.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// StoneWall adds rows only while they start above kFloorTop, and Floor paints the ledge's top face
// between these two heights.
constexpr double kFloorTop = 388;    // the ledge the two stand on
constexpr double kFloorFront = 414;  // where its front face begins

// Rows are 40 to 54 px tall and start at -18, so the top row is cut by the picture's edge. Odd
// rows start further left, which staggers the joints. All details come from one Rng in drawing
// order, so adding or removing a single rng call changes every block after it.
void StoneWall(cairo_t* cr) {
  SetRgb(cr, Hex(0x070A22));
  cairo_paint(cr);
  Rng rng(42);
  double y = -18;
  int row = 0;
  while (y < kFloorTop) {
    const double h = rng.Range(40, 54);
    double x = row % 2 ? -rng.Range(20, 60) : -rng.Range(0, 30);
    while (x < 640) {
      const double w = rng.Range(62, 118);
      const double m = 2.5;  // half the mortar joint
      const double j = 2.5;  // irregularity of the corners
      // Each corner is inset by half the joint plus up to 2.5 px of jitter, so neighbouring blocks
      // leave at least a 5 px gap of the dark background as mortar.
      const std::vector<Point> corners = {
          {x + m + rng.Range(0, j), y + m + rng.Range(0, j)},
          {x + w - m - rng.Range(0, j), y + m + rng.Range(0, j)},
          {x + w - m - rng.Range(0, j), y + h - m - rng.Range(0, j)},
          {x + m + rng.Range(0, j), y + h - m - rng.Range(0, j)}};
      // Rounded irregular block.
      cairo_new_path(cr);
      const double r = 7;
      for (int i = 0; i < 4; ++i) {
        // p1 and p2 lie r px back along the two edges that meet at corner b. A curve with both
        // control points on b rounds the corner between them.
        const Point a = corners[(i + 3) % 4], b = corners[i], c = corners[(i + 1) % 4];
        auto toward = [r](Point from, Point to) {
          const double len = std::hypot(to.x - from.x, to.y - from.y);
          return Point{from.x + (to.x - from.x) * r / len, from.y + (to.y - from.y) * r / len};
        };
        const Point p1 = toward(b, a), p2 = toward(b, c);
        if (i == 0)
          cairo_move_to(cr, p1.x, p1.y);
        else
          cairo_line_to(cr, p1.x, p1.y);
        cairo_curve_to(cr, b.x, b.y, b.x, b.y, p2.x, p2.y);
      }
      cairo_close_path(cr);
      // tone moves all channels together, while hue trades red against blue so the blocks vary
      // slightly in colour.
      const double tone = rng.Range(-0.06, 0.06);
      const double hue = rng.Range(-0.03, 0.03);
      const Rgb base{0.13 + tone + hue, 0.2 + tone, 0.42 + tone * 1.5 - hue};
      const Rgb light = Mix(base, Hex(0x8CB0FF), 0.3);
      const Rgb dark = Mix(base, Hex(0x050818), 0.55);
      UsePattern(cr, LinearGradient(x, y, x + w * 0.6, y + h * 1.2, {light, base, dark}));
      cairo_fill_preserve(cr);
      cairo_save(cr);
      // The clip keeps the edge strokes, pits and crack inside the block, and keeping the path
      // lets the strokes reuse it. The restore at the end of the block undoes both the clip and
      // the transform.
      cairo_clip_preserve(cr);
      // Lit top edge, shaded bottom edge.
      cairo_set_line_width(cr, 4);
      cairo_save(cr);
      cairo_translate(cr, 1.5, 2.5);
      SetRgb(cr, Hex(0xA8C4FF), 0.22);
      cairo_stroke_preserve(cr);
      cairo_restore(cr);
      cairo_translate(cr, -1.5, -2.5);
      SetRgb(cr, Hex(0x02040C), 0.35);
      cairo_stroke(cr);
      // Drops the translation left by the stroke passes, so the pits and crack are placed in
      // picture coordinates.
      cairo_identity_matrix(cr);
      // Pits and grains.
      for (int k = 0; k < 14; ++k) {
        const double px = rng.Range(x + 4, x + w - 4), py = rng.Range(y + 4, y + h - 4);
        const double pr = rng.Range(0.8, 2.6);
        EllipsePath(cr, px, py, pr, pr * rng.Range(0.6, 1.0));
        if (k % 3 == 0)
          SetRgb(cr, Hex(0x9CB8FF), 0.12);
        else
          SetRgb(cr, Hex(0x02040C), 0.22);
        cairo_fill(cr);
      }
      // About one block in four gets a crack. It starts 4 px below the top and takes four steps of
      // h/5 down, each wandering up to 6 px sideways.
      if (rng.Uniform() < 0.25) {
        // A crack.
        double cx = rng.Range(x + 10, x + w - 10), cy = y + 4;
        cairo_move_to(cr, cx, cy);
        for (int k = 0; k < 4; ++k) {
          cx += rng.Range(-6, 6);
          cy += h / 5;
          cairo_line_to(cr, cx, cy);
        }
        SetRgb(cr, Hex(0x02040C), 0.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
      x += w;
    }
    y += h;
    ++row;
  }
}

// The slanted joints lean 14 px right from the front edge back to the top edge. Both loops draw
// from one Rng, so the joint widths shift the front-face blocks. The front blocks run 10 px past
// the bottom, so their lower rounded corners fall off the picture.
void Floor(cairo_t* cr) {
  // Top of the ledge, seen from above.
  cairo_rectangle(cr, 0, kFloorTop, 640, kFloorFront - kFloorTop);
  UsePattern(cr, LinearGradient(0, kFloorTop, 0, kFloorFront, {Hex(0x1E2E6A), Hex(0x3A56A8)}));
  cairo_fill(cr);
  Rng rng(9);
  for (double x = -20; x < 640;) {
    const double w = rng.Range(70, 130);
    cairo_move_to(cr, x, kFloorFront);
    cairo_line_to(cr, x + 14, kFloorTop);
    SetRgb(cr, Hex(0x0A1030), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    x += w;
  }
  cairo_move_to(cr, 0, kFloorTop + 0.5);
  cairo_line_to(cr, 640, kFloorTop + 0.5);
  SetRgb(cr, Hex(0x04061A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Front face of big blocks.
  for (double x = -30; x < 640;) {
    const double w = rng.Range(110, 170);
    RoundedRectPath(cr, x + 2, kFloorFront + 2, w - 4, 480 - kFloorFront + 10, 6);
    const double tone = rng.Range(-0.03, 0.03);
    const Rgb base{0.08 + tone, 0.12 + tone, 0.3 + tone};
    UsePattern(
        cr, LinearGradient(0, kFloorFront, 0, 480,
                           {Mix(base, Hex(0x6080D0), 0.3), base, Mix(base, Hex(0x000000), 0.4)}));
    cairo_fill(cr);
    x += w;
  }
  cairo_move_to(cr, 0, kFloorFront + 1);
  cairo_line_to(cr, 640, kFloorFront + 1);
  SetRgb(cr, Hex(0x8CA8F0), 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The vignette is clear within 200 px of the centre and reaches 0.7 alpha at 460 px. A corner,
// about 400 px away, gets about 0.54.
void Lighting(cairo_t* cr) {
  // A soft glow behind the pair and a darker rim round the picture.
  cairo_pattern_t* glow = cairo_pattern_create_radial(320, 250, 20, 320, 250, 300);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.55, 0.75, 1, 0.32);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.55, 0.75, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_pattern_t* vignette = cairo_pattern_create_radial(320, 240, 200, 320, 240, 460);
  cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0.04, 0);
  cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0.04, 0.7);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);
}

// Bubbles alternate sides, x 14 to 110 or 530 to 626, so they stay clear of the middle where the
// pair stands. Each one has a faint fill, a bright rim and a highlight up and to the left.
void Bubbles(cairo_t* cr) {
  Rng rng(5);
  for (int i = 0; i < 22; ++i) {
    const bool left = i % 2 == 0;
    const double x = left ? rng.Range(14, 110) : rng.Range(530, 626);
    const double y = rng.Range(140, 380);
    const double r = rng.Range(2.5, 9);
    EllipsePath(cr, x, y, r, r);
    SetRgb(cr, Hex(0x8CC8FF), 0.18);
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0xC8E8FF), 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    EllipsePath(cr, x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.22);
    SetRgb(cr, Hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
  }
}

// The heart is traced in a design box about 100 units wide under rotate and scale. cairo keeps the
// path in device space, so it keeps that shape after the restore, while the gradient and line
// width are set in picture units. Size 46 gives a 2.09 px outline; the width never drops below
// 1.5.
void Heart(cairo_t* cr, double cx, double cy, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size / 100, size / 100);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 38);
  cairo_curve_to(cr, -30, 12, -52, -4, -48, -26);
  cairo_curve_to(cr, -44, -46, -14, -52, 0, -28);
  cairo_curve_to(cr, 14, -52, 44, -46, 48, -26);
  cairo_curve_to(cr, 52, -4, 30, 12, 0, 38);
  cairo_close_path(cr);
  cairo_restore(cr);
  UsePattern(cr, RadialGradient(cx - size * 0.2, cy - size * 0.25, 1, cx, cy, size * 0.55,
                                {Hex(0xFFB0C8), Hex(0xFF4070), Hex(0xC00838)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x500010));
  cairo_set_line_width(cr, std::max(1.5, size / 22));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  Gloss(cr, cx - size * 0.22, cy - size * 0.2, size * 0.12, size * 0.07, -0.6, 0.9);
}

// A unit circle filled with a radial fade and scaled by rx and ry gives a soft elliptical shadow
// from one gradient.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

constexpr double kScale = 2.35;
// The creature's design-box coordinates are multiplied by kScale around these points.
constexpr Point kRedAt{104, 152};  // top-left of the red one's design box
constexpr Point kBlueAt{300, 152};

void Place(cairo_t* cr, Point at) {
  cairo_translate(cr, at.x, at.y);
  cairo_scale(cr, kScale, kScale);
}

// Drawn back to front so the limbs interlock. Blue's arm goes first, behind everything, then
// blue's body and head, red's tentacles, red's arm over blue, and red's head. Blue's arm is then
// drawn again, clipped to x 0..150, y 200..282, so only its tip lies over red. Both arms are in
// picture coordinates, so they are drawn without Place, and their outline is pre-scaled (1.7 ×
// 2.35 ≈ 4) to match the placed parts. The hearts come last, on top.
void Pair(cairo_t* cr) {
  const CreatureColours red = RedCreature(), blue = BlueCreature();
  CreaturePose redPose, bluePose;
  for (CreaturePose* p : {&redPose, &bluePose}) {
    p->happyEyes = true;
    p->openMouth = true;
    p->details = true;
    p->outlineWidth = 1.7;
  }
  redPose.headTilt = 0.13;
  bluePose.headTilt = -0.13;
  const double ow = 1.7 * kScale;

  Shadow(cr, 320, kFloorTop + 12, 250, 16);

  // Blue's arm round the red one's back: it leaves from behind blue's head and passes behind red;
  // its tip comes round over red's left shoulder.
  const TentacleShape blueArm{{340, 300}, {250, 352}, {120, 350}, {112, 262}, 2.7,
                              15,         34,         15,         false};
  DrawTentacle(cr, blue, blueArm, ow, true);

  // The blue one, behind.
  cairo_save(cr);
  Place(cr, kBlueAt);
  for (const TentacleShape& t : StandingTentacles()) DrawTentacle(cr, blue, t, 1.7, true);
  DrawCreatureHead(cr, blue, bluePose);
  cairo_restore(cr);

  // Red's arm round blue's middle, in front of it.
  const TentacleShape redArm{{290, 318}, {360, 368}, {480, 366}, {522, 286}, -2.7,
                             15,         34,         15,         false};
  cairo_save(cr);
  Place(cr, kRedAt);
  for (const TentacleShape& t : StandingTentacles()) DrawTentacle(cr, red, t, 1.7, true);
  cairo_restore(cr);
  DrawTentacle(cr, red, redArm, ow, true);
  cairo_save(cr);
  Place(cr, kRedAt);
  DrawCreatureHead(cr, red, redPose);
  cairo_restore(cr);

  // Blue's tip again, now in front of red's shoulder.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 200, 150, 82);
  cairo_clip(cr);
  DrawTentacle(cr, blue, blueArm, ow, true);
  cairo_restore(cr);

  Heart(cr, 321, 146, 46, 0.05);
  Heart(cr, 378, 136, 20, 0.35);
  Heart(cr, 266, 140, 15, -0.35);
}

void Name(cairo_t* cr) {
  TitleLettering(cr, "KRAKLIN", 320, 100, 96, 540);
}

// Two passes: a dark copy offset by 1.2 px, then light text over it. The right-hand text is placed
// by its ink extents, so its visible ink ends at x 626 whatever the glyph bearing.
void Credits(cairo_t* cr) {
  UseBoldFont(cr, 12);
  const char* left = "KRAKLIN v1";
  const char* right = "\u00A9 DRAVELON";
  const cairo_text_extents_t e = InkExtents(cr, right);
  for (int pass = 0; pass < 2; ++pass) {
    const double d = pass == 0 ? 1.2 : 0;
    SetRgb(cr, pass == 0 ? Hex(0x02030C) : Hex(0xB8CCF4));
    cairo_move_to(cr, 12 + d, 466 + d);
    cairo_show_text(cr, left);
    cairo_move_to(cr, 626 - e.width - e.x_bearing + d, 466 + d);
    cairo_show_text(cr, right);
  }
}

}  // namespace

void TitleLettering(cairo_t* cr, const std::string& name, double centreX, double baseline,
                    double size, double maxWidth) {
  // Every offset and width below is multiplied by k, so the lettering keeps its proportions at any
  // size.
  const double k = size / 96;  // the proportions were drawn at 96
  UseBoldFont(cr, size);
  const cairo_text_extents_t all = InkExtents(cr, name);
  // Letters are squeezed horizontally only when the name would be too wide. For example, an ink
  // width of 600 with maxWidth 540 gives sx 0.9.
  const double sx = std::min(1.0, maxWidth / all.width);
  double pen = centreX - all.width * sx / 2;
  cairo_new_path(cr);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string letter(1, name[i]);
    cairo_text_extents_t e = InkExtents(cr, letter);
    // phase is 0 at the fourth letter. Its centre sits 5k below the baseline, while a letter three
    // steps away gets 5k·cos(2.7) − 6k, about 10.5k above it. The rotation grows 0.035 rad per
    // step.
    const double phase = double(i) - 3;
    cairo_save(cr);
    cairo_translate(cr, pen + (e.x_advance * sx) / 2,
                    baseline + k * 5 * std::cos(phase * 0.9) - k * 2 * std::abs(phase));
    cairo_rotate(cr, phase * 0.035);
    cairo_scale(cr, sx, 1);
    cairo_move_to(cr, -e.x_advance / 2 + 0, 0);
    cairo_text_path(cr, letter.c_str());
    cairo_restore(cr);
    pen += e.x_advance * sx;
  }
  // The copied path is replayed for each layer, because filling and stroking consume the current
  // path.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each layer fills the letters and strokes them at the given width. Half of each stroke shows
  // outside the letters, so a wider earlier layer rims the next one.
  auto fat = [&](double width) {
    cairo_append_path(cr, path);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  cairo_save(cr);
  // The shadow layer is appended under a (5k, 7k) translation, so the copied path lands offset
  // down and to the right.
  cairo_translate(cr, 5 * k, 7 * k);
  SetRgb(cr, Hex(0x020410), 0.85);
  fat(18 * k);
  cairo_restore(cr);
  SetRgb(cr, Hex(0x2A0008));
  fat(17 * k);
  UsePattern(cr, LinearGradient(0, baseline - 76 * k, 0, baseline + 12 * k,
                                {Hex(0xFFF8B0), Hex(0xFFD828), Hex(0xF09800)}));
  fat(11 * k);
  cairo_append_path(cr, path);
  BevelStyle style = RedMetalStyle(3.5 * k);
  style.outlineWidth = 1.2 * k;
  DrawBevelled(cr, baseline - 70 * k, baseline + 2 * k, style);
  cairo_path_destroy(path);
}

// The call order sets the stacking: each layer covers those drawn before it.
Artwork TitlePicture() {
  CairoCanvas canvas(640, 480);
  cairo_t* cr = canvas.cr();
  StoneWall(cr);
  Floor(cr);
  Lighting(cr);
  Bubbles(cr);
  Pair(cr);
  Name(cr);
  Credits(cr);
  return canvas.Resolve();
}

}  // namespace assetgen
