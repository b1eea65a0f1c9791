// The golden replays by hand: play one, rewrite the expected outcomes, or make a recording anew
// with its scripted player. scripts/rerecord-replays drives it.
//
//   replay_tool play FILE.replay [BMP]   prints the outcome (and saves the last screen)
//   replay_tool record FOLDER            rewrites FOLDER/NAME.expected for every NAME.replay
//   replay_tool generated                names the recordings a scripted player makes
//   replay_tool generate NAME FILE       makes the recording NAME into FILE
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ReplayPlayer.h"
#include "ReplayScenarios.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "replay_tool: cannot write " << path.string() << '\n';
  return bool(out);
}

int Usage() {
  std::cerr
      << "usage: replay_tool play FILE.replay [BMP] | record FOLDER | generated | generate NAME "
         "FILE\n";
  return 2;
}

int Record(const fs::path& folder) {
  int failures = 0;
  std::vector<fs::path> recordings;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".replay") recordings.push_back(entry.path());
  }
  std::sort(recordings.begin(), recordings.end());
  for (const fs::path& recording : recordings) {
    const std::string name = recording.stem().string();
    const std::string outcome = replay::PlayRecording(name, ReadText(recording));
    if (outcome.rfind("error:", 0) == 0) {
      std::cerr << outcome;
      ++failures;
      continue;
    }
    fs::path expected = recording;
    expected.replace_extension(".expected");
    const bool same = ReadText(expected) == outcome;
    if (!same && !WriteText(expected, outcome)) ++failures;
    std::cout << (same ? "unchanged  " : "rewritten  ") << expected.string() << '\n';
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "play" && (argc == 3 || argc == 4)) {
    const fs::path file = argv[2];
    std::cout << replay::PlayRecording(file.stem().string(), ReadText(file),
                                       argc == 4 ? argv[3] : "");
    return 0;
  }
  if (command == "record" && argc == 3) return Record(argv[2]);
  if (command == "generated" && argc == 2) {
    for (const std::string& name : replay::GeneratedRecordings()) std::cout << name << '\n';
    return 0;
  }
  if (command == "generate" && argc == 4) {
    const replay::Generated g = replay::Generate(argv[2]);
    if (!g.error.empty()) {
      std::cerr << "replay_tool: " << argv[2] << ": " << g.error << '\n';
      return 1;
    }
    return WriteText(argv[3], replay::Format(g.events)) ? 0 : 1;
  }
  return Usage();
}
