#pragma once
// The game's creature: a glossy, round-headed octopus with big eyes and short curled tentacles.
// Drawn in a design box of 100 x 108 units (head centre near (50, 42), tentacle tips near y 104);
// callers scale and place it.
#include <cairo.h>

#include <vector>

#include "Raster.h"
#include "Shapes.h"

namespace assetgen {

struct CreatureColours {
  Rgb light, base, dark, outline, cheek;
};

CreatureColours RedCreature();
CreatureColours PurpleCreature();
CreatureColours BlueCreature();

struct TentacleShape {
  Point root, c1, c2, end;  // cubic curve of the tentacle's spine
  double curl = 0;          // radians the tip turns after the curve (sign: direction)
  double curlRadius = 5;
  double rootWidth = 14, endWidth = 6;
  bool behind = false;  // drawn darker, before the head
};

struct CreaturePose {
  double lookX = 0.15, lookY = 0.25;  // pupil offset, -1 .. 1
  bool happyEyes = false;             // closed, smiling eyes
  bool openMouth = false;
  bool details = false;  // suckers and skin spots, for large pictures
  double outlineWidth = 2.6;
  double headTilt = 0;                   // radians, about the head centre
  std::vector<TentacleShape> tentacles;  // empty: the standing pose
  int markOfPlayer = 0;  // 2 or 3: that player's mark over the mantle (Marks.h); 0: none
};

std::vector<TentacleShape> StandingTentacles();

void DrawTentacle(cairo_t* cr, const CreatureColours& colours, const TentacleShape& shape,
                  double outlineWidth, bool details);
void DrawCreatureHead(cairo_t* cr, const CreatureColours& colours, const CreaturePose& pose);
void DrawCreature(cairo_t* cr, const CreatureColours& colours, const CreaturePose& pose);

}  // namespace assetgen
