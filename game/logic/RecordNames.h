#pragma once
// Dates and file names of game records: the date a record carries, and the file name of a
// level's record in the records folder.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// "2026-12-17 14:02:33" for `when` in local time; the record's date is its first 16 characters.
std::string LocalDateTime(std::time_t when);

// "2026-12-17_14-02-33_free-12.krec": the level's start, its game type and level. `serial`
// (from 2) makes it differ from a file of the same second.
std::string RecordFileName(std::string_view dateTime, std::string_view gameType, int level,
                           int serial = 1);

// Of the record files named in `names`, those to remove so that the newest `keep` stay: the
// oldest by name (names start with their date). Names that are not record files are left alone.
std::vector<std::string> RecordsBeyond(std::vector<std::string> names, std::size_t keep);
