#pragma once
// Table addresses as players type them: HOST, HOST:PORT or [IPv6]:PORT (a bare IPv6 address
// without brackets is taken whole, with the default port).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct Address {
  std::string host;  // a name, an IPv4 address or an IPv6 address (without brackets)
  std::uint16_t port = 0;
  friend bool operator==(const Address&, const Address&) = default;
};

// Nothing for an empty host, an unclosed bracket, a port that is not 1..65535 or a host with
// characters no host name or address has.
std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort);
// As a player would type it again: "example.org:28437", "[::1]:28437".
std::string AddressText(const Address& address);

}  // namespace net
