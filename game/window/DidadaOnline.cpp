// A table played over the network. Hosting: a free or user-level game with players of other
// machines opens a table (the table library's host, on its own thread) that decides every move;
// the window plays this machine's seats as usual and shows the others' moves as they arrive.
// Joining: the window shows the host's table and plays its own seat; every other seat's moves
// arrive over the network and are shown as a computer's are (the creature blinks, then moves).
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Computer.h"
#include "Didada.h"
#include "RecordNames.h"
#include "Rules.h"
#include "SeatTicket.h"
#include "ServerOpen.h"
#include "SettingsStore.h"
#include "Table.h"

namespace reefwar {

namespace {

constexpr const char* ColourName[4] = {"", "RED", "PURPLE", "BLUE"};
constexpr std::int32_t OnlineLinesX = 8;
constexpr std::int32_t OnlineLinesY = 24;
constexpr std::int32_t OnlineLineStep = 15;

// A clone keeps only its target in a record; the creature shown moving is the first of its colour
// one step away, in board order.
CellPos CloneSourceFor(const Board& board, std::uint8_t colour, CellPos target) {
  CellPos found;
  ForEachReach(board, colour, [&](CellPos source, CellPos to, Offset o) {
    if (to != target || IsJumpOffset(o)) return true;
    found = source;
    return false;
  });
  return found;
}

}  // namespace

std::string TForm1::SeatTicketPath() const {
  return dataFolder.empty() ? std::string() : dataFolder + SeatTicketFileName;
}

bool TForm1::RemoteSeatsChosen() const {
  const GameOptions& o = settings.options;
  if (o.gameType != GameTypeFree && o.gameType != GameTypeUserLevel) return false;
  const int players = std::min<int>(o.playerCount, PlayerCountMax);
  for (int p = 1; p <= players; ++p) {
    if (o.playerType[p] == PlayerTypeRemote) return true;
  }
  return false;
}

void TForm1::OpenHostedTable(const std::string& again) {
  net::TableSetup setup;
  setup.record = keep.kept.record;
  if (!again.empty()) {
    const std::optional<net::TableKeep> kept = net::ReadTableKeep(again);
    if (!kept) {
      online.notice = "The table of this game could not be read; it goes on at this machine.";
      return;
    }
    setup.kinds = kept->kinds;
    setup.code = kept->code;
    setup.tokens = kept->tokens;
  } else {
    for (int p = 1; p <= play.playersInGame; ++p) {
      setup.kinds[p] = settings.options.playerType[p] == PlayerTypeRemote ? net::SeatKind::Remote
                       : play.isComputer[p]                               ? net::SeatKind::Computer
                                                                          : net::SeatKind::Local;
    }
  }
  const std::array<net::SeatKind, 4> kinds = setup.kinds;

  auto host = std::make_unique<net::HostSession>();
  host->SetWake([this] { engine.WakeFromAnyThread(); });
  std::string error;
  if (!host->Open(std::move(setup), hostOptions, error)) {
    // Nobody can join: the computer plays the seats of other machines, and the line says why.
    online.notice = "Cannot host the table: " + error + ". The computer plays the remote seats.";
    for (int p = 1; p <= play.playersInGame; ++p) {
      if (kinds[p] == net::SeatKind::Remote) play.isComputer[p] = true;
    }
    return;
  }
  online.role = OnlineRole::Host;
  online.host = std::move(host);
  online.port = online.host->Port();
  online.addresses = net::LocalAddresses();
  const net::HostSession::Snapshot table = online.host->Look();
  online.code = table.code;
  online.seats = table.seats;
  online.record = keep.kept.record;
  online.incoming.clear();
  online.notice.clear();
  online.ended = false;
  // A seat of another machine takes no input here; its moves arrive (AwaitNetworkMove).
  for (int p = 1; p <= play.playersInGame; ++p) {
    if (kinds[p] == net::SeatKind::Remote) play.isComputer[p] = true;
  }
  keep.kept.table = net::WriteTableKeep(table.keep);
  SaveKept();
}

void TForm1::JoinTable(PendingJoin join) {
  CloseOnlineTable();
  online.role = OnlineRole::Joined;
  online.join = join.request;
  online.joinedAs = std::move(join.typedAddress);
  online.notice = "Connecting to " + online.joinedAs + " ...";
  online.client = std::move(join.session);
  if (!online.client) {
    online.client = std::make_unique<net::ClientSession>();
    if (join.open) {
      online.client->OpenOnServer(std::move(join.request), std::move(*join.open));
    } else {
      online.client->Join(std::move(join.request));
    }
  }
  online.client->SetWake([this] { engine.WakeFromAnyThread(); });
  // The main menu stays up until the table arrives: New game or Quit from it leave the table.
  TimerPresent.SetEnabled(false);
  phase.TitleReached = true;
  phase.MenuShown = true;
  phase.GameInProgress = false;
  menu.MenuCursor = 1;
  for (const net::ClientEvent& event : join.early) TakeClientEvent(event);
}

std::optional<net::Open> TForm1::ServerTableRequest(const std::string& openerName,
                                                    std::string& error) {
  if (settings.options.gameType == GameTypeUserLevel) {
    ChargeUserlevel(settings.options.startLevel);
    if (!UserLevelFilePresent) {
      error = "There is no user level file: make levels with the editor first.";
      return std::nullopt;
    }
  }
  return ServerOpenRequest(settings.options, play.UserLevelBoard, settings.playerName, openerName,
                           LocalDateTime(std::time(nullptr)).substr(0, 16), error);
}

void TForm1::CloseOnlineTable() {
  if (online.host) online.host->Close();
  if (online.client) online.client->Leave();
  const bool wasOnline = online.role != OnlineRole::None;
  OnlineState ended;
  std::swap(online, ended);  // the sessions end with `ended` (their threads joined)
  if (wasOnline && keep.active && !keep.recordOnly) {
    keep.kept.table.clear();
    SaveKept();
  }
}

bool TForm1::PlayedElsewhere(int player) const {
  // The attract-mode demo after a table's level is the window's own: its computers play it all.
  if (player < 1 || player > PlayerCountMax || phase.DemoRunning) return false;
  switch (online.role) {
    case OnlineRole::Host:
      return online.seats[player].kind == net::SeatKind::Remote && !online.seats[player].standIn;
    case OnlineRole::Joined:
      return player != online.seat;
    default:
      return false;
  }
}

void TForm1::OnlineTick() {
  if (online.host) {
    for (const net::TableEvent& event : online.host->TakeEvents()) TakeHostEvent(event);
  }
  if (online.client) {
    for (const net::ClientEvent& event : online.client->TakeEvents()) TakeClientEvent(event);
  }
}

void TForm1::TakeHostEvent(const net::TableEvent& event) {
  using Kind = net::TableEvent::Kind;
  switch (event.kind) {
    case Kind::RemoteMove:
      online.incoming.push_back({event.index, event.move});
      break;
    case Kind::Pass:
      break;  // this window passes by the same rule when the turn comes
    case Kind::SeatsChanged:
    case Kind::KeepChanged: {
      const net::HostSession::Snapshot table = online.host->Look();
      online.seats = table.seats;
      // The names players joined with go into the level's record.
      for (int p = 1; p <= play.playersInGame; ++p) {
        const net::SeatView& seat = table.seats[p];
        if (seat.kind == net::SeatKind::Remote && !seat.name.empty()) {
          keep.kept.record.seats[p].name = RecordSeatName(seat.name);
        }
        if (seat.kind == net::SeatKind::Computer) {
          keep.kept.record.seats[p].computer = true;
          play.isComputer[p] = true;
        }
      }
      keep.kept.table = net::WriteTableKeep(table.keep);
      SaveKept();
      break;
    }
    case Kind::Log:
      std::fprintf(stderr, "reefwar: %s\n", event.text.c_str());
      break;
  }
}

void TForm1::TakeClientEvent(const net::ClientEvent& event) {
  if (const auto* news = std::get_if<net::ConnectionNews>(&event)) {
    using Kind = net::ConnectionNews::Kind;
    switch (news->kind) {
      case Kind::Connecting:
        if (!online.onTable) online.notice = "Connecting to " + online.joinedAs + " ...";
        break;
      case Kind::Connected:
        online.notice.clear();
        break;
      case Kind::HostNotAnswering:
        online.notice = "HOST NOT ANSWERING";
        if (!news->text.empty()) online.notice.append(": ").append(news->text);
        break;
      case Kind::Closed:
        online.ended = true;
        if (!news->text.empty() && online.notice.empty()) online.notice = news->text;
        break;
    }
    return;
  }
  const net::Message& message = std::get<net::Message>(event);
  if (const auto* opened = std::get_if<net::Opened>(&message)) {
    // A table server opened this player's table: its code is for the others to join with.
    online.code = opened->code;
    online.join.code = opened->code;
    online.openedOnServer = true;
  } else if (const auto* welcome = std::get_if<net::Welcome>(&message)) {
    online.seat = welcome->seat;
    online.seated = true;
    if (!welcome->token.empty()) {
      online.join.token = welcome->token;
      const SeatTicket ticket{online.joinedAs, online.join.code, welcome->seat, welcome->token};
      // Written at once, for its owner only: the token takes the seat back after a crash.
      if (!SeatTicketPath().empty()) {
        CreateParentFolders(SeatTicketPath());
        fileWriter.Write(SeatTicketPath(), WriteSeatTicket(ticket), profile::FileAccess::OwnerOnly);
      }
    }
  } else if (const auto* refused = std::get_if<net::Refused>(&message)) {
    online.ended = true;
    switch (refused->reason) {
      case net::Refusal::WrongCode:
        online.notice = "WRONG JOIN CODE";
        break;
      case net::Refusal::TableFull:
        online.notice = "THE TABLE IS FULL";
        break;
      default:
        online.notice = refused->text;
        break;
    }
  } else if (const auto* state = std::get_if<net::State>(&message)) {
    TakeTableState(*state);
  } else if (const auto* moved = std::get_if<net::Moved>(&message)) {
    TakeMoved(*moved);
  } else if (const auto* seats = std::get_if<net::Seats>(&message)) {
    online.seats = seats->seats;
  } else if (std::holds_alternative<net::HostLeft>(message)) {
    online.ended = true;
    online.notice = "THE HOST HAS LEFT";
  }
}

void TForm1::TakeTableState(const net::State& state) {
  std::string why;
  std::optional<GameRecord> record = ReadRecord(state.record, &why);
  const std::optional<KeptPosition> position =
      record ? PositionOf(*record) : std::optional<KeptPosition>();
  if (!record || !position || record->players < 2 || record->players > PlayerCountMax) {
    std::fprintf(stderr, "reefwar: the table's state cannot be read: %s\n", why.c_str());
    online.notice = "The table sent a game this version cannot show.";
    return;
  }
  const bool first = !online.onTable;
  OpenStraightOnTheBoard();
  play.playersInGame = record->players;
  play.difficulty = record->strength;
  play.ChallengeLevel = 0;
  play.levelNumber = std::uint8_t(record->level);
  play.SlotCount = CountSlots(record->start);
  play.board = position->board;
  ResetLevel(false);
  play.turn = position->turn;
  // Only this machine's seat takes input; every other seat's moves arrive.
  for (int p = 1; p <= PlayerCountMax; ++p) play.isComputer[p] = p != online.seat;

  online.onTable = true;
  online.seats = state.seats;
  online.record = *record;
  online.incoming.clear();
  online.gameType =
      record->gameType == RecordGameType::UserLevel ? GameTypeUserLevel : GameTypeFree;
  if (online.notice.starts_with("Connecting")) online.notice.clear();
  if (net::RecordHash(online.record) != state.hash) {
    std::fprintf(stderr, "reefwar: the table's position differs from its record\n");
  }

  // The level is kept in the records folder as every level played here is; continuing a table
  // is rejoining it, so no game in progress is kept.
  if (first) {
    if (!dataFolder.empty()) CreateParentFolders(RecordsFolder() + "x");
    keep.kept.recordFile = RecordFileName(
        LocalDateTime(std::time(nullptr)),
        record->gameType == RecordGameType::UserLevel ? "user" : "free", record->level);
  }
  keep.kept.record = *record;
  keep.kept.undo.clear();
  keep.kept.table.clear();
  keep.active = true;
  keep.recordOnly = true;
  SaveKept();
}

void TForm1::TakeMoved(const net::Moved& moved) {
  if (!online.onTable) return;
  const std::size_t known = online.record.moves.size();
  if (moved.index < known) {
    // Shown here already (this seat's own move, or a pass made by the same rule): it must agree.
    const bool same = online.record.moves[moved.index] == moved.move;
    if (!same || (moved.index + 1 == known && net::RecordHash(online.record) != moved.hash)) {
      std::fprintf(stderr, "reefwar: the table differs from the host's at move %u; asking again\n",
                   unsigned(moved.index) + 1);
      online.client->AskState();
    }
    return;
  }
  // A pass is made here when its turn comes, by the same rule as the host's.
  if (moved.move.kind == RecordMove::Kind::Pass) return;
  online.incoming.push_back({moved.index, moved.move});
}

void TForm1::AwaitNetworkMove(std::uint8_t colour) {
  play.computerMove = {};
  const std::size_t known = online.record.moves.size();
  while (!online.incoming.empty() && online.incoming.front().index < known) {
    online.incoming.pop_front();
  }
  if (online.incoming.empty() || online.incoming.front().index != known) return;
  const RecordMove move = online.incoming.front().move;
  online.incoming.pop_front();
  const bool jump = move.kind == RecordMove::Kind::Jump;
  const CellPos source = jump ? move.source : CloneSourceFor(play.board, colour, move.target);
  if (source.IsNone() || At(play.board, source) != colour) {
    // Not a move of this board: the host's table and this one differ.
    if (online.client) online.client->AskState();
    return;
  }
  // Shown as a computer's move is: the creature blinks for the move delay, then moves.
  play.computerMove = {jump ? MoveJump : MoveClone, source, move.target};
  play.SelectedCell = source;
  play.moverColour = colour;
  TimerOrdiAction.SetEnabled(true);
}

void TForm1::OnlineMoveMade(int player, const RecordMove& move) {
  if (online.role == OnlineRole::None || phase.DemoRunning) return;
  const auto index = std::uint32_t(online.record.moves.size());
  if (online.record.moves.size() < RecordMaxMoves) online.record.moves.push_back(move);
  if (move.kind == RecordMove::Kind::Pass || PlayedElsewhere(player)) return;
  if (online.host) online.host->PlayLocal(std::uint8_t(player), move);
  if (online.client && player == online.seat) online.client->SendMove(index, move);
}

void TForm1::DrawOnlineLines() {
  std::vector<std::string> lines;
  if (phase.DemoRunning && online.notice.empty()) return;
  // The seats for players of other machines that nobody has taken yet: "PURPLE, BLUE".
  std::string waiting;
  for (int p = 1; p <= play.playersInGame; ++p) {
    const net::SeatView& seat = online.seats[p];
    if (seat.kind == net::SeatKind::Remote && !seat.taken) {
      waiting.append(waiting.empty() ? "" : ", ").append(ColourName[p]);
    }
  }
  if (online.role == OnlineRole::Host) {
    if (!waiting.empty()) {
      std::string where = "Join code " + online.code + "   port " + std::to_string(online.port);
      if (!online.addresses.empty()) {
        where.append("   this machine:");
        for (std::size_t i = 0; i < online.addresses.size() && i < 3; ++i) {
          where.append(" ").append(online.addresses[i]);
        }
      }
      lines.push_back(where);
      lines.push_back("Waiting for " + waiting + ".   C: the computer takes the empty seats");
    }
  } else if (online.role == OnlineRole::Joined && online.onTable) {
    std::string who = online.seat == 0 ? std::string("Watching the table at ") + online.joinedAs
                                       : std::string("You play ") + ColourName[online.seat] +
                                             " at " + online.joinedAs;
    // Who is at the table: each seat's name, and who plays it.
    who.append("   |");
    for (int p = 1; p <= play.playersInGame; ++p) {
      const net::SeatView& seat = online.seats[p];
      who.append(" ").append(ColourName[p]).append(" ").append(PlayerNameShown(p));
      if (seat.kind == net::SeatKind::Computer) who.append(" (computer)");
      if (seat.kind == net::SeatKind::Local) who.append(" (host)");
      if (seat.kind == net::SeatKind::Remote && !seat.taken) who.append(" (free seat)");
    }
    lines.push_back(who);
    // The opener of a table on a server tells the others its code until every seat is taken.
    if (online.openedOnServer && !waiting.empty()) {
      lines.push_back("Join code " + online.code + " at " + online.joinedAs + "   Waiting for " +
                      waiting + ".");
    }
  }
  for (int p = 1; p <= play.playersInGame && online.role != OnlineRole::None; ++p) {
    const net::SeatView& seat = online.seats[p];
    if (seat.kind != net::SeatKind::Remote || !seat.taken || !seat.away) continue;
    const std::string who = std::string(ColourName[p]) + " (" + PlayerNameShown(p) + ")";
    lines.push_back(seat.standIn ? who + " is away: the computer plays until they are back"
                                 : who + " is away: the table waits");
  }
  if (!online.notice.empty()) lines.push_back(online.notice);
  if (lines.empty()) return;

  engine::Canvas& canvas = engine.GetCanvas();
  const auto colourBefore = canvas.fontColour;
  canvas.fontColour = {255, 255, 160};
  canvas.transparentBackground = true;
  canvas.shadow = true;  // pale letters over the creatures' eyes would be lost without it
  std::int32_t y = OnlineLinesY;
  for (const std::string& line : lines) {
    CanvasText(OnlineLinesX, y, line);
    y += OnlineLineStep;
  }
  canvas.shadow = false;
  canvas.transparentBackground = false;
  canvas.fontColour = colourBefore;
  engine.ReleaseCanvas();
}

}  // namespace reefwar
