#pragma once
// What a player who joined a table on another machine needs to take the seat again after the game
// was closed or crashed: the table's address and code, the seat and its token. Kept in a file of
// its own in the data folder, written the moment the host gives the seat, readable by its owner
// only (the token is a secret).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SeatTicket {
  std::string address;  // as typed: HOST, HOST:PORT or [IPv6]:PORT
  std::string code;     // the join code, normalised
  std::uint8_t seat = 0;
  std::string token;
  friend bool operator==(const SeatTicket&, const SeatTicket&) = default;
};

std::string WriteSeatTicket(const SeatTicket& ticket);
// Nothing for a text that is not a ticket (damaged, or a field with characters a ticket never
// holds).
std::optional<SeatTicket> ReadSeatTicket(std::string_view text);
