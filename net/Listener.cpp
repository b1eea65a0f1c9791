/*
 * Opens a table's listening socket and turns peer endpoints into log text. ListenOn tries a single
 * dual-stack IPv6 socket when no address is given and falls back to IPv4 alone. PlainAddress turns
 * the IPv4-mapped form such a socket reports back into plain IPv4, and PeerText joins that with
 * the port through AddressText.
 */
#include "Listener.h"

#include "Address.h"

namespace net {

using asio::ip::tcp;

bool ListenOn(tcp::acceptor& acceptor, const std::string& address, std::uint16_t port,
              std::string& error) {
  asio::error_code ec;
  tcp::endpoint endpoint;
  bool dualStack = false;
  if (address.empty()) {
    endpoint = tcp::endpoint(tcp::v6(), port);
    dualStack = true;
  } else {
    const auto parsed = asio::ip::make_address(address, ec);
    if (ec) {
      error = std::string("Cannot listen on ").append(address);
      return false;
    }
    endpoint = tcp::endpoint(parsed, port);
  }
  // At most two tries. The second runs only after a dual-stack try failed for a reason other than
  // the port being taken, and it uses an IPv4 endpoint.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ec.clear();
    acceptor.open(endpoint.protocol(), ec);
    if (!ec && dualStack) acceptor.set_option(asio::ip::v6_only(false), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) break;
    asio::error_code ignored;
    // Closing the acceptor after a failed step lets the IPv4 try open it again.
    acceptor.close(ignored);
    if (!dualStack || ec == asio::error::address_in_use) break;
    // No IPv6 on this machine: IPv4 alone.
    endpoint = tcp::endpoint(tcp::v4(), port);
    dualStack = false;
  }
  if (ec) {
    error = ec == asio::error::address_in_use
                ? std::string("Port ").append(std::to_string(port)).append(" is in use")
                : std::string("Cannot listen on port ")
                      .append(std::to_string(port))
                      .append(": ")
                      .append(ec.message());
    return false;
  }
  return true;
}

std::string PlainAddress(const asio::ip::address& a) {
  if (a.is_v6() && a.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
  return a.to_string();
}

std::string PeerText(const tcp::endpoint& e) {
  return AddressText(Address{PlainAddress(e.address()), e.port()});
}

}  // namespace net
