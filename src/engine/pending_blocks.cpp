// Blocks of the click engine whose commands are not built yet: each does
// nothing and lets the click go on. A command family that is built moves
// its blocks into its own file (for instance routing_clicks.cpp) and
// deletes their stand-ins here.
#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"


// Fillet, tab, area, cycles and background picture

