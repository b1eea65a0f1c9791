#include "StartWindowArt.h"

#include <cmath>
#include <string>

#include "Creature.h"
#include "Shapes.h"
#include "Title.h"

namespace assetgen {

Artwork StartTitlePicture() {
  CairoCanvas canvas(317, 138);
  cairo_t* cr = canvas.cr();
  // The panel it sits in hides the top 3 and the bottom 20 rows: the name stays between.
  TitleLettering(cr, "KRAKLIN", 156, 92, 84, 262);
  return canvas.Resolve();
}

Artwork StartLogoPicture() {
  CairoCanvas canvas(197, 57);
  cairo_t* cr = canvas.cr();
  // A purple creature waving beside the name, in the yellow and red lettering of the game's font.
  CreaturePose pose;
  pose.happyEyes = true;
  pose.openMouth = true;
  pose.outlineWidth = 3.2;
  cairo_save(cr);
  cairo_translate(cr, 1, 1);
  cairo_scale(cr, 0.5, 0.5);
  DrawCreature(cr, PurpleCreature(), pose);
  cairo_restore(cr);

  const std::string name = "DRAVELON";
  UseBoldFont(cr, 26);
  cairo_new_path(cr);
  FittedTextPath(cr, name, 58, 17, 134, 22);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, Hex(0x2A0208));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  SetRgb(cr, Hex(0xD01010));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  UsePattern(cr, LinearGradient(0, 17, 0, 39,
                                {Hex(0xFFFFB0), Hex(0xFFF040), Hex(0xFFD800), Hex(0xFFA800)}));
  cairo_fill(cr);
  cairo_path_destroy(path);

  // A thin red rule with the word GAMES under the name.
  UseBoldFont(cr, 9);
  cairo_new_path(cr);
  FittedTextPath(cr, "G A M E S", 98, 45, 54, 7);
  SetRgb(cr, Hex(0x163C9E));
  cairo_fill(cr);
  cairo_rectangle(cr, 60, 48, 34, 1.5);
  cairo_rectangle(cr, 156, 48, 34, 1.5);
  SetRgb(cr, Hex(0x9A1220));
  cairo_fill(cr);
  return canvas.Resolve();
}

}  // namespace assetgen
