#pragma once
// The carved grid as faces to draw: the work-piece box, then, for every
// closed chain of boundary columns of the top level, its outline at the
// surface, at the floor and its wall edges, turned into one face.
#include "preview3d/cube_grid.h"
#include "preview3d/scene.h"

void makedrawobject3d(Preview3dModel& model, Preview3dScene& scene, const View3d& view);
// The faces of the closed contours of the model's grid, after those the
// scene holds; their outline records go on in the lists of `lists`.
void tracecontours(Preview3dModel& model, Preview3dModel& lists, Preview3dScene& scene, const View3d& view);
