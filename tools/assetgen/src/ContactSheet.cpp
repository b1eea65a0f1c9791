/*
 * Renders palette-indexed pictures into a single PNG contact sheet, and also writes single
 * pictures as PNG files. Blit, Text and Number compose indexed pictures into a 640x480 board
 * scene. ToSurface turns each picture into a cairo ARGB surface, and Tile places it on the sheet
 * through Layout, which fills rows left to right and wraps when the next tile would cross the
 * right margin. Setting layout.x to the sheet width forces a wrap before the next tile. The sheet
 * is drawn on a fixed 4000-pixel-tall surface and cropped to the used height before it is written.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Raster.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// Copies a rectangle of `image` into `target` with its corner at (x, y). Pixels that would land
// outside the target are dropped, and with `transparent` so are source pixels of index 0.
void Blit(IndexedImage& target, const IndexedImage& image, int x, int y, bool transparent,
          int partX = 0, int partY = 0, int partW = -1, int partH = -1) {
  // A negative width selects the whole image; the comma expression also resets partH, overriding
  // any height that was passed.
  if (partW < 0) partW = image.width, partH = image.height;
  for (int j = 0; j < partH; ++j) {
    for (int i = 0; i < partW; ++i) {
      const int tx = x + i, ty = y + j;
      if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
      const std::uint8_t p = image.At(partX + i, partY + j);
      if (transparent && p == 0) continue;
      target.At(tx, ty) = p;
    }
  }
}

void Text(IndexedImage& target, const IndexedImage& font, int x, int y, const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    int cell = -1;
    // Digits map to font cells 1 to 10 and letters to cells 12 to 37. Any other character, a space
    // for one, draws nothing but still takes its place, because the position comes from i.
    if (ch >= '0' && ch <= '9') cell = 1 + ch - '0';
    if (ch >= 'A' && ch <= 'Z') cell = 12 + ch - 'A';
    // Cell n starts at x 2 + 24n in the font strip, and 20x30 of it is copied. Characters are 20
    // apart, starting one step right of x, so "LEVEL 12" at x 200 puts the 'L' at 220.
    if (cell >= 0) Blit(target, font, x + 20 * int(i + 1), y, true, 2 + 24 * cell, 0, 20, 30);
  }
}

void Number(IndexedImage& target, const std::map<int, IndexedImage>& images, int x, int y, int n) {
  // The tens picture is 10 + n/10 and is skipped below 10; for 100 the quotient is 10, so picture
  // 20 is used instead. For 14 this draws pictures 11 and 14; for 100 it draws pictures 20 and 10,
  // since 100 % 10 is 0.
  if (n / 10 != 0) Blit(target, images.at(n == 100 ? 20 : 10 + n / 10), x, y, true);
  Blit(target, images.at(10 + n % 10), x + 20, y, true);
}

// An ARGB surface of the indexed picture; index 0 is see-through.
cairo_surface_t* ToSurface(const IndexedImage& image, const Palette& palette) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t i = image.At(x, y);
      const Rgba8 c = palette[i];
      // Alpha is either 0 or 255, so cairo's premultiplied ARGB32 needs no scaling of the colour;
      // index 0 becomes the all-zero word, fully transparent.
      row[x] = i == 0 ? 0u : 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
  }
  // Required after writing the pixel data directly, so that cairo drops anything it may have
  // cached for the surface.
  cairo_surface_mark_dirty(s);
  return s;
}

int Zoom(const IndexedImage& image) {
  const int m = std::max(image.width, image.height);
  // The enlargement follows the larger side: up to 12 px gives x6, up to 30 x4, up to 64 x3, up to
  // 170 x2, otherwise x1. A 55x60 slot is shown at x3 (165x180), while the 320x253 menus stay at
  // x1.
  return m <= 12 ? 6 : m <= 30 ? 4 : m <= 64 ? 3 : m <= 170 ? 2 : 1;
}

// A placement cursor: boxes go left to right with 22 px gaps, and rows are 16 px apart below the
// tallest box of the row before. The caller must set width.
struct Layout {
  double x = 0, y = 0, rowHeight = 0;
  double width;
  void Place(double w, double h, double& outX, double& outY) {
    // Wraps when the box would cross a 20 px right margin. A box wider than that still lands at x
    // 20 on a row of its own. Setting x to width before Place always makes this branch run.
    if (x + w > width - 20) {
      x = 20;
      y += rowHeight + 16;
      rowHeight = 0;
    }
    outX = x;
    outY = y;
    x += w + 22;
    rowHeight = std::max(rowHeight, h);
  }
};

void Label(cairo_t* cr, double x, double y, const std::string& text, double size = 13,
           bool mono = false) {
  if (mono) {
    UseMonoFont(cr, size);
  } else {
    UseBoldFont(cr, size);
  }
  cairo_move_to(cr, x, y);
  cairo_set_source_rgb(cr, 0.88, 0.9, 0.95);
  cairo_show_text(cr, text.c_str());
}

void Tile(cairo_t* cr, Layout& layout, const IndexedImage& image, const Palette& palette,
          const std::string& caption, int zoom, int partW = -1) {
  if (partW < 0) partW = image.width;
  // The tile size is the scaled part width and full height; a partW smaller than the image shows
  // only its left columns, because of the clip below.
  const double w = partW * zoom, h = image.height * zoom;
  UseBoldFont(cr, 12);
  const double captionWidth = InkExtents(cr, caption).x_advance;
  double x, y;
  // Reserves the wider of picture and caption, and 22 px of extra height for the caption line
  // under the picture.
  layout.Place(std::max(w, captionWidth), h + 22, x, y);
  // Checkerboard where the picture is transparent.
  for (int cy = 0; cy < int(h); cy += 8) {
    for (int cx = 0; cx < int(w); cx += 8) {
      // Squares alternate every 8 px; std::min cuts the last row and column of squares to the tile
      // so the pattern stays inside w by h.
      const bool dark = ((cx / 8) + (cy / 8)) % 2;
      cairo_rectangle(cr, x + cx, y + cy, std::min(8.0, w - cx), std::min(8.0, h - cy));
      cairo_set_source_rgb(cr, dark ? 0.14 : 0.2, dark ? 0.14 : 0.2, dark ? 0.17 : 0.24);
      cairo_fill(cr);
    }
  }
  cairo_surface_t* s = ToSurface(image, palette);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The clip stops a part tile from painting the image columns past partW.
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, zoom, zoom);
  cairo_set_source_surface(cr, s, 0, 0);
  // Nearest filtering keeps each source pixel a hard square when scaled up, instead of blending
  // neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  // Restoring drops the clip, translation and scale, so the caption is drawn in sheet coordinates.
  cairo_restore(cr);
  cairo_surface_destroy(s);
  Label(cr, x, y + h + 16, caption, 12);
}

}  // namespace

// Composes a fixed level in play from the pictures in `images`. images.at throws std::out_of_range
// for a missing index, so the map must also hold 50, 51, 54 and 55 whenever `marked` is set.
IndexedImage BoardScene(const std::map<int, IndexedImage>& images, bool marked) {
  IndexedImage frame{640, 480, std::vector<std::uint8_t>(640 * 480, 0)};
  Rng rng(7);
  for (int i = 0; i < 200; ++i) {
    frame.At(rng.Int(0, 639), rng.Int(0, 479)) = std::uint8_t(rng.Int(1, 255));
  }
  // A level in progress: codes 1 empty, 2 red, 3 purple, 6 blue, 4/5 targets, 0 hole.
  const char* rows[10] = {"0000000000", "0011111100", "0126111310", "0112661130", "0154411110",
                          "0114211330", "0101110310", "0166111110", "0011133100", "0000000000"};
  const int sizeX = 7, sizeY = 7;
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 10; ++c) {
      const int code = rows[r - 1][c - 1] - '0';
      // Each column steps 47 px right and 5 px down, and each row 27 px down and 10 px right; row
      // 1, column 1 lands at (1*47 + 10 - 50, 1*27 + 5) = (7, 32).
      const int x = c * (sizeX + 40) + r * 10 - 50, y = r * (sizeY + 20) + c * 5;
      // Every non-hole, non-target cell gets slot picture 4; the cell at row 6, column 7 gets
      // picture 41 as well, and targets 4 and 5 use pictures 8 and 7. Code 0 draws nothing.
      if (code == 1 || code == 2 || code == 3 || code == 6) Blit(frame, images.at(4), x, y, true);
      if (r == 6 && c == 7) Blit(frame, images.at(41), x, y, true);
      if (code == 4) Blit(frame, images.at(8), x, y, true);
      if (code == 5) Blit(frame, images.at(7), x, y, true);
      // With `marked`, purple and blue creatures use pictures 50 and 51 instead of 6 and 22; red
      // always uses 5.
      const int purple = marked ? 50 : 6, blue = marked ? 51 : 22;
      const int creature = code == 2 ? 5 : code == 3 ? purple : code == 6 ? blue : -1;
      // Creatures stand 15 px above their slot, plus 1 px more on every other cell, so the row
      // does not look flat.
      if (creature >= 0) Blit(frame, images.at(creature), x, y - 15 - ((r + c) % 2), true);
    }
  }
  Text(frame, images.at(35), 200, 4, "LEVEL 12");
  // The first letter goes one 20 px step right of x, so x -7 puts the 'P' at 13.
  Text(frame, images.at(35), -7, 440, "PLAYER");
  Blit(frame, images.at(27), 120, 390, true);
  Number(frame, images, 10, 390, 7);
  Blit(frame, images.at(38), 0, 365, true);
  Blit(frame, images.at(28), 257, 390, true);
  Number(frame, images, 350, 390, 14);
  // With `marked`, the two right-hand panels 39 and 40 become 54 and 55.
  Blit(frame, images.at(marked ? 54 : 39), 245, 365, true);
  Blit(frame, images.at(28), 600, 390, true);
  Number(frame, images, 490, 390, 100);
  Blit(frame, images.at(marked ? 55 : 40), 480, 365, true);
  Blit(frame, images.at(9), 420, 250, true);
  return frame;
}

void WriteContactSheet(const std::string& path, const std::map<int, IndexedImage>& images,
                       const Palette& palette, const std::vector<SheetSound>& sounds,
                       const std::vector<SheetPicture>& others) {
  // The height is only an upper bound; the finished sheet is cropped to what the layout used.
  const int width = 1370, height = 4000;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.08, 0.09, 0.12);
  cairo_paint(cr);
  Label(cr, 20, 34, "KRAKLIN - image and sound catalogue (generated by tools/assetgen)", 20);

  // Tiles start at x 20, y 56, below the title.
  Layout layout{20, 56, 0, double(width)};
  for (const ImageEntry& e : ImageTable()) {
    // The font strip (35) and the 640x480 picture (42) are drawn further down with captions of
    // their own.
    if (e.index == 35 || e.index == 42) continue;
    const IndexedImage& image = images.at(e.index);
    const int zoom = Zoom(image);
    char caption[96];
    // This yields, for example, "5 Blob0  55x60 x3". The temporary string lives until the end of
    // the full expression, so its c_str stays valid during the snprintf call.
    std::snprintf(caption, sizeof caption, "%d %s  %dx%d%s", e.index, e.name, e.width, e.height,
                  zoom > 1 ? (" x" + std::to_string(zoom)).c_str() : "");
    Tile(cr, layout, image, palette, caption, zoom);
  }
  // A cursor past the right edge makes the next Place start a new row.
  layout.x = width;  // new row
  Tile(cr, layout, images.at(35), palette, "35 Fonte  912x36", 1);
  layout.x = width;
  // A partW of 2 + 24 * 17 = 410 px shows font cells 0 to 16, enlarged three times to 1230 px,
  // which still fits the 1370 px sheet.
  Tile(cr, layout, images.at(35), palette, "35 Fonte, cells 0-16 x3", 3, 2 + 24 * 17);
  layout.x = width;
  IndexedImage second = images.at(35);
  // The remaining cells, shifted left so they start the tile.
  IndexedImage rest{912 - 24 * 17, 36, {}};
  rest.pixels.resize(std::size_t(rest.width) * 36);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < rest.width; ++x) rest.At(x, y) = second.At(x + 24 * 17, y);
  }
  Tile(cr, layout, rest, palette, "35 Fonte, cells 17-37 x2", 2);
  layout.x = width;
  Tile(cr, layout, images.at(42), palette, "42 Hello  640x480", 1);
  for (const bool marked : {false, true}) {
    IndexedImage scene = BoardScene(images, marked);
    for (std::uint8_t& p : scene.pixels) {
      // Without this step, ToSurface would make the scene's background transparent and the
      // checkerboard would show through.
      if (p == 0) p = kOpaqueBlack;  // the game's background is colour 0, black
    }
    // The plain scene continues the current row; the marked one starts a new row.
    if (marked) layout.x = width;
    Tile(cr, layout, scene, palette,
         marked ? "in play with MARKS on: purple's band, blue's dots (50-55)"
                : "in play: slots, creatures, marks, panels, text",
         1);
  }
  layout.x = width;
  for (const SheetPicture& picture : others) {
    Tile(cr, layout, picture.image, palette, picture.caption, 1);
  }

  // Palette.
  layout.x = width;
  double px, py;
  // The palette is a 16 by 16 grid of 16 px swatches on an 18 px pitch, 288 px square, with room
  // for a caption below.
  layout.Place(16 * 18, 16 * 18 + 22, px, py);
  for (int i = 0; i < 256; ++i) {
    const Rgba8 c = palette[i];
    cairo_rectangle(cr, px + (i % 16) * 18, py + (i / 16) * 18, 16, 16);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_fill(cr);
  }
  Label(cr, px, py + 16 * 18 + 16, "palette (0 transparent, 206 opaque black)", 12);

  // Sounds.
  double sx, sy;
  // Placed after the palette, in the same row: 20 + 288 + 22 = 330, and 330 + 560 stays inside the
  // right margin.
  layout.Place(560, 16 * 18, sx, sy);
  Label(cr, sx, sy + 14, "sounds (mono PCM)", 14);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const SheetSound& s = sounds[i];
    char line[128];
    std::snprintf(line, sizeof line, "%2d %-8s %5d Hz %2d bit %7d bytes %6.2f s", s.entry.index,
                  s.entry.name, s.entry.rate, s.entry.bits, s.entry.dataBytes, s.seconds);
    Label(cr, sx, sy + 40 + 20 * double(i), line, 13, true);
  }
  // The used height is whichever of the last row and the sound block ends lower, plus a 20 px
  // margin.
  const int usedHeight = int(std::max(layout.y + layout.rowHeight, sy + 16 * 18 + 22) + 20);
  cairo_destroy(cr);
  // Crop to the used height.
  cairo_surface_t* cropped =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, std::min(usedHeight, height));
  cairo_t* c2 = cairo_create(cropped);
  cairo_set_source_surface(c2, surface, 0, 0);
  cairo_paint(c2);
  cairo_destroy(c2);
  if (cairo_surface_write_to_png(cropped, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
  cairo_surface_destroy(cropped);
  cairo_surface_destroy(surface);
}

// Writes the picture as an ARGB PNG through ToSurface, so index 0 is transparent. The surface is
// destroyed before any exception is thrown.
void WriteTransparentPng(const std::string& path, const IndexedImage& image,
                         const Palette& palette) {
  cairo_surface_t* s = ToSurface(image, palette);
  const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

// Index 0 stays transparent in the ARGB surface, so the grey background shows through those
// pixels.
void WritePreview(const std::string& path, const IndexedImage& image, const Palette& palette,
                  int zoom) {
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width * zoom, image.height * zoom);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.24);
  cairo_paint(cr);
  cairo_surface_t* s = ToSurface(image, palette);
  cairo_scale(cr, zoom, zoom);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(out, path.c_str());
  cairo_surface_destroy(s);
  cairo_surface_destroy(out);
}

}  // namespace assetgen
