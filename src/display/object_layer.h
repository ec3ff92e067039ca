#pragma once
// The objects of a screen repaint drawn once onto a layer kept between
// repaints: a repaint whose objects come in the order and with the pens of
// the last one lays the kept layer over the canvas instead of drawing them
// again; new objects at the end of the order are drawn onto it.
#include "app/cadobject.h"

namespace display {

// The object pass of one screen repaint. While it is open the screen canvas
// of the form is the layer, and every object with its pen chosen goes to
// layerObject. A pass that cannot keep exact pixels (another pen mode, the
// plain repaint, a canvas that is not an image) does not open.
class ObjectLayerPass {
 public:
  ObjectLayerPass();
  ~ObjectLayerPass();
  ObjectLayerPass(const ObjectLayerPass&) = delete;
  ObjectLayerPass& operator=(const ObjectLayerPass&) = delete;
  // Lays the layer over the screen canvas and hands the canvas back.
  void finish();

 private:
  bool open_ = false;
};

bool objectLayerOpen();
// One object with the canvas pen as the caller chose it for this object.
void layerObject(const CadObject& o);

}  // namespace display
