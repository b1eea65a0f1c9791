#pragma once
// The bitmap font: which glyph cell of the font strip (image 35) a character shows, and where
// that cell lies in the strip.
#include <cstdint>
#include <optional>

#include "engine/Surface.h"

constexpr int FontImage = 35;
constexpr int GlyphWidth = 20;  // the pen advances by this much per character
constexpr int GlyphHeight = 30;
constexpr int GlyphCellCount = 38;
constexpr int CursorGlyphCell = 0;  // the small mark on the base line

// The cell of a character: "/" 0, "0".."9" 1..10, "$" and "@" 11 (circled C), "A".."Z" 12..37;
// nothing for every other byte (space and lower case included).
std::optional<int> GlyphCell(unsigned char ch);

// The name cursor markers "?", "*" and "!" stand for the options rows 3, 4 and 5 (players 1 to 3);
// 0 for any other character.
int CursorMarkerRow(unsigned char ch);

// Cell k of the strip: x from 2 + 24 k to 22 + 24 k, y from 0 to 30 (right and bottom excluded).
engine::Rect GlyphRect(int cell);
