#pragma once
// The fixed order of the click engine: one row per block, each with the
// click condition that makes it run and, for the wizard operations, the
// extra test on the operation code. A click runs the rows top to bottom.
#include <cstdint>

#include "engine/click.h"

class TForm_Quorvik;

enum class RowTest : uint8_t {
  None,               // the condition alone
  PocketOpBelowZero,  // and the wizard operation is below 0 (automatic offset)
  PocketOpIs,         // and the wizard operation is the row's value
  BackgroundLoaded,   // and a background picture waits for its origin
  NoCommand,          // no condition: runs when no command is active
};

inline constexpr int NOCONDITION = -1;

using ClickBlock = BlockOutcome (TForm_Quorvik::*)(ClickContext&);

struct ClickRow {
  int condition;  // a ClickCondition, or NOCONDITION
  RowTest test;
  int32_t pocketop;
  ClickBlock block;
  const char* name;
};

// The table, in its order.
const ClickRow* clickRows();
int clickRowCount();
// Whether a row runs for this click, with the wizard state as it is now.
bool rowRuns(const ClickRow& row, const ClickContext& c, const ClickEnvironment& now);
