/*
 * Passes the command line to WinMain and returns its result.
 */
#include "app/entry.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
