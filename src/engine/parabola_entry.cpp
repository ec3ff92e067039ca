#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

BlockOutcome TForm_Quorvik::clickFirstSegmentSpline(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSecondSegmentSpline(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickThirdSegmentSpline(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapLineSplinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapCircleSplinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapSplineSplinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapPointSplinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
