#pragma once
// The pictures of the start window, a dialog shown before the full screen: its title (the game's
// name as a large red title) and the publisher's logo. Both are transparent and sit on the
// window's silver panel.
#include "Raster.h"

namespace assetgen {

Artwork StartTitlePicture();  // 317 x 138; the window shows rows 3 to 118
Artwork StartLogoPicture();   // 197 x 57

}  // namespace assetgen
