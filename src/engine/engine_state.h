#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
//
// Shared members the engine also uses, under the names they have elsewhere:
// the five repeat marks of a click are lastpasteseg, lastpastewin,
// lastrotate, lastprotrudeseg and lastprotrudewin (commands), the point that
// a point-picking click took is clickpointx, clickpointy (-1 in x until a
// click picks one), the once-per-run "Nothing was Selected" hint is
// hintnothingselected, and the dump files' first choice is dumpfileschosen.
#include <cstdint>
#include <string>

// One click's context and the outcome of a block (engine/click.h).
struct ClickContext;
enum class BlockOutcome : uint8_t;

struct EngineState {
  // The points of an arc or parabola being placed, MachineUnit.
  int32_t firstpointx = 0, firstpointy = 0;
  int32_t secondpointx = 0, secondpointy = 0;
  int32_t thirdpointx = 0, thirdpointy = 0;
  // Screen pixel of a free second point (the mouse-move preview reads it); 0: none.
  int32_t secondpointpixelx = 0, secondpointpixely = 0;
  // The last tangent points found on an arc and on a parabola, MachineUnit.
  int32_t arctangentx = 0, arctangenty = 0;
  int32_t splinetangentx = 0, splinetangenty = 0;
  // Editing: the first copy a window copy or rotation appended, the source
  // of a single-object rotation, and the reference direction (degrees) of a
  // rotation by mouse.
  int32_t copyfirstobj = 0;
  int32_t rotateobj = -1;
  double rotatereferenceangle = 0.0;
};
