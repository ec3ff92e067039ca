#pragma once
// The deepest cut the current material allows with a tool of this diameter (cm).
double depthLimit(double drilldiameter);
