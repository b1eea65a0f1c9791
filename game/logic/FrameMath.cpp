#include "FrameMath.h"

#include <cmath>
#include <numbers>

bool TimeAfter(std::uint32_t now, std::int32_t start, std::int32_t delta) {
  // Wrapping addition, then a signed comparison, as 32-bit Windows tick arithmetic does.
  const auto limit = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                               static_cast<std::uint32_t>(delta));
  return static_cast<std::int32_t>(now) > limit;
}

std::int32_t NextBestListAngle(std::int32_t angle) {
  angle += 2;
  return angle >= 360 ? 0 : angle;
}

BestListOffset BestListOffsetAt(std::int32_t angleDegrees) {
  const long double a = angleDegrees * std::numbers::pi_v<long double> / 180.0L;
  // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
  const long double x = std::nearbyint(30.0L + 28.0L * std::sin(a));
  const long double y = std::nearbyint(30.0L + 18.0L * std::cos(a));
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

std::string BestListLine(const std::string& line) {
  return line.size() > BestListLineMax ? line.substr(0, BestListLineMax) : line;
}

std::int32_t CentredTextX(const std::string& text) {
  // Glyph i (from 1) stands at x + 20 i and is 20 pixels wide.
  return 300 - 10 * static_cast<std::int32_t>(text.size());
}
