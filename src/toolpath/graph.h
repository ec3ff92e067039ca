// Small graph helpers of the drawing's joints: groups of joined ends, and
// the bridges of a graph (the edges whose removal parts what they join).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace graph {

// Disjoint groups (union-find): each item's group is named by its root.
struct Groups {
  std::vector<int32_t> up;
  explicit Groups(size_t n) : up(n) { std::iota(up.begin(), up.end(), 0); }
  int32_t root(int32_t i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
  }
  void join(int32_t a, int32_t b) { up[root(a)] = root(b); }
};

// The bridges, marked by edge number, found by the earliest node each branch
// of a depth-first walk reaches back to. `degree(v)` is how many edge slots
// node v has, and `edge(v, i)` gives its i-th as {other node, edge number};
// a slot whose edge number is negative is passed over. An edge from a node
// to itself is never a bridge. The walk keeps its own stack, so a long chain
// cannot overflow the call stack.
template <class Degree, class Edge>
std::vector<uint8_t> bridges(int32_t nodes, int32_t edges, Degree&& degree, Edge&& edge) {
  std::vector<int32_t> seen(static_cast<size_t>(nodes), -1), low(static_cast<size_t>(nodes), 0);
  std::vector<uint8_t> bridge(static_cast<size_t>(edges), 0);
  int32_t clock = 0;
  struct Frame {
    int32_t v, via;
    size_t next;
  };
  std::vector<Frame> stack;
  for (int32_t s = 0; s < nodes; ++s) {
    if (seen[s] >= 0 || degree(s) == 0) continue;
    stack.assign(1, {s, -1, 0});
    seen[s] = low[s] = clock++;
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next < static_cast<size_t>(degree(f.v))) {
        const std::pair<int32_t, int32_t> to = edge(f.v, f.next++);
        const int32_t w = to.first, k = to.second;
        if (k < 0 || k == f.via) continue;
        if (seen[w] < 0) {
          seen[w] = low[w] = clock++;
          stack.push_back({w, k, 0});
        } else {
          low[f.v] = std::min(low[f.v], seen[w]);
        }
        continue;
      }
      const Frame done = f;
      stack.pop_back();
      if (stack.empty()) break;
      Frame& up = stack.back();
      low[up.v] = std::min(low[up.v], low[done.v]);
      if (low[done.v] > seen[up.v]) bridge[done.via] = 1;
    }
  }
  return bridge;
}

}  // namespace graph
