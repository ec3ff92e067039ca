#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

BlockOutcome TForm_Quorvik::clickFirstSegmentPointArc(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSecondSegmentPointArc(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickThirdSegmentPointArc(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapLineCirclePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapCircleCirclePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapSplineCirclePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapPointCirclePoint(ClickContext&) { return BlockOutcome::NotHandled; }
