#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

BlockOutcome TForm_Quorvik::clickFirstSegmentPointCircle(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSecondSegmentPointCircle(ClickContext&) { return BlockOutcome::NotHandled; }
