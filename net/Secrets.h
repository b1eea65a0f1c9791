#pragma once
// Join codes and seat tokens, drawn from the system's random source.
#include <string>
#include <string_view>

namespace net {

// Eight characters of A-Z and 2-9 without I, O, 0 and 1 (40 bits), easy to read out and type and
// drawn with the game's bitmap font.
std::string NewJoinCode();
// A code as typed: small letters taken as capitals, spaces and dashes passed over.
std::string NormaliseJoinCode(std::string_view typed);
// 32 hexadecimal digits (128 bits): what a player rejoins a seat with.
std::string NewSeatToken();
// Compares without stopping at the first difference.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace net
