#pragma once
// State of the level being played: the board grids, the turn, the selection and move in progress,
// the creature counts and the computer players.
#include <array>
#include <cstdint>
#include <string>

#include "Board.h"
#include "Computer.h"

struct PlayState {
  Board board{};           // the play board
  Board UserLevelBoard{};  // the user level last read from the user level file
  Board HoverGrid{};       // 1 marks the slot under the pointer
  CellPos HoveredCell;     // last cell found under the pointer; a hole can be hovered
  CellPos SelectedCell;    // the blinking creature: a human's selection or a computer's next mover
  CellPos MoveSource;      // cell the target marks were made from by a human selection
  bool ClickPending = false;
  bool InputHeld = false;  // clicks and the hover test wait while a timer paces the game

  std::uint8_t turn = 1;                        // player to move, 1..3
  std::uint32_t turnSerial = 0;                 // counts level starts and moves: a new turn
  std::uint8_t playersInGame = 2;               // 2 or 3
  std::array<bool, 4> isComputer{};             // [1..3]
  std::array<std::uint8_t, 4> Bounce{};         // [1..3]
  std::array<std::uint8_t, 4> CreatureCount{};  // [1..3], recounted by every frame's board scan
  std::uint8_t difficulty = 2;                  // difficulty in force for this level
  std::uint8_t levelNumber = 3;                 // level of a free, user or demo game
  std::uint8_t ChallengeLevel = 0;              // 1..50 during a challenge, else 0
  std::int32_t SlotCount = 0;
  std::uint8_t LevelResult = 0;

  // The computer's chosen move, made when TimerOrdiAction fires, and the colour that makes it.
  ComputerMove computerMove;
  std::uint8_t moverColour = 0;

  // Set by the rules steps of a game tick and taken by the end-of-level check of the same frame:
  // the check acts only on counts that this frame's board scan made.
  bool GameTickRan = false;

  // A new high-score line between its entry and the sort that follows at once.
  std::string ScoreCandidate;
};
