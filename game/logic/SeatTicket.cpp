/*
 * Writes a seat ticket as a heading line and four "name value" lines. It reads one back only when
 * the lines come in that order and every value passes the character checks.
 */
#include "SeatTicket.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view Heading = "KRAKLIN seat 1";
constexpr std::size_t FieldMax = 300;

// A value must be 1..300 characters, each above space and below DEL, so it cannot hold a blank, a
// control character or a non-ASCII byte.
bool Printable(std::string_view text) {
  return !text.empty() && text.size() <= FieldMax &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 127; });
}

// Takes one line off the front of `text`. A last line without '\n' is taken whole, and a trailing
// '\r' is dropped so CRLF files read.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The value of a line "<name> <value>", or nothing.
std::optional<std::string_view> Field(std::string_view& text, std::string_view name) {
  const std::string_view line = NextLine(text);
  if (line.size() <= name.size() + 1 || !line.starts_with(name) || line[name.size()] != ' ') {
    return std::nullopt;
  }
  const std::string_view value = line.substr(name.size() + 1);
  if (!Printable(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string WriteSeatTicket(const SeatTicket& ticket) {
  std::string text(Heading);
  text.append("\naddress ").append(ticket.address);
  text.append("\ncode ").append(ticket.code);
  text.append("\nseat ").append(std::to_string(int{ticket.seat}));
  text.append("\ntoken ").append(ticket.token).append("\n");
  return text;
}

std::optional<SeatTicket> ReadSeatTicket(std::string_view text) {
  if (NextLine(text) != Heading) return std::nullopt;
  SeatTicket ticket;
  // Each Field call uses up one line even when it fails, so the four fields must come in exactly
  // this order; lines after the token are ignored.
  const auto address = Field(text, "address");
  const auto code = Field(text, "code");
  const auto seat = Field(text, "seat");
  const auto token = Field(text, "token");
  if (!address || !code || !seat || !token) return std::nullopt;
  // The seat must be a single digit 1..3 and the token hex digits only; a ticket written with
  // other values does not read back.
  if (seat->size() != 1 || (*seat)[0] < '1' || (*seat)[0] > '3') return std::nullopt;
  if (!std::all_of(token->begin(), token->end(),
                   [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    return std::nullopt;
  }
  ticket.address = std::string(*address);
  ticket.code = std::string(*code);
  ticket.seat = std::uint8_t((*seat)[0] - '0');
  ticket.token = std::string(*token);
  return ticket;
}
