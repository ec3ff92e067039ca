#pragma once
// The geometry kernel's helper class as far as the application core needs
// it: the two trace markers that close a mouse-move and a timer run in the
// call trace. The kernel's own declaration replaces this file.
class ComputeClass {
 public:
  void endofmousemove();
  void endoftimer();
};
extern ComputeClass compute;
