#pragma once
class TForm_Quorvik;
// Selects tap 0 (none) to 18, unless the tool or the material forbids it.
void chooseTap(TForm_Quorvik* f, int tap);
