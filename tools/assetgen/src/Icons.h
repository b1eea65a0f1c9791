#pragma once
// The small pictures: creatures, pointer, player icons, options arrow, options-row discs, level
// preview panel, score panels and the editor's creatures.
#include "Creature.h"
#include "Raster.h"

namespace assetgen {

// markOfPlayer 2 or 3 draws that player's mark (Marks.h) on the creature; 0 none.
Artwork CreaturePicture(const CreatureColours& colours, int markOfPlayer = 0);        // 55 x 60
Artwork EditorCreaturePicture(const CreatureColours& colours, int markOfPlayer = 0);  // 30 x 33
Artwork PointerPicture();                                                             // 47 x 28
Artwork HumanIconPicture();                                                           // 16 x 22
Artwork ComputerIconPicture();                                                        // 21 x 21
Artwork OptionsArrowPicture();                                                        // 40 x 40
Artwork MiniCreaturePicture(const CreatureColours& colours, int markOfPlayer = 0);    // 45 x 44
Artwork LevelPanelPicture();  // 130 x 100, opaque

// Score panel, 159 x 88: a cartoon octopus around the transparent places of the count and the
// player icon. Facing left (red, blue): count at (10, 25), icon at (120, 25); mirrored (purple):
// icon at (12, 25), count at (105, 25).
Artwork ScorePanelPicture(const CreatureColours& colours, bool mirrored, int markOfPlayer = 0);

}  // namespace assetgen
