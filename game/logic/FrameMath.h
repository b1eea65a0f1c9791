#pragma once
// Small calculations of the frame loop, kept free of the game window so they can be tested alone.
#include <cstdint>
#include <string>

// Whether now > start + delta in the signed 32-bit arithmetic of the millisecond clock (so the
// comparison stays right when the clock wraps).
bool TimeAfter(std::uint32_t now, std::int32_t start, std::int32_t delta);

// The best-players list circles 2 degrees a step: 0..358.
std::int32_t NextBestListAngle(std::int32_t angle);

struct BestListOffset {
  std::uint8_t x;
  std::uint8_t y;
};
// (30 + 28 sin a, 30 + 18 cos a), each rounded to the nearest integer, ties to even.
BestListOffset BestListOffsetAt(std::int32_t angleDegrees);

// Lines longer than this would leave the screen at the right-hand end of the circle.
constexpr std::size_t BestListLineMax = 26;
std::string BestListLine(const std::string& line);

// The x to pass to the bitmap text so that the text stands centred on the 640-pixel screen.
std::int32_t CentredTextX(const std::string& text);
