/*
 * Answers every message box with IDOK at once, showing nothing.
 */
#include "WinUser.h"

int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }
