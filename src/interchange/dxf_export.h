#pragma once
// The drawing as an ASCII DXF file: a HEADER section and an ENTITIES
// section, one entity per object on layer "0", in the user's frame.
#include <cstdint>
#include <functional>
#include <string>

struct DxfExportSettings {
  bool metric = true;          // millimetres, else inches
  double workwidth = 0;        // the work area in the user unit (cm or inch)
  double workheight = 0;
  int32_t parabolastep = 100;  // MachineUnit between parabola vertices
  // The user's frame, the one of the status line and the G-code: a point of
  // the store (MachineUnit) to the user's axes and origin (MachineUnit), and
  // whether the user's y runs against the store's. Without them y is only
  // turned to point up.
  std::function<int32_t(int32_t)> userx, usery;
  bool mirrored = true;
};

// The file text for objects 0 to count - 1 of `objs`, lines ending in "\n".
std::string dxfExportText(const struct CadObject* objs, int32_t count, const DxfExportSettings& settings);
