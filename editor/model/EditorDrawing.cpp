/*
 * Draws the editor's two pictures from a 10 x 10 board with 1-based indices. The grid is drawn
 * cell by cell at GridCellRect, the creatures laid over their slots, then red lines on top. The
 * preview places each cell with PreviewCellX and PreviewCellY from EditorRules. Both redraw the
 * whole raster every time, so callers need no earlier state.
 */
#include "EditorDrawing.h"

#include "EditorRules.h"

namespace editor {

Rect GridCellRect(int c, int r) {
  // Columns and rows start at 1: cell [1][1] spans 0..38 by 0..37, cell [2][3] spans 38..76 by
  // 74..111.
  return {GridCellWidth * c - GridCellWidth, GridCellHeight * r - GridCellHeight, GridCellWidth * c,
          GridCellHeight * r};
}

Rect GridCreatureRect(int c, int r) {
  const Rect cell = GridCellRect(c, r);
  return {cell.left + 3, cell.top + 3, cell.right, cell.bottom};
}

namespace {

const Raster* CreaturePicture(std::uint8_t code, const EditorPictures& pictures) {
  switch (code) {
    case CellRed:
      return &pictures.red;
    case CellPurple:
      return &pictures.purple;
    case CellBlue:
      return &pictures.blue;
    default:
      return nullptr;
  }
}

}  // namespace

void DrawEditingGrid(Raster& grid, const Board& cells, const EditorPictures& pictures,
                     Pixel outline) {
  OutlinedRect(grid, {1, 1, 380, 370}, Black, outline);
  for (int c = 1; c <= BoardSide; ++c) {
    for (int r = 1; r <= BoardSide; ++r) {
      const std::uint8_t code = cells[c][r];
      // A cell with no slot stays black, so no slot and no creature are drawn for it.
      if (code == CellNone) continue;
      CopyStretched(grid, GridCellRect(c, r), pictures.slot, {1, 1, 37, 36});
      if (const Raster* creature = CreaturePicture(code, pictures)) {
        // The creature's black background OR-ed over the slot leaves the slot's pixels unchanged
        // there.
        CopyStretched(grid, GridCreatureRect(c, r), *creature, {1, 1, 30, 33}, CopyMode::Or);
      }
    }
  }
  for (int r = 1; r <= BoardSide; ++r) {
    // Lines are drawn after the pictures so they stay visible: row r's line is at y 37 (r - 1),
    // from 0 for r 1 to 333 for r 10.
    HorizontalLine(grid, 1, 389, GridCellHeight * (r - 1), Red);
  }
  for (int c = 1; c <= BoardSide; ++c) {
    VerticalLine(grid, GridCellWidth * (c - 1), 1, 389, Red);
  }
}

void DrawPreview(Raster& preview, const Board& cells, const EditorPictures& pictures) {
  FillRect(preview, {1, 1, 150, 100}, Black);
  for (int r = 1; r <= BoardSide; ++r) {
    for (int c = 1; c <= BoardSide; ++c) {
      const std::uint8_t code = cells[c][r];
      const int x = PreviewCellX(c, r);
      const int y = PreviewCellY(c, r);
      if (code != CellNone) {
        CopyStretched(preview, {x, y, x + 10, y + 10}, pictures.miniSlot, {1, 1, 10, 10});
      }
      // Every code above CellEmpty counts as a creature here and gets the same red dot.
      if (code > CellEmpty) {
        CopyStretched(preview, {x + 3, y + 2, x + 7, y + 6}, pictures.red, {15, 15, 19, 19});
      }
    }
  }
}

}  // namespace editor
