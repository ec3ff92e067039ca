#pragma once
// What the close handler of a form tells the window to do, with the classic
// values: caNone keeps the window open.
enum TCloseAction : int { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };
