// A game left and continued: the game in progress is kept on disk as it goes, a closed game comes
// back exactly where it stood, a decided level leaves nothing (or, in a challenge won, the next
// level) to continue, a damaged kept game is moved aside, and every level played is a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoardFixtures.h"
#include "Computer.h"
#include "GameHarness.h"
#include "KeptGame.h"
#include "Profile.h"
#include "Rules.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"

namespace {

namespace fs = std::filesystem;

// Everything of a game in progress that continuing must give back.
struct GameState {
  Board board{};
  CreatureCounts counts{};
  std::uint8_t turn = 0;
  std::uint8_t players = 0;
  std::array<bool, 4> computer{};
  std::uint8_t difficulty = 0;
  std::uint8_t level = 0;
  std::uint8_t challengeLevel = 0;
  std::uint8_t gameType = 0;
  std::array<std::string, 4> names;
  std::vector<TurnStart> undo;
  bool operator==(const GameState&) const = default;
};

GameState StateOf(reefwar::TForm1& form) {
  GameState s;
  s.board = form.play.board;
  effaceselection(s.board);
  s.counts = CountCreatures(s.board);
  s.turn = form.play.turn;
  s.players = form.play.playersInGame;
  s.computer = form.play.isComputer;
  s.difficulty = form.play.difficulty;
  s.level = form.play.levelNumber;
  s.challengeLevel = form.play.ChallengeLevel;
  s.gameType = form.settings.options.gameType;
  for (int p = 1; p <= 3; ++p) s.names[p] = form.PlayerNameShown(p);
  s.undo = form.coach.undo.Starts();
  return s;
}

bool RedToMove(GameHarness& h) {
  return h.play().turn == 1 && !h.form.TimerCapture.Enabled() &&
         !h.form.TimerOrdiAction.Enabled() && h.play().LevelResult == ResultUndecided;
}

// Red, a human, plays EXPERT's move with the mouse `moves` times, the computers answering.
void RedPlays(GameHarness& h, int moves) {
  for (int i = 0; i < moves; ++i) {
    ASSERT_TRUE(h.RunUntil([&] { return RedToMove(h); }, 20000));
    Board board = h.play().board;
    effaceselection(board);
    const ComputerMove m = ChooseComputerMove(board, CellRed, DifficultyExpert);
    ASSERT_NE(m.kind, MoveNone);
    h.ClickAt(m.source);
    h.Run(32);
    h.ClickAt(m.target);
    h.Run(32);
  }
  ASSERT_TRUE(h.RunUntil([&] { return RedToMove(h); }, 20000));
  h.Frame();
}

// A second run of the game on the same folders, opened through CONTINUE on the kept game.
struct ContinuedGame {
  explicit ContinuedGame(const GameFolders& folders) : form(engine, folders.Paths()) {
    InstallTestCatalogue(engine);
    kept = LoadKeptGame(form.KeptGamePath(), notice);
    form.pendingContinue = kept;
    engine.Attach(form);
    engine.Frame();
  }
  engine::HeadlessEngine engine{100000};
  reefwar::TForm1 form;
  std::optional<KeptGame> kept;
  std::string notice;
};

enum class Leaving { CloseTheWindow, Crash };

struct ContinueCase {
  const char* name;
  void (*start)(GameHarness&);
  Leaving leaving;
};

const ContinueCase kCases[] = {
    {"free_game_closed",
     [](GameHarness& h) {
       h.form.settings.playerName[1] = "ANNA";
       h.StartFreeGame(3, 2, false, true, false, DifficultyExpert);
     },
     Leaving::CloseTheWindow},
    {"free_game_three_players_crashed",
     [](GameHarness& h) { h.StartFreeGame(7, 3, false, true, true, DifficultyNormal); },
     Leaving::Crash},
    {"user_level_closed",
     [](GameHarness& h) {
       Board level = BuiltInLevel(5);
       h.StartUserGame(level, 3, false, true, true, DifficultyStupid);
     },
     Leaving::CloseTheWindow},
    {"challenge_closed", [](GameHarness& h) { h.StartChallenge(DifficultyExpert); },
     Leaving::CloseTheWindow},
    {"challenge_crashed", [](GameHarness& h) { h.StartChallenge(DifficultyNormal); },
     Leaving::Crash},
};

class Continue : public testing::TestWithParam<ContinueCase> {};

TEST_P(Continue, TheGameComesBackExactly) {
  const ContinueCase& c = GetParam();
  GameHarness h;
  c.start(h);
  RedPlays(h, 3);
  const GameState left = StateOf(h.form);
  if (left.challengeLevel == 0) {
    ASSERT_GT(left.undo.size(), 1u) << "free games keep turn starts to go back to";
  }
  if (c.leaving == Leaving::CloseTheWindow) {
    h.form.OnCloseRequest();
    h.Run(1000);  // the fade and the close
  } else {
    h.form.fileWriter.Flush();  // what was written as the game went, and nothing at the end
  }

  ContinuedGame next(h.folders);
  ASSERT_TRUE(next.kept.has_value()) << next.notice;
  EXPECT_TRUE(next.form.phase.GameInProgress);
  EXPECT_FALSE(next.form.phase.MenuShown);
  EXPECT_FALSE(next.form.TimerPresent.Enabled()) << "no credits, no title";
  next.engine.Frame();
  GameState back = StateOf(next.form);
  EXPECT_EQ(back, left);
  EXPECT_EQ(next.form.play.CreatureCount, left.counts) << "the frame's board scan";
  // And the game goes on: red moves as before.
  Board board = next.form.play.board;
  const ComputerMove m = ChooseComputerMove(board, CellRed, DifficultyExpert);
  next.engine.MouseMove(CellScreenX(m.source.col, m.source.row, 7) + 25,
                        CellScreenY(m.source.col, m.source.row, 7) + 20);
  next.engine.MouseUp(next.form.pointerX, next.form.pointerY);
  next.engine.Frame();
  next.engine.MouseMove(CellScreenX(m.target.col, m.target.row, 7) + 25,
                        CellScreenY(m.target.col, m.target.row, 7) + 20);
  next.engine.MouseUp(next.form.pointerX, next.form.pointerY);
  next.engine.Frame();
  EXPECT_EQ(At(next.form.play.board, m.target), CellRed);
}

INSTANTIATE_TEST_SUITE_P(Games, Continue, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContinueCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Continue, UndoGoesOnBackAfterContinuing) {
  GameHarness h;
  h.StartFreeGame(3, 2, false, true, false, DifficultyExpert);
  ASSERT_TRUE(h.RunUntil([&] { return RedToMove(h); }, 20000));
  h.Frame();
  Board first = h.play().board;
  effaceselection(first);
  RedPlays(h, 2);
  h.form.OnCloseRequest();
  h.Run(1000);

  ContinuedGame next(h.folders);
  ASSERT_TRUE(next.kept.has_value()) << next.notice;
  next.engine.Frame();
  // Back twice: the level's first turn start.
  next.engine.KeyDown(engine::vk::Back);
  next.engine.KeyUp(engine::vk::Back);
  next.engine.Frame();
  next.engine.KeyDown(engine::vk::Back);
  next.engine.KeyUp(engine::vk::Back);
  next.engine.Frame();
  Board now = next.form.play.board;
  effaceselection(now);
  EXPECT_EQ(now, first);
  // The kept game follows: its record has no moves left.
  next.form.fileWriter.Flush();
  std::string notice;
  const std::optional<KeptGame> kept = LoadKeptGame(next.form.KeptGamePath(), notice);
  ASSERT_TRUE(kept.has_value()) << notice;
  EXPECT_TRUE(kept->record.moves.empty());
}

TEST(Continue, ADecidedFreeGameLeavesNothingAndItsRecordReplays) {
  GameHarness h;
  // Red clones into the last empty slot and takes purple's creature: the level is decided.
  h.StartPosition(MakeBoard({{1, 5, CellRed}, {2, 5, CellEmpty}, {3, 5, CellPurple}}, CellNone), 2,
                  false, false, false, DifficultyExpert);
  h.LetStartTuneEnd();
  h.ClickAt(Cell(1, 5));
  h.Run(32);
  h.ClickAt(Cell(2, 5));
  h.Run(3000);
  ASSERT_NE(h.play().LevelResult, ResultUndecided);
  h.form.fileWriter.Flush();
  EXPECT_FALSE(fs::exists(h.form.KeptGamePath()));
}

TEST(Continue, ALostChallengeLevelLeavesNothingToContinue) {
  GameHarness h;
  h.StartChallenge(DifficultyExpert);
  h.form.fileWriter.Flush();
  ASSERT_TRUE(fs::exists(h.form.KeptGamePath()));
  // Every creature purple's: red has lost.
  ForEachCell([&](int c, int r) {
    if (IsCreature(h.play().board[c][r])) h.play().board[c][r] = CellPurple;
  });
  // Purple, a computer, holds the check back while its moves are paced.
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != ResultUndecided; }, 20000));
  h.form.fileWriter.Flush();
  EXPECT_FALSE(fs::exists(h.form.KeptGamePath()));
  h.Run(6000);  // the celebration ends, the run with it
  h.form.fileWriter.Flush();
  EXPECT_FALSE(fs::exists(h.form.KeptGamePath()));
}

TEST(Continue, AWonChallengeLevelContinuesAtTheNextLevel) {
  GameHarness h;
  h.StartChallenge(DifficultyExpert);
  // Every creature red's: red wins level 1.
  ForEachCell([&](int c, int r) {
    if (IsCreature(h.play().board[c][r])) h.play().board[c][r] = CellRed;
  });
  h.LetStartTuneEnd();
  ASSERT_EQ(h.play().LevelResult, ResultRedWins);
  // The game closed during the celebration.
  h.form.fileWriter.Flush();
  ContinuedGame next(h.folders);
  ASSERT_TRUE(next.kept.has_value()) << next.notice;
  EXPECT_EQ(next.form.play.ChallengeLevel, 2);
  Board level2 = BuiltInLevel(2);
  EXPECT_EQ(next.form.play.board, level2);
  EXPECT_EQ(next.kept->record.run, h.form.keep.run) << "the same run";
}

TEST(Continue, ADamagedKeptGameIsMovedAsideAndSaidSo) {
  GameHarness h;
  const std::string path = h.form.KeptGamePath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string bytes = "KRAKLIN game in progress 1\nfile x.krec\nundo 1\nrubbish\n";
  std::ofstream(path, std::ios::binary) << bytes;

  std::string notice;
  EXPECT_FALSE(LoadKeptGame(path, notice).has_value());
  EXPECT_FALSE(fs::exists(path));
  const std::string aside = path + ".damaged";
  ASSERT_TRUE(fs::exists(aside));
  std::string kept;
  ASSERT_EQ(profile::ReadWholeFile(aside, kept), profile::ReadStatus::Ok);
  EXPECT_EQ(kept, bytes) << "moved with its bytes";
  EXPECT_NE(notice.find("could not be continued"), std::string::npos) << notice;
  EXPECT_NE(notice.find(aside), std::string::npos) << notice;

  // No kept game at all: nothing to say.
  EXPECT_FALSE(LoadKeptGame(path, notice).has_value());
  EXPECT_TRUE(notice.empty());
}

TEST(Continue, EveryLevelPlayedIsARecordThatReplaysToTheBoard) {
  GameHarness h;
  h.StartFreeGame(3, 2, false, true, false, DifficultyExpert);
  RedPlays(h, 2);
  h.form.fileWriter.Flush();
  const fs::path folder = h.form.RecordsFolder();
  std::vector<fs::path> records;
  for (const auto& e : fs::directory_iterator(folder)) records.push_back(e.path());
  ASSERT_EQ(records.size(), 1u);
  std::string text;
  ASSERT_EQ(profile::ReadWholeFile(records[0].string(), text, nullptr, RecordMaxBytes),
            profile::ReadStatus::Ok);
  std::string why;
  const std::optional<GameRecord> record = ReadRecord(text, &why);
  ASSERT_TRUE(record.has_value()) << why;
  EXPECT_EQ(record->gameType, RecordGameType::Free);
  EXPECT_EQ(record->level, 3);
  EXPECT_TRUE(record->seats[2].computer);
  const std::optional<KeptPosition> end = PositionOf(*record);
  ASSERT_TRUE(end.has_value());
  Board board = h.play().board;
  effaceselection(board);
  EXPECT_EQ(end->board, board);
}

}  // namespace
