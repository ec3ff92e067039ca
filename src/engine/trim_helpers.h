#pragma once
// Services of the blocks that cut drawing objects short (fillet, tab).
#include <cstdint>

class TForm_Quorvik;

namespace engine {

// Takes away object k's rout element (the object itself stays, to be routed
// again once it has changed); later rout links move down by one.
void unrouteKeepingObject(TForm_Quorvik& f, int32_t k);

}  // namespace engine
