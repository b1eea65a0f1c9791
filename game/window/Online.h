#pragma once
// The game window's side of a table played over the network: a table this game hosts (the table
// library's host on its own thread) or one it joined on another machine. The window shows the
// table and plays the seats of this machine; the host's table decides.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "GameRecord.h"
#include "HostSession.h"
#include "Protocol.h"

namespace reefwar {

enum class OnlineRole : std::uint8_t {
  None,    // a game at this machine only
  Host,    // this game hosts the table
  Joined,  // a player or watcher at a table on another machine
};

// A move made elsewhere, shown once every move before it has been shown.
struct IncomingMove {
  std::uint32_t index = 0;  // its number in the record
  RecordMove move;
};

struct OnlineState {
  OnlineRole role = OnlineRole::None;
  std::unique_ptr<net::HostSession> host;
  std::unique_ptr<net::ClientSession> client;
  net::JoinRequest join;  // how this game joined (the seat ticket keeps it)
  std::string joinedAs;   // the address as the player typed it
  std::uint8_t seat = 0;  // a joined game's own seat; 0: watching, or not yet seated
  bool seated = false;    // the host has answered the join
  bool onTable = false;   // the table's state has arrived and is on the board
  net::SeatViews seats{};
  std::string code;             // hosted here, or opened on a table server by this player
  bool openedOnServer = false;  // this player asked a table server for the table
  std::uint16_t port = 0;
  std::vector<std::string> addresses;
  GameRecord record;  // the level as this game has shown it, passes included
  std::deque<IncomingMove> incoming;
  std::string notice;         // a line about the connection (system font); empty: none
  bool ended = false;         // the table is gone: the host left, the join was refused
  std::uint8_t gameType = 0;  // a joined table's game type, for the title above the board
};

}  // namespace reefwar
