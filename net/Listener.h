#pragma once
// What every listener of tables shares (the game's embedded host and the table server): opening
// the listening socket, IPv6 and IPv4 on one socket when no address is given, and peers' addresses
// as a log writes them. Asio's types: for the network library and the server, not the game.
#include <asio.hpp>
#include <cstdint>
#include <string>

namespace net {

// Opens, binds and listens: every address (a dual-stack IPv6 socket, or IPv4 alone where the
// machine has no IPv6) when `address` is empty. False, with a sentence in `error` ("Port 28437 is
// in use"), when it cannot.
bool ListenOn(asio::ip::tcp::acceptor& acceptor, const std::string& address, std::uint16_t port,
              std::string& error);
// An IPv4 peer of the dual-stack socket as IPv4 ("192.0.2.7", not "::ffff:192.0.2.7").
std::string PlainAddress(const asio::ip::address& address);
// "192.0.2.7:51000", "[2001:db8::7]:51000".
std::string PeerText(const asio::ip::tcp::endpoint& endpoint);

}  // namespace net
