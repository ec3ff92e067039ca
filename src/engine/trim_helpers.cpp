/*
 * Removes an object's element from the rout and repairs the links from objects to rout elements.
 */
#include "engine/trim_helpers.h"

#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/compute.h"

namespace engine {

void unrouteKeepingObject(TForm_Quorvik& f, int32_t k) {
  TRACE("TForm_Quorvik::unrouteKeepingObject");
  const int32_t count = std::min(f.objnum, MAXOBJECTS);
  if (k < 0 || k >= count || routedobj[k] != 1) return;
  // Kept from before the deletion, since the shift below compares the links with it.
  const int32_t gone = routindex[k];
  compute.DeleteRoutObjectFromArray(gone, k, 0);
  routedobj[k] = 0;
  for (int32_t i = 0; i < count; ++i)
    if (routindex[i] > gone) --routindex[i];
  routindex[k] = -1;
}

}  // namespace engine
