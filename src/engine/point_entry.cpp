#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

BlockOutcome TForm_Quorvik::clickPoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapCirclePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapSplinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
