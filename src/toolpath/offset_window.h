#pragma once
// Removal of many objects at once, for the generators that replace their
// sources: the same result as removing them one by one from the top
// (objects, their per-object flags, their rout elements and the links
// above them), in one pass.
#include <cstdint>
#include <vector>

// remove[i] = 1 removes object i.
void removeObjects(const std::vector<uint8_t>& remove);
