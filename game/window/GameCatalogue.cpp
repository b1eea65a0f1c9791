/*
 * Checks while compiling that every image and sound index the game window uses has an entry in the
 * catalogue table, and that each entry's index fits the engine's image and sound libraries. It
 * then copies the table into the description the engine loads. A failed check stops the build, so
 * a missing picture or sound cannot first show up at run time.
 */
#include "GameCatalogue.h"

#include <initializer_list>

#include "BitmapFont.h"
#include "Catalogue.h"
#include "CatalogueTable.h"

namespace {

// constexpr so that static_assert can run it; false at the first index the catalogue lacks.
constexpr bool AllImages(std::initializer_list<int> indexes) {
  for (int index : indexes) {
    if (!catalogue::HasImage(index)) return false;
  }
  return true;
}

constexpr bool AllSounds(std::initializer_list<int> indexes) {
  for (int index : indexes) {
    if (!catalogue::HasSound(index)) return false;
  }
  return true;
}

// Every image and sound the game window names is in the catalogue, and the catalogue fits the
// engine's libraries.
static_assert(AllImages({image::MenuNewGame, image::MenuOptions, image::MenuQuit, image::Slot,
                         image::JumpMark, image::CloneMark, image::Pointer, image::Digit0,
                         image::Digit0 + 9, image::HundredTens, image::MiniSlot, image::HumanIcon,
                         image::ComputerIcon, image::OptionsPointer, image::PreviewPanel,
                         image::HoveredSlot, image::Title, FontImage}));
// The per-player arrays are checked at indexes 1, 2 and 3, the players.
static_assert(AllImages({image::Creature[1], image::Creature[2], image::Creature[3],
                         image::ScorePanel[1], image::ScorePanel[2], image::ScorePanel[3],
                         image::MiniCreature[1], image::MiniCreature[2], image::MiniCreature[3]}));
static_assert(AllSounds({sound::CaptureA, sound::CaptureB, sound::Move, sound::CaptureC,
                         sound::MenuChoose, sound::MenuStep, sound::LevelStart, sound::Decided,
                         sound::Pass, sound::Select, sound::TitleMusic}));
// An immediately invoked lambda, so the range loops run while compiling: an entry below 0, or at
// or past MaxImages or MaxSounds, fails the build.
static_assert([] {
  for (const catalogue::ImageEntry& entry : catalogue::Images) {
    if (entry.index < 0 || entry.index >= engine::MaxImages) return false;
  }
  for (const catalogue::SoundEntry& entry : catalogue::Sounds) {
    if (entry.index < 0 || entry.index >= engine::MaxSounds) return false;
  }
  return true;
}());

}  // namespace

// Entries keep the table's order. Each image carries its index, file name and name, and each sound
// carries its index, file name, pan and volume.
engine::CatalogueDescription GameCatalogue() {
  engine::CatalogueDescription description;
  for (const catalogue::ImageEntry& entry : catalogue::Images) {
    description.images.push_back({entry.index, catalogue::ImageFileName(entry), entry.name});
  }
  for (const catalogue::SoundEntry& entry : catalogue::Sounds) {
    description.sounds.push_back(
        {entry.index, catalogue::SoundFileName(entry), {entry.pan, entry.volume}});
  }
  return description;
}
