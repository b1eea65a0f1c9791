#pragma once
// The programs' icons for the desktop's application menu, in full colour with soft edges (the
// desktop blends them itself): the game's red creature on its board slot, and for the editor the
// purple creature on a slot with a pencil across it.
#include <string>

namespace assetgen {

// The sizes the hicolor icon theme is usually asked for.
inline constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};

// Writes <folder>/hicolor/<N>x<N>/apps/<name>.png for every size, `name` being the game's or the
// editor's application id.
void WriteDesktopIcons(const std::string& folder, const std::string& gameName,
                       const std::string& editorName);

}  // namespace assetgen
