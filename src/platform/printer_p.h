#pragma once
// The toolkit's side of the program's printer, for the platform's dialogs.
class QPrinter;
class TPrinter;

// The device behind the printer, made on first use.
QPrinter& printerDevice(TPrinter& printer);
// After a confirmed dialog: the printer or PDF file and the orientation the
// user chose become the printer's own settings.
void takeDeviceChoice(TPrinter& printer);
