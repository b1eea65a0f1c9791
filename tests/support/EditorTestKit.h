#pragma once
// Helpers of the editor tests: pictures of plain colours whose every pixel tells where it came
// from, and message boxes that record what they were shown and answer from a script.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "EditorSession.h"

namespace editor_test {

using editor::Pixel;
using editor::Raster;

// Colours of the test pictures. The margins (row 0 and column 0), which the editor never copies,
// are green so that a wrong source area shows.
constexpr Pixel Margin = 0xff00ff00;
constexpr Pixel SlotBlue = 0xff000080;
constexpr Pixel RedBody = 0xff400000;
constexpr Pixel PurpleBody = 0xff400040;
constexpr Pixel BlueBody = 0xff000040;
constexpr Pixel RedDot = 0xffff8000;  // the red creature's pixels 15..18 of rows 15..18
constexpr Pixel MiniSlot = 0xff0000ff;

inline Raster WithMargin(int width, int height, Pixel body) {
  Raster r(width, height, body);
  for (int x = 0; x < width; ++x) r.Set(x, 0, Margin);
  for (int y = 0; y < height; ++y) r.Set(0, y, Margin);
  return r;
}

inline editor::EditorPictures TestPictures() {
  editor::EditorPictures p;
  p.slot = WithMargin(37, 36, SlotBlue);
  p.red = WithMargin(30, 33, RedBody);
  for (int y = 15; y < 19; ++y) {
    for (int x = 15; x < 19; ++x) p.red.Set(x, y, RedDot);
  }
  p.purple = WithMargin(30, 33, PurpleBody);
  p.blue = WithMargin(30, 33, BlueBody);
  p.miniSlot = WithMargin(10, 11, MiniSlot);
  return p;
}

class ScriptedPrompts : public editor::EditorPrompts {
 public:
  void Inform(const std::string& text) override { informed.push_back(text); }
  editor::UnsavedChoice AskUnsaved(int level) override {
    asked.push_back(level);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question about level " << level;
      return editor::UnsavedChoice::Cancel;
    }
    const editor::UnsavedChoice answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> informed;
  std::vector<int> asked;
  std::deque<editor::UnsavedChoice> answers;
};

}  // namespace editor_test
