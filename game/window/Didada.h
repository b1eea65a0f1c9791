#pragma once
// The game window: everything the full-screen game does happens in its handlers. The host loop
// calls EcranInitialize once and EcranFlip once per frame; key, mouse, joystick and timer handlers
// only change state, which the next frame acts on.
//
// The state is grouped by concern; the implementation is split by subsystem:
//   Didada.cpp          start-up, the frame loop, phases, presentation, demo, exit
//   DidadaDraw.cpp      the game tick: board scan, overlays, blink timer
//   DidadaMenu.cpp      the main menu and the options screen
//   DidadaInput.cpp     key, mouse and joystick handlers
//   DidadaCursor.cpp    the board cursor of the keys and the pads
//   DidadaPad.cpp       gamepad buttons as keys
//   DidadaText.cpp      bitmap text and numbers
//   DidadaRules.cpp     level start, selection, moves, captures, turns, end of a level
//   DidadaComputer.cpp  the computer players' pacing
//   DidadaScores.cpp    high-score entry
//   DidadaSettings.cpp  settings read at creation and written at close, user level loading
//   DidadaOnline.cpp    a table hosted for, or joined from, other machines
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "BackgroundFileWriter.h"
#include "BackgroundSearch.h"
#include "Board.h"
#include "KeptGame.h"
#include "Online.h"
#include "Pacing.h"
#include "PlayState.h"
#include "Settings.h"
#include "UndoHistory.h"
#include "UserLevelCache.h"
#include "engine/Engine.h"

namespace reefwar {

// The flags the frame handler dispatches on; several may be set at once.
struct GamePhase {
  bool TitleReached = false;
  bool MenuShown = false;
  bool OptionsShown = false;
  bool GameInProgress = false;
  bool DemoRunning = false;
  bool GameOverShown = false;
  bool ChallengeFinished = false;
  bool QuitRequested = false;
};

struct FrameRateState {
  std::uint32_t FrameCount = 0;
  std::int32_t FramesPerSecond = 0;
  std::int32_t FpsWindowStart = 0;
  bool windowOpen = false;
};

struct BestListState {
  std::int32_t BestListAngle = 0;
  std::uint8_t offsetX = 0;
  std::uint8_t offsetY = 0;
};

// The 300 ms blink that drives the selected creature, the demo notice and the menu help colours.
struct BlinkState {
  bool BlinkPhase = false;
  std::uint8_t RampStep = 0;
  std::uint8_t RampColour = 1;
};

// The main menu and the options screen. MenuCursor is the highlighted entry (1 New game,
// 2 Options, 3 Quit) or options row (0..6); one variable serves both screens.
struct MenuState {
  std::uint8_t MenuCursor = 1;
  bool MenuSelectPending = false;  // the highlighted main-menu entry was chosen
  bool NameEditing = false;
  std::uint8_t NameEditCount = 0;  // characters typed since the name edit began
};

// The board cursor that the arrow keys and the pads move during a game. The cursor is HoveredCell,
// which the mouse moves too: whichever moved last, the other goes on from there.
struct BoardCursorState {
  bool keysDriving = false;        // the latest board input came from a key or a pad, not the mouse
  std::uint32_t placedInTurn = 0;  // PlayState::turnSerial when keys or the mouse last placed it
};

// Hint and undo in a free or user-level game: the turn starts to go back to, MASTER's suggestion
// being worked out, and the target slot that blinks until the player moves.
struct CoachState {
  UndoHistory undo;
  BackgroundSearch hintSearch;
  CellPos hintTarget;
  std::uint8_t hintTurn = 0;
  // The player's own selection when the hint replaced it, given back when H hides the hint.
  CellPos selectedBeforeHint;
  CellPos moveSourceBeforeHint;
};

// A player who cannot move passes; the line "<NAME> CANNOT MOVE" says so for a moment.
struct PassNotice {
  int player = 0;  // 0: nothing to show
  std::uint32_t shownFrom = 0;
  std::uint32_t turnSerial = 0;  // the next move ends it
};

// Where the game window keeps its settings file and looks for the user level file; given by its
// creator so that tests run in folders of their own.
struct GamePaths {
  std::string settingsFile;   // empty when there is no home folder to keep it in
  std::string programFolder;  // with its trailing "/"
  // Where the game in progress and the game records are kept, with its trailing "/"; empty:
  // nothing is kept.
  std::string dataFolder;
};

// A game record shown on the full screen, move by move.
struct ReplayState {
  bool active = false;
  bool quitAtEnd = false;  // Esc ends the program (a replay asked for on the command line)
  GameRecord record;
  RecordReplay positions;
  std::size_t shown = 0;  // positions.positions[shown] is on the board (or being reached)
  bool playing = false;
  std::uint32_t nextStepAt = 0;
};

// The level of a player's game being kept as it goes (not the demo's).
struct KeepState {
  bool active = false;
  // Only the level's record is written, no game in progress: a table joined on another machine,
  // which is continued by joining it again.
  bool recordOnly = false;
  KeptGame kept;
  std::string run;  // the challenge run the level belongs to
};

class TForm1 : public engine::GameHandlers {
 public:
  TForm1(engine::Engine& engine, GamePaths paths);
  ~TForm1() override;

  // --- engine::GameHandlers ---
  void OnInitialize() override { EcranInitialize(); }
  void OnFlip() override { EcranFlip(); }
  void OnKeyDown(int virtualKey) override;
  void OnMouseMove(int x, int y, bool rightButtonDown) override;
  void OnMouseUp(int x, int y, engine::MouseButton button) override;
  void OnJoystick(engine::JoyDirection direction) override;
  void OnPadButton(engine::PadButton button) override;
  void OnCloseRequest() override;

  // --- start-up and frame loop (Didada.cpp) ---
  void EcranInitialize();
  void EcranFlip();
  void TimerPresentTimer();
  void demare_demo();
  void TimergameovTimer();
  void TimerFinTimer();
  void DrawCredits();
  void CountFrame();
  void MoveBestList();
  void DrawBestList();

  // --- the game tick and its drawing (DidadaDraw.cpp) ---
  void jeuencours();         // the game tick: drawing, then the rules
  void DrawBoardAndCount();  // board scan of the game tick, counts the creatures
  void DrawGameOverlays();
  void TimerClignoteTimer();
  static constexpr std::size_t PlayerNameMax = 7;
  std::string PlayerNameShown(int player) const;

  // --- the menu layer (DidadaMenu.cpp) ---
  void AfficheMenu();   // once per frame while the menu is shown
  bool MainMenuPass();  // false when the menu layer draws nothing more this frame
  bool StartNewGame();  // whether the pass ends: a game started or a user level was refused
  void OptionsPass();
  void DrawHelpLines(bool challenge);
  void DrawOptionRows();
  void DrawLevelPreview();
  void NameEditStep();
  void OptionsKey(int key);  // the options-screen keys of trouve

  // --- bitmap text (DidadaText.cpp) ---
  void Affichetexte(std::int32_t x, std::int32_t y, const std::string& text);
  void Affichenombre(std::int32_t x, std::int32_t y, std::int32_t n);
  // System-font text on the back surface's canvas; the bitmap font when the system has none.
  void CanvasText(std::int32_t x, std::int32_t y, const std::string& text);

  // --- input (DidadaInput.cpp) ---
  void trouve(int key);  // key-down
  void Bougesouris(std::int32_t x, std::int32_t y, bool rightButtonDown);
  void Cliquesouris();
  void OBJoystick1Joy1Up();
  void OBJoystick1Joy1Down();
  bool KeyDown(int key) const;  // the key is held, on the keyboard or as the pad button handled

  // --- the board cursor of keys and pads (DidadaCursor.cpp) ---
  bool BoardTakesKeys() const;  // a human's turn of a game on screen, input not held
  void BoardKey(int key);       // arrows, Enter and Space while the menu is hidden
  void PlaceBoardCursor(CellPos cell);
  void DrawCursorMark();     // the keys' cursor, over the creatures so that none hides it
  void CursorToTurnStart();  // each new turn while keys drive: the player's first creature

  // --- gamepads (DidadaPad.cpp) ---
  void ClearBoardSelection();  // the pad's B and Delete during a game: lets go, ends a hint
  void PadKey(int key);        // a pad button handled as that key, held while it is handled

  // --- rules (DidadaRules.cpp, DidadaComputer.cpp, DidadaScores.cpp) ---
  void RulesTick();            // the rules steps of the game tick, after the drawing
  PacingHolds Pacing() const;  // the pacing timers running now
  void EndOfLevelCheck();
  void CaptureDelai();          // TimerCapture
  void TimerOrdiActionTimer();  // TimerOrdiAction
  void TimerJoieTimer();        // TimerJoie
  void Redepart();              // starts a free, user-level or demo level
  void GOchalenge();            // starts challenge level ChallengeLevel
  void ResetLevel(bool demo);   // what every level start shares
  // Board part of the mouse move (clearing stale marks, hit test, hover mark); Bougesouris calls it
  // after storing pointerX/pointerY.
  void PointerBoardSteps();
  void ExecuteMove(std::uint8_t colour, CellPos source, CellPos target, bool jump, bool human);
  void Captureblob(int col, int row, std::uint8_t colour);
  void Skip(std::uint8_t colour);  // passes for the player of colour when it cannot move
  void DrawPassNotice();
  void TurnProcessing();
  void ordinateurreflechis(std::uint8_t colour);  // chooses the computer's move, starts its delay
  void EnterChallengeResult();                    // high-score entry for ChallengeLevel
  // Whether the level just decided enters a challenge result when its celebration ends.
  bool ChallengeResultDue() const;
  // Leaving during a celebration: the result it would have entered is entered now, so that no
  // way of closing the game loses it.
  void EnterCelebratedResult();
  void TakeFinishedSearch();      // MASTER's move, once found, blinks until it is made
  ComputerMove TakeMasterMove();  // MASTER's move, or EXPERT's when the search found none
  void Triescore();
  void PlayRulesSound(int n);  // from its beginning, cutting off the same sound

  // --- hint and undo (DidadaCoach.cpp) ---
  bool CoachAvailable() const;    // a free or user-level game being played, menu hidden
  bool HumanTurnStarted() const;  // a human to move, nothing under way
  void CoachKey(int key);         // H, Backspace, Ctrl+Z
  void HintKey();
  void ClearHint();
  void UndoKey();
  void CoachTick();  // records the start of a human turn, shows a hint once found
  // The hint's target blinks light under the creatures; a jump target keeps its yellow rim.
  void DrawHintSlot(std::int64_t x, std::int64_t y, std::uint8_t code);
  void RestoreSelectionBeforeHint();

  // --- the game in progress kept on disk, and the game records (DidadaKeep.cpp) ---
  static constexpr const char* KeptGameFileName = "KRAKLIN.continue";
  static constexpr std::size_t RecordsKept = 500;
  std::string KeptGamePath() const;   // empty when nothing is kept
  std::string RecordsFolder() const;  // with its trailing "/"
  void KeepLevelStart();              // a player's level starts: a new record
  void KeepMove(const RecordMove& move);
  void KeepUndo(std::uint32_t moves);  // the record goes back to its first `moves` moves
  void KeepLevelDecided();             // the record is finished; the kept game ends or goes on
  void SaveKept();
  // Opens the kept game straight on its position, the menu hidden; false when it cannot be
  // played (the caller then starts as usual).
  bool ContinueKeptGame(const KeptGame& kept);
  // No credits, no title, no menu: a game on the screen at once (continuing, a replay).
  void OpenStraightOnTheBoard();
  std::optional<KeptGame> pendingContinue;  // taken by EcranInitialize

  // --- a game record replayed (DidadaReplay.cpp) ---
  static constexpr std::uint32_t ReplayPaceMs = 1000;  // a move a second, as a computer's
  // Shows the record on the full screen from its start, the menu hidden; false when its moves do
  // not follow the rules. `quitAtEnd`: Esc ends the program rather than going to the menu.
  bool StartReplay(const GameRecord& record, bool quitAtEnd);
  void ReplayKey(int key);  // Right, Left, Space, Home, End, Esc
  void ReplayTick();        // the rules steps of a replay: the pace of Space
  void ReplayStepForward();
  void ReplayShow(std::size_t index);  // that position at once, no animation
  void LeaveReplay();
  std::optional<GameRecord> pendingReplay;  // taken by EcranInitialize
  bool pendingReplayQuits = false;

  // --- a table played over the network (DidadaOnline.cpp) ---
  static constexpr const char* SeatTicketFileName = "KRAKLIN.seat";
  // Whether New game would host a table: a free or user-level game with a player of another
  // machine among its players.
  bool RemoteSeatsChosen() const;
  // After a player's level start: opens the table for the players of other machines. `again`: the
  // table of a kept game (CONTINUE), with its code and tokens.
  void OpenHostedTable(const std::string& again);
  // A table on another machine to join: how, and (after the start window's PLAY ONLINE) the
  // connection that has already been answered and what it brought.
  struct PendingJoin {
    net::JoinRequest request;
    std::string typedAddress;
    std::unique_ptr<net::ClientSession> session;  // null: connect now
    std::vector<net::ClientEvent> early;
    std::optional<net::Open> open;  // a table to open on a table server first (no code yet)
  };
  // The table the free-game settings make, to open on a table server (the chosen user level read
  // for a user-level game); nothing, with a sentence for the player, when they make none.
  std::optional<net::Open> ServerTableRequest(const std::string& openerName, std::string& error);
  // Joins a table on another machine: the full screen shows it once the host has answered.
  void JoinTable(PendingJoin join);
  void CloseOnlineTable();  // the host ends its table; a joined game leaves it
  void OnlineTick();        // once a frame: what the network brought
  void TakeHostEvent(const net::TableEvent& event);
  void TakeClientEvent(const net::ClientEvent& event);
  void TakeTableState(const net::State& state);
  void TakeMoved(const net::Moved& moved);
  // Whether `player`'s moves are chosen on another machine (and arrive over the network).
  bool PlayedElsewhere(int player) const;
  // Instead of a computer's choice: the next move from the network, once it has arrived.
  void AwaitNetworkMove(std::uint8_t colour);
  // Every move and pass this window plays: the host's table learns the moves of this machine's
  // seats; a joined game sends its own seat's moves.
  void OnlineMoveMade(int player, const RecordMove& move);
  void DrawOnlineLines();
  std::string SeatTicketPath() const;
  OnlineState online;
  net::HostOptions hostOptions;            // where a hosted table listens (tests: a free port)
  std::optional<PendingJoin> pendingJoin;  // taken by EcranInitialize

  // --- settings and user levels (DidadaSettings.cpp) ---
  void FormCreate();  // reads the settings file (creating its folder)
  // Writes the settings this run changed and merges the best list with the file's (another copy
  // of the game may have written it meanwhile); a failure leaves the old file and is told on
  // stderr.
  void FormClose();
  // Loads user level `level` into play.UserLevelBoard (all CellNone when it is undefined or
  // damaged) and sets UserLevelFilePresent from the file's existence.
  void ChargeUserlevel(std::uint8_t level);
  bool UserLevelFileExists() const;  // the existence test of start-up
  bool UserLevelFilePresent = false;
  std::string settingsPath;  // the settings file, given at creation
  // What the player is told once in the start window about a settings file that could not be
  // used (and where it went); empty when all is well.
  std::string settingsNotice;
  std::string programFolder;      // where the user level file is looked for
  UserLevelCache userLevelCache;  // the file read again only when it changed

  // --- state, public so that tests can read and arrange it ---
  engine::Engine& engine;
  Settings settings;
  Settings settingsAsRead;  // as FormCreate read them: what FormClose compares with
  GamePhase phase;
  FrameRateState fps;
  BestListState bestList;
  BlinkState blink;
  PlayState play;
  MenuState menu;
  BoardCursorState cursor;
  int padKeyDown = 0;  // the key a pad button stands for while it is handled
  bool StarFieldOn = false;
  bool ShowFps = false;
  std::int32_t pointerX = 0;
  std::int32_t pointerY = 0;
  std::uint16_t LastKey = 0;
  std::int32_t ScreenshotCounter = 0;
  std::int32_t dragAnchorX = 0;
  std::int32_t dragAnchorY = 0;

  BackgroundSearch masterSearch;  // MASTER thinking during its move delay
  CoachState coach;
  PassNotice passNotice;
  KeepState keep;
  ReplayState replay;
  std::string dataFolder;
  BackgroundFileWriter fileWriter;
  static constexpr std::uint32_t PassNoticeMs = 1500;
  static constexpr std::int32_t PassNoticeY = 220;
  engine::Surface jumpRim;  // what a jump target's picture adds to the plain slot, made once

  engine::Timer TimerPresent;
  engine::Timer TimerDemo;
  engine::Timer Timergameov;
  engine::Timer TimerFin;
  engine::Timer TimerClignote;
  engine::Timer TimerCapture;
  engine::Timer TimerOrdiAction;
  engine::Timer TimerJoie;
};

}  // namespace reefwar
