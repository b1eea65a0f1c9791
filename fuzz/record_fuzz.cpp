// Fuzzes the game record reader: any bytes are read without a crash or a sanitizer report, a text
// refused has a reason, and a record read is one that replays, writes within the size limit and
// reads back as itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "GameRecord.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "record_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto record = ReadRecord(input, &error);
  if (!record) {
    Check(!error.empty(), "a refused text without a reason");
    return 0;
  }
  const auto replay = ReplayRecord(*record);
  Check(replay.has_value(), "a record read does not replay");
  Check(replay->positions.size() == record->moves.size() + 1, "a position per move");
  Check(replay->turnAfter.size() == replay->positions.size(), "a turn per position");
  const std::string written = WriteRecord(*record);
  Check(written.size() <= RecordMaxBytes, "a record written over the size limit");
  std::string again;
  const auto back = ReadRecord(written, &again);
  Check(back.has_value(), "a record written is refused by the reader");
  Check(*back == *record, "a record written reads back as another");
  Check(WriteRecord(*back) == written, "a record is written two ways");
  return 0;
}
