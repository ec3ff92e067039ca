/*
 * Keeps the grid of cells sparse: a column gets storage only when it is first asked for in
 * writable form, and until then reads as full material. An index maps each column to a slot, and
 * slots are handed out in sequence from chunks that hold all levels of a column side by side. A
 * refill forgets the slots but keeps the chunks, so later columns reuse the same memory.
 */
#include "preview3d/cube_grid.h"

#include <algorithm>
#include <new>

#include "app/calltrace.h"

namespace {
// Columns are stored in chunks that never move, so a cell pointer stays
// valid while other columns are stored after it.
constexpr size_t CHUNKCOLUMNS = 1024;
}  // namespace

// The centre lies 1000 into the cell: ix = 3 gives cx = 7000, the middle of 6000 to 8000.
Obj3dCube initialCube(int32_t ix, int32_t iy, int32_t k) {
  Obj3dCube c{};
  c.cx = ix * 2000 + 1000;
  c.cy = iy * 2000 + 1000;
  c.cz = k * 2000 + 1000;
  for (int p = 0; p < 7; ++p) {
    c.nearpt[p] = Cube3dPoint{0, 0, k * 2000};
    c.farpt[p] = Cube3dPoint{0, 0, k * 2000 + 2000};
  }
  c.nearpt[5].x = c.nearpt[5].y = -1;
  c.farpt[5].x = c.farpt[5].y = -1;
  c.state = CELL_FULL;
  return c;
}

static bool samePoint(const Cube3dPoint& a, const Cube3dPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool sameCube(const Obj3dCube& a, const Obj3dCube& b) {
  if (a.cx != b.cx || a.cy != b.cy || a.cz != b.cz) return false;
  for (int p = 0; p < 7; ++p)
    if (!samePoint(a.nearpt[p], b.nearpt[p]) || !samePoint(a.farpt[p], b.farpt[p])) return false;
  for (int p = 0; p < 4; ++p)
    if (!samePoint(a.auxpt[p], b.auxpt[p])) return false;
  return a.state == b.state && a.cutcode == b.cutcode && a.cutcode2 == b.cutcode2 && a.traced == b.traced &&
         a.startmark == b.startmark && a.visited == b.visited;
}

// Counts below 1 become 1, so the index is never empty after a refill; an empty index is what
// marks a grid not yet filled.
CubeGrid::CubeGrid(int32_t countx, int32_t county, int32_t countz, bool plainrefill)
    : cubecountx(std::max(countx, 1)), cubecounty(std::max(county, 1)), cubecountz(std::max(countz, 1)),
      plain_(plainrefill) {}

CubeGrid::~CubeGrid() = default;

void CubeGrid::fillColumn(Obj3dCube* c, int32_t ix, int32_t iy) const {
  for (int32_t k = 0; k < cubecountz; ++k) c[k] = initialCube(ix, iy, k);
}

// Expects a column inside the grid and a sized index, which at() and refill() ensure. With 10
// levels, slot 1500 lies in chunk 1 at cell 476 * 10 = 4760.
Obj3dCube* CubeGrid::store(int32_t ix, int32_t iy) {
  const size_t col = static_cast<size_t>(ix) * static_cast<size_t>(cubecounty) + static_cast<size_t>(iy);
  int32_t& slot = index_[col];
  if (slot < 0) {
    const size_t s = used_;
    if (s / CHUNKCOLUMNS >= chunks_.size())
      chunks_.push_back(std::make_unique<Obj3dCube[]>(CHUNKCOLUMNS * static_cast<size_t>(cubecountz)));
    if (slotcolumn_.size() <= s) slotcolumn_.resize(s + 1);
    slotcolumn_[s] = static_cast<int32_t>(col);
    slot = static_cast<int32_t>(s);
    ++used_;
    // A reused chunk still holds cells from before the refill, so the column is reset here.
    fillColumn(chunks_[s / CHUNKCOLUMNS].get() + (s % CHUNKCOLUMNS) * static_cast<size_t>(cubecountz), ix, iy);
  }
  const size_t s = static_cast<size_t>(slot);
  return chunks_[s / CHUNKCOLUMNS].get() + (s % CHUNKCOLUMNS) * static_cast<size_t>(cubecountz);
}

void CubeGrid::refill() {
  const size_t columns = static_cast<size_t>(cubecountx) * static_cast<size_t>(cubecounty);
  if (index_.empty()) {
    index_.assign(columns, -1);
  } else {
    // Only the columns the last rendering touched hold anything else.
    for (size_t s = 0; s < used_; ++s) index_[static_cast<size_t>(slotcolumn_[s])] = -1;
    // Must follow the loop above, which needs the old count to find the index entries to clear.
    used_ = 0;
  }
  if (plain_) {
    if (slotcolumn_.capacity() < columns) slotcolumn_.reserve(columns);
    for (int32_t ix = 0; ix < cubecountx; ++ix)
      for (int32_t iy = 0; iy < cubecounty; ++iy) store(ix, iy);
  }
}

// Even a mere look through here stores the column; get() and column() do not.
Obj3dCube* CubeGrid::at(int32_t ix, int32_t iy, int32_t k) {
  if (!inside(ix, iy, k)) return nullptr;
  if (index_.empty()) refill();
  return store(ix, iy) + k;
}

Obj3dCube* CubeGrid::column(int32_t ix, int32_t iy) {
  if (!inside(ix, iy) || index_.empty()) return nullptr;
  const int32_t slot = index_[static_cast<size_t>(ix) * static_cast<size_t>(cubecounty) + static_cast<size_t>(iy)];
  if (slot < 0) return nullptr;
  const size_t s = static_cast<size_t>(slot);
  return chunks_[s / CHUNKCOLUMNS].get() + (s % CHUNKCOLUMNS) * static_cast<size_t>(cubecountz);
}

// The cast is sound because the other overload changes nothing in the grid.
const Obj3dCube* CubeGrid::column(int32_t ix, int32_t iy) const {
  return const_cast<CubeGrid*>(this)->column(ix, iy);
}

bool CubeGrid::get(int32_t ix, int32_t iy, int32_t k, Obj3dCube& out) const {
  if (!inside(ix, iy, k)) return false;
  const Obj3dCube* c = column(ix, iy);
  out = c ? c[k] : initialCube(ix, iy, k);
  return true;
}

// Chunks outlive a refill, so this does not drop when storedColumns() does.
size_t CubeGrid::bytesHeld() const {
  return index_.capacity() * sizeof(int32_t) + slotcolumn_.capacity() * sizeof(int32_t) +
         chunks_.size() * CHUNKCOLUMNS * static_cast<size_t>(cubecountz) * sizeof(Obj3dCube);
}
