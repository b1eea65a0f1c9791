#pragma once
// Recordings made by a scripted player on the live game: each input is played at once and kept,
// so the scripted human can look at the board before every click, and the written recording stays
// a plain input list. Run again only when the game changes on purpose (scripts/rerecord-replays
// --regenerate): a committed recording is the input, never recomputed by the tests.
#include <string>
#include <vector>

#include "ReplayFormat.h"
#include "ReplayPlayer.h"

namespace replay {

class Recorder {
 public:
  explicit Recorder(const std::vector<std::string>& settingsLines = {});

  void Do(const Event& event);  // played now, kept in the list
  void Comment(const std::string& text);
  void Seed(std::uint32_t seed);
  void Key(int code);                        // pressed and released
  void Run(std::int64_t ms);                 // frames every 16 ms
  void Click(CellPos cell);                  // pointer to the cell's middle, left button released
  void PressAndWait(int code, int ms = 96);  // a key at a human's pace
  void SkipPresentation();                   // the credits and the title each ended with a key

  const std::vector<Event>& Events() const { return events_; }
  ReplayPlayer player;

 private:
  std::vector<Event> events_;
};

struct Generated {
  std::vector<Event> events;
  std::string error;  // why the scripted session did not reach its goal
};

// The recordings a generator makes, by the name of their file in tests/replays.
std::vector<std::string> GeneratedRecordings();
Generated Generate(const std::string& name);

}  // namespace replay
