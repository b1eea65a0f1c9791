#pragma once
// The text kraklin-arena --analyse prints: a line per move, a line per player.
#include <string>

#include "GameRecord.h"
#include "RecordAnalysis.h"

// A value as the report shows it: creatures with two decimals ("+1.04"), or "win" / "loss" when
// the search sees the level decided.
std::string ValueText(int value);

std::string AnalysisReport(const GameRecord& record, const RecordAnalysis& analysis, int depth);
