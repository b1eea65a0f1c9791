/*
 * Maps characters to glyph cells and cursor rows, and cells to their rectangles in the font strip.
 */
#include "BitmapFont.h"

std::optional<int> GlyphCell(unsigned char ch) {
  if (ch == '/') return 0;
  if (ch >= '0' && ch <= '9') return 1 + (ch - '0');
  if (ch == '$' || ch == '@') return 11;
  if (ch >= 'A' && ch <= 'Z') return 12 + (ch - 'A');
  return std::nullopt;
}

int CursorMarkerRow(unsigned char ch) {
  switch (ch) {
    case '?':
      return 3;
    case '*':
      return 4;
    case '!':
      return 5;
    default:
      return 0;
  }
}

engine::Rect GlyphRect(int cell) {
  // Cells sit 24 pixels apart from x 2, so cell 12 ("A") starts at 290.
  const int left = 2 + 24 * cell;
  return {left, 0, left + GlyphWidth, GlyphHeight};
}
