#pragma once
// The mark of the keys' board cursor: four corner brackets around the slot, drawn over the
// creatures so that a creature in the row below never hides where the cursor is.
#include <array>

struct MarkBar {
  int left, top, right, bottom;  // from the slot picture's top-left corner; right, bottom excluded
};

// The slot picture is 55 x 60; the slot itself fills about x 1..54, y 6..46 of it.
constexpr int CursorArm = 10;
constexpr int CursorThickness = 2;
constexpr int CursorLeft = 0, CursorTop = 5, CursorRight = 55, CursorBottom = 47;

constexpr std::array<MarkBar, 8> CursorMarkBars() {
  constexpr int L = CursorLeft, T = CursorTop, R = CursorRight, B = CursorBottom;
  constexpr int A = CursorArm, W = CursorThickness;
  return {{
      {L, T, L + A, T + W},  // top left
      {L, T, L + W, T + A},
      {R - A, T, R, T + W},  // top right
      {R - W, T, R, T + A},
      {L, B - W, L + A, B},  // bottom left
      {L, B - A, L + W, B},
      {R - A, B - W, R, B},  // bottom right
      {R - W, B - A, R, B},
  }};
}
