/// @file
/// The native progress window class "msctls_progress32", implemented on our
/// window system: a range, a position kept inside it, a step, and a themed
/// bar drawn in WM_PAINT (segmented unless PBS_SMOOTH, filling upwards with
/// PBS_VERTICAL).
#pragma once

#include <brix/windows/WinUser.h>

/// The name the class is registered under.
inline constexpr const char* PROGRESS_CLASSA = "msctls_progress32";

inline constexpr DWORD PBS_SMOOTH = 0x01;    ///< style: one continuous bar, not segments
inline constexpr DWORD PBS_VERTICAL = 0x04;  ///< style: fills from the bottom up

inline constexpr UINT PBM_SETRANGE =
    WM_USER + 1;  ///< lParam: MAKELPARAM(min, max); returns the old range
inline constexpr UINT PBM_SETPOS = WM_USER + 2;    ///< returns the old position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;  ///< returns the old position
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;   ///< returns the old step
/// Wraps to min past max; returns the old position.
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  ///< wParam min, lParam max
inline constexpr UINT PBM_GETRANGE =
    WM_USER + 7;  ///< wParam TRUE: min, else max; lParam PBRANGE* or 0
inline constexpr UINT PBM_GETPOS = WM_USER + 8;  ///< returns the position

/// The range PBM_GETRANGE fills in.
struct PBRANGE {
  int iLow = 0;   ///< the minimum
  int iHigh = 0;  ///< the maximum
};

/// Registers the class once; later calls do nothing.
void RegisterProgressWindowClass();
/// The class's window procedure.
LRESULT ProgressWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
