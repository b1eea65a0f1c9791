/*
 * Makes join codes and seat tokens from random 32-bit words, normalises a typed join code, and
 * compares secrets without stopping at the first mismatch.
 */
#include "Secrets.h"

#include <cstdint>
#include <random>

namespace net {

namespace {

// Exactly 32 symbols, so each 5-bit slice of the random bits picks one character with no bias.
constexpr std::string_view CodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
static_assert(CodeAlphabet.size() == 32);
constexpr int CodeLength = 8;

// 32 bits from the system's random source (getrandom or /dev/urandom behind random_device).
std::uint32_t RandomWord() {
  static thread_local std::random_device source;
  return static_cast<std::uint32_t>(source());
}

}  // namespace

std::string NewJoinCode() {
  // Two words make 64 bits, and the eight characters take the low 40 of them, five bits each from
  // the lowest up.
  std::uint64_t bits = static_cast<std::uint64_t>(RandomWord()) << 32 | RandomWord();
  std::string code;
  for (int i = 0; i < CodeLength; ++i) {
    code += CodeAlphabet[bits & 31];
    bits >>= 5;
  }
  return code;
}

std::string NormaliseJoinCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == ' ' || c == '-') continue;
    code += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return code;
}

std::string NewSeatToken() {
  constexpr char Digits[] = "0123456789abcdef";
  std::string token;
  for (int w = 0; w < 4; ++w) {
    std::uint32_t word = RandomWord();
    for (int i = 0; i < 8; ++i) {
      token += Digits[word & 15];
      word >>= 4;
    }
  }
  return token;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // OR-ing every byte's XOR leaves zero only when all bytes match.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace net
