/*
 * Prepares the main form's canvas with a plain drawing pen, repaints its background and work-area
 * border, and resets the main form's oriset and winoriset.
 */
#include "display/display_least.h"

#include "app/calltrace.h"
#include "app/form.h"

QuorvikAttributeClass attribute;
DrawObjectClass drawobject;

void QuorvikAttributeClass::PenStyleForDrawing() {
  TRACE("QuorvikAttributeClass::PenStyleForDrawing");
  TForm_Quorvik* f = Form_Quorvik;
  // The form pointer or its canvas may be null, in which case the pen setup is skipped.
  if (!f || !f->canvas) return;
  f->canvas->Pen.Mode = pmCopy;
  f->canvas->Pen.Color = f->pencolorfunc(clRed, 0);
  f->canvas->Pen.Width = 1;
  f->canvas->Pen.Style = psSolid;
}

// The background and the work-area border; the display draws the rest.
void QuorvikAttributeClass::UpdateFillExtArea() {
  TRACE("QuorvikAttributeClass::UpdateFillExtArea");
  TForm_Quorvik* f = Form_Quorvik;
  if (!f || !f->canvas) return;
  TCanvas* c = f->canvas;
  c->Brush.Style = bsSolid;
  c->Brush.Color = f->pencolorfunc(clBtnFace, 1);
  c->FillRect(Rect(0, 0, c->Width(), c->Height()));
  c->Brush.Color = clWhite;
  c->Pen.Color = clBlack;
  c->Pen.Width = 1;
  // The scroll offset moves the border against the view: with scrollx 100 and workwidthpixels 500
  // it runs from x = -100 to 401.
  c->Rectangle(-f->scrollx, -f->scrolly, f->workwidthpixels - f->scrollx + 1, f->workheightpixels - f->scrolly + 1);
  // The border left the pen black, so the drawing pen is put back before canvasChanged.
  PenStyleForDrawing();
  f->canvasChanged();
}

void QuorvikAttributeClass::UpdateProperties() { TRACE("QuorvikAttributeClass::UpdateProperties"); }

void DrawObjectClass::NotInDrawingMode() {
  TRACE("DrawObjectClass::NotInDrawingMode");
  if (!Form_Quorvik) return;
  Form_Quorvik->oriset = 0;
  Form_Quorvik->winoriset = 0;
}

TColor TForm_Quorvik::pencolorfunc(TColor color, uint8_t background) {
  TRACE("TForm_Quorvik::pencolorfunc");
  (void)background;
  return color;
}
