#pragma once
// The two pictures of the editor window drawn from the grid: the editing grid and the preview,
// which lays the level out as a miniature of the game's slanted board.
#include "Board.h"
#include "Raster.h"

namespace editor {

// The pictures stored with the editor window, on black backgrounds.
struct EditorPictures {
  Raster slot;  // 37 x 36, the slot of the editing grid
  Raster red;   // 30 x 33 each, one creature of that colour
  Raster purple;
  Raster blue;
  Raster miniSlot;  // 10 x 11, the preview's slot
};

constexpr int PreviewWidth = 129;
constexpr int PreviewHeight = 81;

// Where cell [c][r] lies in the grid image, and where its creature goes: 3 pixels inside the
// cell's left and top edges, to the cell's right and bottom edges.
Rect GridCellRect(int c, int r);
Rect GridCreatureRect(int c, int r);

// Redraws the whole grid image: a black field with a one-pixel `outline`, the slots, the creatures
// OR-combined over their slots so the slot shows through their black background, then the red grid
// lines. Codes other than 0, 2, 3 and 6 show a bare slot.
void DrawEditingGrid(Raster& grid, const Board& cells, const EditorPictures& pictures,
                     Pixel outline);

// Redraws the preview: black except its top row and left column, then per row and column the
// miniature slot of every non-empty cell and, for every creature, a 4 x 4 dot taken from the red
// creature whatever the creature's colour.
void DrawPreview(Raster& preview, const Board& cells, const EditorPictures& pictures);

}  // namespace editor
