#include "DesktopIcons.h"

#include <cairo.h>

#include <stdexcept>

#include "Creature.h"
#include "Files.h"
#include "Shapes.h"
#include "Slots.h"

namespace assetgen {
namespace {

// Both pictures are drawn in a 60 x 60 design square: a board slot filling its width, with the
// creature standing on the slot's face.
constexpr double kDesign = 60;

void DrawCreatureOnSlot(cairo_t* cr, const CreatureColours& colours) {
  DrawSlot(cr, 30, 40.5, 1.08, SlotStyle::Plain);
  cairo_save(cr);
  cairo_translate(cr, 30 - 50 * 0.46, -1.5);
  cairo_scale(cr, 0.46, 0.46);
  CreaturePose pose;
  pose.outlineWidth = 2.8;
  pose.happyEyes = true;
  DrawCreature(cr, colours, pose);
  cairo_restore(cr);
}

// A yellow pencil from the upper right down to its tip at the lower left of the square's corner.
void DrawPencil(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 44, 44);
  cairo_rotate(cr, -0.785398);  // 45 degrees, the tip to the lower left
  const Rgb outline = Hex(0x2A1A08);
  // Body, from x -4 (wood) to 20 (eraser); 8 wide.
  RoundedRectPath(cr, 0, -4, 17, 8, 1);
  UsePattern(cr, LinearGradient(0, -4, 0, 4, {Hex(0xFFF08A), Hex(0xFFC820), Hex(0xD88A00)}));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  RoundedRectPath(cr, 17, -4, 5, 8, 1.5);
  SetRgb(cr, Hex(0xF08AA0));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_stroke(cr);
  // The sharpened wood and its graphite point.
  PolygonPath(cr, {{0, -4}, {-9, 0}, {0, 4}});
  SetRgb(cr, Hex(0xF2D2A0));
  cairo_fill_preserve(cr);
  SetRgb(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  PolygonPath(cr, {{-5.5, -1.55}, {-9, 0}, {-5.5, 1.55}});
  SetRgb(cr, Hex(0x303030));
  cairo_fill(cr);
  cairo_restore(cr);
}

void WriteIcon(const std::string& path, int size, bool editor) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / kDesign, size / kDesign);
  DrawCreatureOnSlot(cr, editor ? PurpleCreature() : RedCreature());
  if (editor) DrawPencil(cr);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteDesktopIcons(const std::string& folder, const std::string& gameName,
                       const std::string& editorName) {
  for (int size : kDesktopIconSizes) {
    const std::string apps =
        folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    MakeDirectories(apps);
    WriteIcon(apps + "/" + gameName + ".png", size, false);
    WriteIcon(apps + "/" + editorName + ".png", size, true);
  }
}

}  // namespace assetgen
