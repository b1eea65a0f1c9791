#pragma once
// 8-bit palette surfaces and the portable drawing operations on them. The game draws only palette
// indexes; turning them into screen colours is the display backend's job.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// A failing engine operation throws this with a fixed message; the host ends the handler or frame,
// beeps and goes on with the next frame.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
using Palette = std::array<Rgb, 256>;

// Left and top included, right and bottom excluded.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint8_t fill = 0)
      : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  std::uint8_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  std::uint8_t& At(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  std::uint8_t* Row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const std::uint8_t* Row(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  std::string name;  // the short name kept with a catalogue image

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Index 0 is the transparent colour of every image.
constexpr std::uint8_t TransparentIndex = 0;

// Copies the image with its top-left corner at (x, y), clipped to the target; with transparency,
// pixels of index 0 leave the target unchanged.
void Draw(Surface& target, int x, int y, const Surface& image, bool transparent);

// Copies the part of the image to (x, y), unclipped: a target rectangle not wholly inside the
// target surface, or a part not inside the image, throws EngineError.
void DrawPart(Surface& target, int x, int y, const Rect& part, const Surface& image,
              bool transparent);

// The pixels of `image` that differ from `base` (a picture of the same size), index 0 (transparent)
// elsewhere: what a picture adds to another, such as a mark's outline over a plain slot.
Surface PixelsThatDiffer(const Surface& image, const Surface& base);

void Fill(Surface& target, std::uint8_t colour);
// Fills the part of rect that lies inside the target.
void FillRect(Surface& target, const Rect& rect, std::uint8_t colour);

// The palette entry closest to colour (squared RGB distance; the lowest index wins a tie).
std::uint8_t NearestColour(const Palette& palette, Rgb colour);

// 8-bit uncompressed BMP files with their palette. LoadBmp throws EngineError naming the file.
Surface LoadBmp(const std::string& path, Palette* palette);
void SaveBmp(const std::string& path, const Surface& surface, const Palette& palette);

}  // namespace engine
