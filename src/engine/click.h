#pragma once
// One left click as the blocks of the click engine see it. Every block is
// a member function of the main form with the signature
//     BlockOutcome clickSomething(ClickContext& c);
// It runs when its row of the dispatch table holds (engine/dispatch.cpp).
#include <cstdint>

#include "engine/click_conditions.h"
#include "engine/engine_state.h"

enum class BlockOutcome : uint8_t {
  NotHandled,  // the block did nothing (or is not built yet); the click goes on
  Done,        // the block did its step; the later rows of the click still run
  EndClick,    // the click ends here: no later block, no closing step but the end-of-click state log
  EndClickSilently,  // the click ends here without any closing step, the state log included
};

struct ClickContext {
  // The click pixel. A block that snaps to the grid replaces it by the grid
  // node; later blocks and the closing steps then see the node.
  int32_t x = 0, y = 0;
  ClickConditions cond{};  // taken when the click began; never changed
  bool commandactive = false;
  bool stepfound = false;
  ClickEnvironment env;  // wizard operation and background picture, at the click's start
  // A typed translation is being placed: the value prompt's Continue made
  // this click. The form's own flag is cleared at the start of every click.
  uint8_t inputtransenter = 0;

  bool held(ClickCondition k) const { return cond[k]; }
};
