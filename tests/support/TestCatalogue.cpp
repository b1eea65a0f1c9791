#include "TestCatalogue.h"

namespace {

struct Size {
  int w, h;
};

// Width and height of every catalogue image; {0, 0} for the free indexes.
constexpr Size ImageSizes[engine::ImageCount] = {
    {320, 253}, {320, 253}, {320, 253}, {320, 253}, {55, 60},  {55, 60},  {55, 60},  {55, 60},
    {55, 60},   {47, 28},   {21, 27},   {19, 27},   {22, 28},  {22, 28},  {23, 27},  {19, 28},
    {20, 28},   {21, 24},   {20, 26},   {20, 26},   {21, 27},  {21, 27},  {55, 60},  {45, 44},
    {45, 44},   {45, 44},   {10, 11},   {16, 22},   {21, 21},  {21, 27},  {21, 27},  {21, 27},
    {21, 27},   {40, 40},   {130, 100}, {912, 36},  {0, 0},    {0, 0},    {159, 88}, {159, 88},
    {159, 88},  {55, 60},   {640, 480}};

// Milliseconds of each catalogue sound (data bytes / bytes per second).
constexpr std::uint32_t SoundLengths[engine::SoundCount] = {141, 123, 135, 159, 804,  262,
                                                            4489, 1480, 280, 69, 1402, 35845};

}  // namespace

void InstallTestCatalogue(engine::Engine& engine) {
  for (int n = 0; n < engine::ImageCount; ++n) {
    const Size size = ImageSizes[n];
    if (size.w == 0) continue;
    engine::Surface image(size.w, size.h, TestImageColour(n));
    if (n == 35) {
      // Only the glyph cells are drawn: 20 x 30 at x = 2 + 24 k.
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
          const bool inCell = y < 30 && (x % 24) >= 2 && (x % 24) < 22;
          if (!inCell) image.At(x, y) = 0;
        }
      }
    }
    engine.SetImage(n, std::move(image));
  }
  for (int n = 0; n < engine::SoundCount; ++n) engine.SetSoundLength(n, SoundLengths[n]);
}
