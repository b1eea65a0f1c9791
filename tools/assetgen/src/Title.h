#pragma once
// The title picture: a red and a blue octopus embracing in front of a dark blue stone wall, the
// game's name in large red letters across the top, a credit line in each bottom corner.
#include "Raster.h"

namespace assetgen {

Artwork TitlePicture();  // 640 x 480, opaque

}  // namespace assetgen
