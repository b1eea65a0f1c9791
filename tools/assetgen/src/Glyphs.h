#pragma once
// Lettering pictures: the bitmap font strip, the count digits and the main menu pictures.
#include <string>

#include "Raster.h"

namespace assetgen {

// The font strip: 38 cells, cell k at x = 2 + 24 k, 20 x 30 pixels; cell 0 a small mark on the
// base line, 1-10 the digits, 11 a circled C, 12-37 the letters A to Z. Yellow with a red outline.
Artwork FontStripPicture();

// Digit d as a bevelled silver-white figure filling a picture of the given size.
Artwork DigitPicture(int digit, int width, int height);

// The main menu: NEW GAME, OPTIONS and QUIT one under the other; highlighted is 0, 1 or 2 for the
// red entry, or -1 for none.
Artwork MenuPicture(int highlighted);

}  // namespace assetgen
