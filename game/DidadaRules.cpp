#include "Didada.h"

// Placeholders until the rules land.
void TForm1::RulesTick() {}
void TForm1::EndOfLevelCheck() {}
void TForm1::CaptureDelai() {}
void TForm1::TimerOrdiActionTimer() {}
void TForm1::TimerJoieTimer() {}
