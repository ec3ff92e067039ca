#include "app/calltrace.h"
#include "app/form.h"

void TForm_Quorvik::Initialize() { TRACE("TForm_Quorvik::Initialize"); }
