#pragma once
// The part of the screen a window can use (without panels and docks).
struct ScreenArea {
  int left = 0, top = 0, width = 1280, height = 800;
};
ScreenArea availableScreenArea();
// The screen's logical pixels per inch (96 when there is no screen).
int screenPixelsPerInch();
