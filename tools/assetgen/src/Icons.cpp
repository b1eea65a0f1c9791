/*
 * Draws the small pictures, each on its own fixed-size CairoCanvas that is resolved into an
 * Artwork at the end. Most shapes follow one pattern: build a path, fill it with
 * cairo_fill_preserve, then stroke the same path, so half of each outline lies over its fill. The
 * creature pictures reuse DrawCreature or DrawCreatureHead, fitting the design box to the canvas
 * with a translate and scale. Later shapes paint over earlier ones, so the order of the steps
 * decides what overlaps what.
 */
#include "Icons.h"

#include <cmath>

#include "Lettering.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// Skin tones shared by PointerPicture and HumanIconPicture: the base, a shade for the lower or far
// side, and a dark outline.
const Rgb kSkin = Hex(0xFFE2C8);
const Rgb kSkinShade = Hex(0xE8B898);
const Rgb kSkinOutline = Hex(0x5A2A18);

}  // namespace

// At scale 0.55, 100 design units span the 55-pixel width. outlineWidth counts in the scaled
// units, as ScorePanelPicture's division by headScale shows, so 2.4 comes to about 1.3 pixels.
Artwork CreaturePicture(const CreatureColours& colours, int markOfPlayer) {
  CairoCanvas canvas(55, 60);
  cairo_t* cr = canvas.cr();
  cairo_translate(cr, 0, 0.7);
  cairo_scale(cr, 0.55, 0.55);
  CreaturePose pose;
  pose.markOfPlayer = markOfPlayer;
  pose.outlineWidth = 2.4;
  DrawCreature(cr, colours, pose);
  return canvas.Resolve();
}

// The same drawing at 0.3 scale. The outline is raised to 3.6 design units so that it still comes
// to about 1.1 pixels.
Artwork EditorCreaturePicture(const CreatureColours& colours, int markOfPlayer) {
  CairoCanvas canvas(30, 33);
  cairo_t* cr = canvas.cr();
  cairo_scale(cr, 0.3, 0.3);
  CreaturePose pose;
  pose.markOfPlayer = markOfPlayer;
  pose.outlineWidth = 3.6;
  DrawCreature(cr, colours, pose);
  return canvas.Resolve();
}

// The hand is drawn back to front: cuff, palm, three curled fingers, the index finger and then the
// thumb. Each later part covers the outline of the parts beneath it.
Artwork PointerPicture() {
  CairoCanvas canvas(47, 28);
  cairo_t* cr = canvas.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Fills the current path with the skin ramp from y0 to y1 and then strokes it. Each part passes
  // its own top and bottom, so each gets the whole light-to-shade ramp.
  auto paint = [&](double y0, double y1) {
    UsePattern(cr, LinearGradient(0, y0, 0, y1, {Hex(0xFFF4EA), kSkin, kSkinShade}));
    cairo_fill_preserve(cr);
    SetRgb(cr, kSkinOutline);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  };
  // Cuff.
  RoundedRectPath(cr, 38.5, 3.5, 8, 22, 2.5);
  UsePattern(cr, LinearGradient(38, 0, 47, 0, {Hex(0xFFFFFF), Hex(0xC8D4E8)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x303850));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // Palm and back of the hand.
  RoundedRectPath(cr, 19.5, 3.5, 21, 21.5, 7);
  paint(3, 25);
  // Curled fingers, knuckles to the left.
  for (int i = 0; i < 3; ++i) {
    // Each finger sits 0.8 further right and 5.2 lower than the last. The third spans y 19.9 to
    // 25.5, just past the palm's bottom edge at 25.
    RoundedRectPath(cr, 15.5 + i * 0.8, 9.5 + i * 5.2, 12, 5.6, 2.8);
    paint(9 + i * 5.2, 15 + i * 5.2);
  }
  // Index finger pointing left, its tip in the picture's corner.
  cairo_new_path(cr);
  cairo_move_to(cr, 27, 2.8);
  cairo_line_to(cr, 3.0, 0.6);
  cairo_curve_to(cr, 0.2, 0.4, 0.2, 7.0, 3.0, 7.0);
  cairo_line_to(cr, 27, 9.0);
  cairo_close_path(cr);
  paint(0, 9);
  // A shaded crease near the tip, stroked over the finished finger. The stroke clears the path
  // before the thumb starts.
  cairo_move_to(cr, 4.5, 1.6);
  cairo_line_to(cr, 4.5, 6.2);
  SetRgb(cr, kSkinShade);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Thumb along the top of the hand.
  RoundedRectPath(cr, 22, 0.8, 15, 6, 3);
  paint(0, 7);
  return canvas.Resolve();
}

// A head-and-shoulders profile drawn in layers: shoulders, neck, head, hair, then eye and mouth.
// The neck is a flat fill with no outline, and the head covers its top.
Artwork HumanIconPicture() {
  CairoCanvas canvas(16, 22);
  cairo_t* cr = canvas.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const Rgb outline = Hex(0x2A1410);
  // Shoulders.
  cairo_move_to(cr, 1.4, 21.5);
  cairo_curve_to(cr, 1.4, 16, 3.4, 14.5, 7.4, 14.5);
  cairo_curve_to(cr, 11, 14.5, 14.2, 16, 14.5, 21.5);
  cairo_close_path(cr);
  UsePattern(cr, LinearGradient(0, 14, 0, 22, {Hex(0x6AA8FF), Hex(0x1E50C0)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Neck and head in profile, facing right.
  cairo_rectangle(cr, 5.5, 11, 4, 4.5);
  SetRgb(cr, kSkinShade);
  cairo_fill(cr);
  cairo_move_to(cr, 3.5, 8);
  cairo_curve_to(cr, 3.5, 3, 6, 1.5, 9, 1.5);
  cairo_curve_to(cr, 12.5, 1.5, 13.5, 4.5, 13.5, 6.5);
  cairo_line_to(cr, 15.2, 9.2);  // nose
  cairo_line_to(cr, 13.6, 9.8);
  cairo_line_to(cr, 13.4, 11.5);
  cairo_curve_to(cr, 12, 13.2, 9, 13.4, 7, 12.5);
  cairo_curve_to(cr, 4.5, 11.5, 3.5, 10, 3.5, 8);
  cairo_close_path(cr);
  UsePattern(cr, LinearGradient(4, 0, 14, 0, {kSkinShade, kSkin}));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Green hair over the top and back of the head.
  cairo_move_to(cr, 2.4, 10.5);
  cairo_curve_to(cr, 1.2, 6, 2.5, 0.5, 8, 0.4);
  cairo_curve_to(cr, 11.5, 0.4, 13.8, 2, 13.6, 4.8);
  cairo_line_to(cr, 10.5, 3.8);
  cairo_line_to(cr, 9.5, 5.2);
  cairo_line_to(cr, 7.6, 4.4);
  cairo_curve_to(cr, 6.4, 6, 6.4, 8, 6.6, 9.5);
  cairo_curve_to(cr, 5, 10.5, 4, 11, 2.4, 10.5);
  cairo_close_path(cr);
  UsePattern(cr, LinearGradient(0, 0, 0, 11, {Hex(0x9CFF60), Hex(0x30B020), Hex(0x127010)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x0C3008));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Eye and mouth.
  cairo_rectangle(cr, 11, 6, 1.4, 1.6);
  SetRgb(cr, outline);
  cairo_fill(cr);
  cairo_move_to(cr, 11.8, 11);
  cairo_line_to(cr, 13.2, 10.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  return canvas.Resolve();
}

// The stand is drawn before the monitor, so the monitor's lower edge at y 14 covers the stand's
// top, which starts at 13.5.
Artwork ComputerIconPicture() {
  CairoCanvas canvas(21, 21);
  cairo_t* cr = canvas.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const Rgb outline = Hex(0x1E2028);
  // Keyboard.
  PolygonPath(cr, {{3.4, 16}, {17.6, 16}, {19.6, 20.2}, {1.4, 20.2}});
  UsePattern(cr, LinearGradient(0, 16, 0, 21, {Hex(0xE8E4D8), Hex(0xA8A498)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // All twelve keys go into one path and are filled once. The second row sits 1.6 lower and 0.6 to
  // the left, so it follows the keyboard's slanted sides.
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 6; ++k) {
      cairo_rectangle(cr, 3.2 + k * 2.6 - row * 0.6, 17.2 + row * 1.6, 1.4, 0.9);
    }
  }
  SetRgb(cr, Hex(0x6A665E));
  cairo_fill(cr);
  // Stand.
  cairo_rectangle(cr, 8.5, 13.5, 4, 2.5);
  SetRgb(cr, Hex(0x8A867C));
  cairo_fill(cr);
  // Monitor.
  RoundedRectPath(cr, 2.5, 0.6, 16, 13.4, 1.6);
  UsePattern(cr, LinearGradient(0, 0, 0, 14, {Hex(0xF4F0E4), Hex(0xC0BCB0)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_rectangle(cr, 4.5, 2.5, 12, 9.2);
  UsePattern(cr, LinearGradient(0, 2, 0, 12, {Hex(0x60FF78), Hex(0x18B030), Hex(0x0A6A1C)}));
  cairo_fill(cr);
  // Line widths come from 7 - 2 × line, giving 7 and 5; the third line takes 4 instead of the 3
  // that formula would give.
  for (int line = 0; line < 3; ++line) {
    cairo_rectangle(cr, 5.6, 3.8 + line * 2.5, line == 2 ? 4 : 7 - line * 2, 1.0);
  }
  SetRgb(cr, Hex(0xD8FFD8));
  cairo_fill(cr);
  return canvas.Resolve();
}

Artwork OptionsArrowPicture() {
  CairoCanvas canvas(40, 40);
  cairo_t* cr = canvas.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Uses the font strip's colours: a yellow gradient with a 3-pixel red outline, half of which
  // lies outside the shape.
  PolygonPath(cr, {{3, 13}, {19, 13}, {19, 4}, {37, 20}, {19, 36}, {19, 27}, {3, 27}});
  UsePattern(cr, LinearGradient(0, 4, 0, 36,
                                {Hex(0xFFFFB0), Hex(0xFFF040), Hex(0xFFC800), Hex(0xFF9C00)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0xD01010));
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // A 70% white highlight about two pixels tall along the top of the shaft, rising into the head.
  // It is filled with no outline, over the finished arrow.
  PolygonPath(cr, {{5.5, 15.5}, {21.5, 15.5}, {21.5, 9.5}, {30, 17.5}, {21.5, 17.5}, {5.5, 17.5}});
  SetRgb(cr, Hex(0xFFFFFF), 0.7);
  cairo_fill(cr);
  return canvas.Resolve();
}

Artwork MiniCreaturePicture(const CreatureColours& colours, int markOfPlayer) {
  CairoCanvas canvas(45, 44);
  cairo_t* cr = canvas.cr();
  // The red disc is 21.3 x 20.8. The yellow fill is inset by about 2.7, and a thin lighter ring at
  // 20.0 runs through the red band.
  EllipsePath(cr, 22.5, 22, 21.3, 20.8);
  SetRgb(cr, Hex(0xB00810));
  cairo_fill(cr);
  EllipsePath(cr, 22.5, 22, 18.6, 18.1);
  UsePattern(cr, RadialGradient(17, 15, 2, 22.5, 22, 19,
                                {Hex(0xFFFFC0), Hex(0xFFF040), Hex(0xFFD000), Hex(0xF0A000)}));
  cairo_fill(cr);
  EllipsePath(cr, 22.5, 22, 20.0, 19.5);
  SetRgb(cr, Hex(0xFF5040));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_save(cr);
  // Puts design point (50, 55) at the badge centre. At 0.31 scale this is an offset of (22.5 -
  // 15.5, 22 - 17.05) = (7, 4.95), and 3.6 × 0.31 gives an outline of about 1.1 pixels.
  cairo_translate(cr, 22.5 - 0.31 * 50, 22 - 0.31 * 55);
  cairo_scale(cr, 0.31, 0.31);
  CreaturePose pose;
  pose.markOfPlayer = markOfPlayer;
  pose.outlineWidth = 3.6;
  DrawCreature(cr, colours, pose);
  cairo_restore(cr);
  return canvas.Resolve();
}

Artwork LevelPanelPicture() {
  CairoCanvas canvas(130, 100);
  cairo_t* cr = canvas.cr();
  // Yellow bevelled frame.
  cairo_rectangle(cr, 0, 0, 130, 100);
  UsePattern(cr, LinearGradient(0, 0, 0, 100, {Hex(0xFFF070), Hex(0xFFD820), Hex(0xF0B000)}));
  cairo_fill(cr);
  cairo_rectangle(cr, 0.5, 0.5, 129, 99);
  SetRgb(cr, Hex(0x8A5000));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, 1.5, 98.5);
  cairo_line_to(cr, 1.5, 1.5);
  cairo_line_to(cr, 128.5, 1.5);
  SetRgb(cr, Hex(0xFFFFD8));
  cairo_stroke(cr);
  // Title across the top.
  UseBoldFont(cr, 11);
  cairo_save(cr);
  const cairo_text_extents_t e = InkExtents(cr, "LEVEL PREVIEW");
  cairo_translate(cr, 65, 9);
  // Squeezes the title horizontally only when its ink is wider than 118 pixels, which leaves 6
  // each side of 130. Narrower text keeps its width.
  cairo_scale(cr, std::min(1.0, 118 / e.width), 1);
  CentredTextPath(cr, "LEVEL PREVIEW", 0, 0);
  cairo_restore(cr);
  // The path built under the scale survives cairo_restore, so this fill paints the squeezed
  // letters.
  SetRgb(cr, Hex(0x1030C0));
  cairo_fill(cr);
  // Dark field with a red border, where the miniature board is drawn.
  cairo_rectangle(cr, 4, 16, 122, 80);
  SetRgb(cr, Hex(0xC01010));
  cairo_fill(cr);
  // The dark field sits 2 pixels inside the red rectangle, which leaves a 2-pixel red border
  // around the 118 x 76 field.
  cairo_rectangle(cr, 6, 18, 118, 76);
  SetRgb(cr, Hex(0x0A1034));
  cairo_fill(cr);
  cairo_move_to(cr, 4.5, 95.5);
  cairo_line_to(cr, 125.5, 95.5);
  cairo_line_to(cr, 125.5, 16.5);
  SetRgb(cr, Hex(0xFFFFD8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return canvas.Resolve();
}

Artwork ScorePanelPicture(const CreatureColours& colours, bool mirrored, int markOfPlayer) {
  CairoCanvas canvas(159, 88);
  cairo_t* cr = canvas.cr();
  // The creature faces the side of the count: red and blue to the left, purple (mirrored) to the
  // right. Its head sits off centre on that side, as close to the count as the count's place
  // (x 10..52 for red, 105..147 for purple, from y 25) allows.
  constexpr double headScale = 0.5;
  constexpr double headCentreY = 33;
  const double headX = mirrored ? 84 : 74;
  // Tentacles are laid out facing left around x 80 and follow the head.
  const double shift = (mirrored ? 159 - headX : headX) - 80;
  if (mirrored) {
    cairo_translate(cr, 159, 0);
    cairo_scale(cr, -1, 1);
  }
  const double ow = 1.6;
  // The count at (10, 25) 43 x 28 and the icon at (120, 25) 21 x 22 stay clear; the long
  // tentacles run under both and roll up beside them.
  std::vector<TentacleShape> tentacles = {
      {{70, 50}, {56, 74}, {30, 76}, {12, 72}, 3.4, 6.5, 11, 5, false},
      {{92, 50}, {106, 74}, {130, 76}, {148, 70}, -3.4, 6.5, 11, 5, false},
      {{74, 56}, {70, 70}, {62, 80}, {52, 84}, 2.8, 4, 10, 4.5, false},
      {{88, 56}, {92, 70}, {100, 80}, {110, 84}, -2.8, 4, 10, 4.5, false},
      {{81, 58}, {80, 70}, {82, 78}, {88, 84}, -3.0, 3.5, 10, 4.5, false},
  };
  for (TentacleShape& t : tentacles) {
    // The root and both control points follow the head. Of the ends, x 12 and 148 stay in place,
    // while 52, 110 and 88 move with the shift.
    for (Point* p : {&t.root, &t.c1, &t.c2}) p->x += shift;
    // The outer tips stay where they roll up beside the count and the icon.
    if (t.end.x > 20 && t.end.x < 140) t.end.x += shift;
  }
  for (const TentacleShape& t : tentacles) DrawTentacle(cr, colours, t, ow, true);
  // The head is drawn unmirrored so the light still falls from the upper left; it leans and looks
  // towards the count.
  cairo_identity_matrix(cr);
  // The identity reset drops the flip. Design point (50, 42) then lands at (headX, 33):
  // unmirrored, that is a translate of (49, 12) followed by a scale of 0.5.
  cairo_translate(cr, headX - 50 * headScale, headCentreY - 42 * headScale);
  cairo_scale(cr, headScale, headScale);
  CreaturePose pose;
  pose.markOfPlayer = markOfPlayer;
  // 1.6 / 0.5 = 3.2 design units, which the 0.5 scale brings back to the tentacles' 1.6 pixels.
  pose.outlineWidth = ow / headScale;
  // The gaze and tilt signs flip with mirrored, because the head itself is never flipped.
  pose.lookX = mirrored ? 0.7 : -0.7;
  pose.lookY = 0.35;
  pose.headTilt = mirrored ? 0.14 : -0.14;
  pose.openMouth = true;
  pose.details = true;
  DrawCreatureHead(cr, colours, pose);
  return canvas.Resolve();
}

}  // namespace assetgen
