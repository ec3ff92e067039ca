#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

BlockOutcome TForm_Quorvik::clickFirstLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSecondLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapPointFirstLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapPointSecondLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapLineFirstLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapLineSecondLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapCircleFirstLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapCircleSecondLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapSplineFirstLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSnapSplineSecondLinePoint(ClickContext&) { return BlockOutcome::NotHandled; }
