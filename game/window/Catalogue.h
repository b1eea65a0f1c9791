#pragma once
// Indexes of the images and sounds the game window uses; the files behind them are game/assets/.

namespace image {
constexpr int MenuNewGame = 0;  // the main menu with New game highlighted
constexpr int MenuOptions = 1;
constexpr int MenuQuit = 3;
constexpr int Slot = 4;
constexpr int JumpMark = 7;   // slot with a yellow outline
constexpr int CloneMark = 8;  // slot with a yellow top
constexpr int Pointer = 9;
constexpr int Digit0 = 10;       // images 10..19 show the digits 0..9
constexpr int HundredTens = 20;  // the 0 on a black square, tens place of 100
constexpr int MiniSlot = 26;     // one slot of the level preview
constexpr int HumanIcon = 27;
constexpr int ComputerIcon = 28;
constexpr int OptionsPointer = 33;
constexpr int PreviewPanel = 34;
constexpr int HoveredSlot = 41;
constexpr int Title = 42;
constexpr int Creature[4] = {0, 5, 6, 22};        // [player]
constexpr int ScorePanel[4] = {0, 38, 39, 40};    // [player]
constexpr int MiniCreature[4] = {0, 23, 24, 25};  // [player], on the options rows
// The same pictures with each player's mark, while MARKS is on (Marks.h). Red has no mark and keeps
// its own pictures.
constexpr int MarkedCreature[4] = {0, 5, 50, 51};
constexpr int MarkedMiniCreature[4] = {0, 23, 52, 53};
constexpr int MarkedScorePanel[4] = {0, 38, 54, 55};
}  // namespace image

namespace sound {
constexpr int CaptureA = 0;
constexpr int CaptureB = 1;
constexpr int Move = 2;
constexpr int CaptureC = 3;
constexpr int MenuChoose = 4;  // a main-menu entry is chosen
constexpr int MenuStep = 5;    // the cursor moves or an option changes
constexpr int LevelStart = 6;
constexpr int Decided = 7;
constexpr int Pass = 8;
constexpr int Select = 9;
constexpr int TitleMusic = 11;
}  // namespace sound
