#pragma once
// The title picture: a red and a blue octopus embracing in front of a dark blue stone wall, the
// game's name in large red letters across the top, a credit line in each bottom corner.
#include <cairo.h>

#include <string>

#include "Raster.h"

namespace assetgen {

Artwork TitlePicture();  // 640 x 480, opaque

// The game's name as the title shows it: red bevelled letters with a golden rim, dancing slightly
// about the base line, centred on centreX and condensed to at most maxWidth. size is the font size;
// every stroke and offset scales with it.
void TitleLettering(cairo_t* cr, const std::string& name, double centreX, double baseline,
                    double size, double maxWidth);

}  // namespace assetgen
