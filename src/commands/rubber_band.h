#pragma once
// What the rubber bands share with the blocks that finish their entries.

// A full circle of the given radius in view units, into machine units
// (machobj); the caller places its centre.
void fullCircleToMachine(double radius);
