#pragma once
// The drawing as an ASCII DXF file: a HEADER section and an ENTITIES
// section, one entity per object on layer "0", y pointing up.
#include <cstdint>
#include <string>

struct DxfExportSettings {
  bool metric = true;          // millimetres, else inches
  double workwidth = 0;        // the work area in the user unit (cm or inch)
  double workheight = 0;
  int32_t parabolastep = 100;  // MachineUnit between parabola vertices
};

// The file text for objects 0 to count - 1 of `objs`, lines ending in "\n".
std::string dxfExportText(const struct CadObject* objs, int32_t count, const DxfExportSettings& settings);
