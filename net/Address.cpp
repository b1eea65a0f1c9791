/*
 * Turns the text a player typed into a host and port, and back. ParseAddress trims spaces, then
 * reads one of three shapes: a bracketed IPv6 host with an optional port; text with two or more
 * colons, taken whole as an IPv6 host on the default port; or a name or IPv4 address with an
 * optional port after its single colon. AddressText brackets any host that contains a colon, so
 * its text parses back to the same address.
 */
#include "Address.h"

#include <algorithm>

namespace net {

namespace {

bool HostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// An IPv6 address as written: hexadecimal digits, colons, dots (an IPv4 tail) and a zone after
// '%' of a host name's characters.
bool Ipv6Text(std::string_view s) {
  // Without a colon the text is not IPv6, so "[example]" is refused.
  if (s.find(':') == std::string_view::npos) return false;
  const std::size_t zone = s.find('%');
  const std::string_view address = s.substr(0, zone);
  const bool addressOk = std::all_of(address.begin(), address.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
  });
  if (zone == std::string_view::npos) return addressOk;
  const std::string_view name = s.substr(zone + 1);
  return addressOk && !name.empty() && std::all_of(name.begin(), name.end(), HostCharacter);
}

// At most five digits, so the running value cannot overflow before the range check. "0" and
// "65536" are refused; "00080" gives 80.
std::optional<std::uint16_t> ParsePort(std::string_view s) {
  if (s.empty() || s.size() > 5) return std::nullopt;
  unsigned port = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  Address a;
  a.port = defaultPort;
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // close - 1 is the host's length: for "[::1]:28437", close is 4 and the host is "::1".
    const std::string_view host = text.substr(1, close - 1);
    if (!Ipv6Text(host)) return std::nullopt;
    a.host = std::string(host);
    const std::string_view rest = text.substr(close + 1);
    // Nothing after ']' keeps the default port; anything else must be ':' and a valid port.
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      const auto port = ParsePort(rest.substr(1));
      if (!port) return std::nullopt;
      a.port = *port;
    }
    return a;
  }
  const std::size_t colon = text.find(':');
  // A second colon means IPv6: "::1" becomes host "::1" on the default port, while "host:1:2" is
  // refused because 'h' is not a hexadecimal digit.
  if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
    if (!Ipv6Text(text)) return std::nullopt;  // a bare IPv6 address, the default port
    a.host = std::string(text);
    return a;
  }
  const std::string_view host = text.substr(0, colon);
  // ":80" leaves an empty host and is refused.
  if (host.empty() || !std::all_of(host.begin(), host.end(), HostCharacter)) return std::nullopt;
  a.host = std::string(host);
  if (colon != std::string_view::npos) {
    const auto port = ParsePort(text.substr(colon + 1));
    if (!port) return std::nullopt;
    a.port = *port;
  }
  return a;
}

std::string AddressText(const Address& address) {
  std::string text;
  if (address.host.find(':') != std::string::npos)
    text.append("[").append(address.host).append("]");
  else
    text.append(address.host);
  text.append(":").append(std::to_string(address.port));
  return text;
}

}  // namespace net
