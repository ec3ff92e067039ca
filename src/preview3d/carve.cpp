#include "app/calltrace.h"
#include "preview3d/cube_grid.h"

void Preview3dModel::obj3dempty(CadObject obj, uint8_t drawingobject, uint8_t seedmode, int32_t seedx,
                                int32_t seedy) {
  TRACE("TForm_3DRendering::obj3dempty");
  (void)obj, (void)drawingobject, (void)seedmode, (void)seedx, (void)seedy;
}
