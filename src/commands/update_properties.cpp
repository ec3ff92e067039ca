// The option panel follows the snap flags; the timer calls this every tick.
#include "app/calltrace.h"
#include "app/form.h"
#include "display/attribute.h"

void QuorvikAttributeClass::UpdateProperties() {
  TRACE("QuorvikAttributeClass::UpdateProperties");
  TForm_Quorvik* f = Form_Quorvik;
  if (!f) return;
  const uint8_t flags[9] = {f->snapnearest, f->snapcenter, f->snapgrid, f->snapmidpoint, f->snapendpoint,
                            f->snapvertex,  f->snaptangent, f->snappoint, f->snapintersection};
  for (int i = 0; i < 9; ++i)
    if (f->snapCheckBox(i)->Checked() != (flags[i] != 0)) f->snapCheckBox(i)->SetChecked(flags[i] != 0);
}
