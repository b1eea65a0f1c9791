// The challenge result entering the table of best results.
#include "Didada.h"
#include "HighScores.h"

namespace reefwar {

void TForm1::EnterChallengeResult() {
  play.ScoreCandidate = ScoreLine(play.ChallengeLevel, settings.playerName[1]);
  Triescore();
}

void TForm1::Triescore() {
  ::Triescore(settings.highScoreTable, play.ScoreCandidate);
}

}  // namespace reefwar
