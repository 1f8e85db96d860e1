// The program's colour scheme, as the drivers compare it with the pixels of
// its window; each colour in one place.
#ifndef ORVENDA_DRIVER_COLOURS_H
#define ORVENDA_DRIVER_COLOURS_H

#include <windows.h>

const COLORREF kViolet = RGB(64, 0, 255);    // dialog, list and edit field background
const COLORREF kBlack = RGB(0, 0, 0);        // label background
const COLORREF kWhite = RGB(255, 255, 255);  // edit field text
const COLORREF kGreen = RGB(2, 255, 2);      // list text
const COLORREF kGold = RGB(219, 206, 23);    // label text

#endif
