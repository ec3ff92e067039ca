/*
 * Defines the hand-over flag, zero at start so a path can go out.
 */
#include "gcode/cnclink_flag.h"

uint8_t cnclinkpathsent = 0;
