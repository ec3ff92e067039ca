#include "app/calltrace.h"
#include "app/form.h"

void TForm_Quorvik::TimerEvent() {
  TRACE("TForm_Quorvik::TimerEvent");
}
