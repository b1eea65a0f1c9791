#pragma once
// Offsets of the hexagonal grid in skewed coordinates: the 6 adjacent cells first, then the 12
// cells two steps away. The order is part of the rules (captures and first-match searches).
#include <array>

struct Offset {
  int dc;
  int dr;
};

// The table reads best in rows of six.
// clang-format off
inline constexpr std::array<Offset, 18> NeighbourTable = {{
    {0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, 1}, {1, -1},                       // one step
    {-1, -1}, {2, -1}, {1, 1}, {1, -2}, {-1, 2}, {0, -2},                      // two steps
    {2, 0}, {0, 2}, {-2, 1}, {-2, 0}, {-2, 2}, {2, -2},
}};
// clang-format on

inline constexpr int AdjacentCount = 6;

// Whether an offset of the table is a jump (two steps) rather than a clone (one step).
constexpr bool IsJumpOffset(Offset o) {
  const int ac = o.dc < 0 ? -o.dc : o.dc;
  const int ar = o.dr < 0 ? -o.dr : o.dr;
  return ac > 1 || ar > 1 || o.dc + o.dr == 2 || o.dc + o.dr == -2;
}
