// The number texts of the custom-size captions of the Machine menu.
#include "app/numbers.h"
#include "locale/mainmenu.h"

namespace qvlocale {

std::string workSizeText(double value, bool metric) {
  // Held in the current user unit already.
  return metric ? FloatToStrF(value, 3, 1) : FloatToStrF(value, 5, 3);
}

std::string toolSizeText(double cm, bool metric) {
  return metric ? FloatToStr(cm) : FloatToStrF(cm * (1.0 / 2.54), 4, 3);
}

}  // namespace qvlocale
