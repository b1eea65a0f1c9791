#pragma once
// MARKS: while the setting is on, every picture of a creature is the one with its player's mark
// (red none, purple a band, blue a crown of dots), so that the players differ without colour.
// Off, the pictures are the plain ones. Players outside 1..3 have no picture (0).
#include "Catalogue.h"

namespace reefwar {

constexpr bool IsPlayer(int player) {
  return player >= 1 && player <= 3;
}

// The creature on the board, in the clone and capture frames and in the demo.
constexpr int CreatureImage(int player, bool marks) {
  if (!IsPlayer(player)) return 0;
  return marks ? image::MarkedCreature[player] : image::Creature[player];
}

// The small creature in front of the player's row of the options screen.
constexpr int MiniCreatureImage(int player, bool marks) {
  if (!IsPlayer(player)) return 0;
  return marks ? image::MarkedMiniCreature[player] : image::MiniCreature[player];
}

// The player's score panel.
constexpr int ScorePanelImage(int player, bool marks) {
  if (!IsPlayer(player)) return 0;
  return marks ? image::MarkedScorePanel[player] : image::ScorePanel[player];
}

}  // namespace reefwar
