#include "app/form.h"

// The preview has no buffers until its window first renders.
void TForm_Quorvik::release3dPreview() {}
