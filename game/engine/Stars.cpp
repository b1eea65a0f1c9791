// The star field: 200 one-pixel stars flying towards the viewer out of the point (200, 100).
#include <algorithm>
#include <cmath>

#include "Engine.h"

namespace engine {

namespace {

constexpr int StarCount = 200;
constexpr float CentreX = 200;
constexpr float CentreY = 100;
constexpr float FarDepth = 256;     // depth at which new stars appear
constexpr float FocalLength = 256;  // a star at FarDepth shows at its true (x, y)
constexpr float Velocity = 1;       // depth units per frame
constexpr Rect Field{0, 0, ScreenWidth, ScreenHeight};

}  // namespace

void Engine::SpawnStar(Star& star, bool anyDepth) {
  // Aim each new star at a random point of the field so none is wasted outside it; seen from
  // closer it then drifts outwards from the centre, faster and faster.
  star.z = anyDepth ? float(1 + Random(int(FarDepth))) : FarDepth;
  const float screenX = float(Field.left + Random(Field.Width()));
  const float screenY = float(Field.top + Random(Field.Height()));
  star.x = (screenX - CentreX) * star.z / FocalLength;
  star.y = (screenY - CentreY) * star.z / FocalLength;
  star.colour = starColours_[std::size_t(Random(int(starColours_.size())))];
}

std::vector<std::uint8_t> VisibleStarColours(const Palette& palette) {
  std::vector<std::uint8_t> visible;
  for (int i = 1; i < 256; ++i) {
    const Rgb c = palette[std::size_t(i)];
    if (std::max({c.r, c.g, c.b}) >= StarMinimumBrightness) visible.push_back(std::uint8_t(i));
  }
  if (visible.empty()) {
    for (int i = 1; i < 256; ++i) visible.push_back(std::uint8_t(i));
  }
  return visible;
}

void Engine::StarInit() {
  random_.seed(ClockSeed());
  // Black and near-black entries would be stars nobody sees.
  starColours_ = VisibleStarColours(palette_);
  stars_.assign(StarCount, Star{});
  for (Star& star : stars_) SpawnStar(star, true);
}

void Engine::StarUpdate() {
  FillRect(back_, Field, 0);
  for (Star& star : stars_) {
    star.z -= Velocity;
    int sx = 0;
    int sy = 0;
    // A star at or behind the eye projects to infinity: it is off the screen, and its position
    // is not turned into pixels (a float beyond int's range has no int value).
    const auto project = [&] {
      if (!(star.z >= 1)) return false;
      const double x = std::floor(CentreX + star.x * FocalLength / star.z);
      const double y = std::floor(CentreY + star.y * FocalLength / star.z);
      if (!(x >= Field.left && x < Field.right && y >= Field.top && y < Field.bottom)) return false;
      sx = int(x);
      sy = int(y);
      return true;
    };
    if (!project()) {
      SpawnStar(star, false);
      if (!project()) continue;
    }
    back_.At(sx, sy) = star.colour;
  }
}

}  // namespace engine
