/// @file
/// The Win32-style drawing calls. Every call draws only inside the device
/// context's clip region and its target surface; coordinates are logical
/// (relative to the context's origin).
#pragma once

#include <brix/base/WinTypes.h>
#include <brix/graphics/DeviceContext.h>
#include <brix/graphics/FontRequest.h>
#include <brix/graphics/IconImage.h>

// Raster operations (only the copy is supported).
inline constexpr DWORD SRCCOPY = 0x00CC0020;  ///< copy the source pixels

// Background modes.
inline constexpr int TRANSPARENT = 1;  ///< text leaves what is behind it
inline constexpr int OPAQUE = 2;       ///< text fills its background with the background colour

// Alpha blending.
inline constexpr BYTE AC_SRC_OVER = 0x00;   ///< the source over the destination
inline constexpr BYTE AC_SRC_ALPHA = 0x01;  ///< the source has premultiplied per-pixel alpha

/// How GdiAlphaBlend blends: four bytes, in this order.
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;      ///< AC_SRC_OVER, the only operation
  BYTE BlendFlags = 0;             ///< 0
  BYTE SourceConstantAlpha = 255;  ///< scales the whole source (255: as it is)
  BYTE AlphaFormat = 0;            ///< AC_SRC_ALPHA, or 0 for an opaque source
};

// Text formats (DrawTextA).
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

inline constexpr int CLR_INVALID = -1;

/// Copies src (sx, sy, sw, sh) onto dst (x, y, w, h), scaling by nearest
/// neighbour (enlarging repeats pixels; negative extents mirror). An empty
/// source draws nothing. Only SRCCOPY is supported. Both rectangles are in
/// their contexts' logical pixels; where the contexts' scales differ (a
/// bitmap at 1x onto a window at 2x) the copy is made at the source's scale
/// and carried to the destination's device pixels by nearest neighbour at a
/// whole ratio and a box filter otherwise (see the graphics layer's
/// Resample.h), each destination edge on the device pixel the rounding rule
/// of Scale.h gives.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);
/// StretchBlt without scaling: the w x h pixels at (sx, sy) onto (x, y).
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);

/// Blends src over dst. With AC_SRC_ALPHA the source is premultiplied:
/// result = src + dst * (255 - srcAlpha) / 255, rounded, saturating at 255.
/// SourceConstantAlpha scales the source first. Unequal sizes scale the source
/// by nearest neighbour; unequal scales as StretchBlt does.
BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend);

/// The context's background mode (TRANSPARENT or OPAQUE). SetBkMode returns
/// the previous mode, 0 on a bad mode.
///@{
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
///@}
/// The colour of text. SetTextColor returns the previous colour
/// (CLR_INVALID without a context).
///@{
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
///@}
/// The colour behind text in OPAQUE mode. SetBkColor returns the previous
/// colour (CLR_INVALID without a context).
///@{
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
///@}

/// Fills the rectangle with one colour. Solid shapes in one colour (Win32's
/// FillRect/FrameRect take a brush; these take the colour itself).
BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF color);
/// A one-pixel frame just inside the rectangle.
BOOL FrameSolidRect(HDC dc, const RECT* rect, COLORREF color);
/// A vertical two-colour gradient: `top` on the first row, `bottom` on the last.
BOOL GradientFillRect(HDC dc, const RECT* rect, COLORREF top, COLORREF bottom);
/// A one-pixel line from (x1, y1) up to but not including (x2, y2), as LineTo draws.
BOOL DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);

/// Draws an icon at its own size with its top-left corner at (x, y).
BOOL DrawIconImage(HDC dc, int x, int y, const gfx::IconImage& icon);
/// Blends a premultiplied surface at its own size (icons, cursors, glyph runs).
BOOL DrawSurfaceBlended(HDC dc, int x, int y, const gfx::Surface& image);

/// Draws text into a rectangle, formatted by the DT_ flags. Text is UTF-8
/// bytes; len -1 means zero-terminated. Uses the face selected
/// with DeviceContext::SetFont (the default face when none is), the text
/// colour, and the background colour in OPAQUE mode. Without DT_SINGLELINE,
/// lines break at `'\n'` (and, with DT_WORDBREAK, between words). Without
/// DT_NOPREFIX, `"&x"` shows `"x"` and `"&&"` shows `"&"`. Returns the text height (with
/// DT_VCENTER or DT_BOTTOM on one line: from the rectangle's top to the text's
/// bottom); with DT_CALCRECT, only sets the rectangle to the text's extent.
/// On a context of another scale than 1 the layout (breaks, alignment, the
/// ellipsis, heights) is that of the face in logical pixels, as measured,
/// and the glyphs are rendered by the same font at the device size, each
/// line starting at its converted left edge and top.
int DrawTextA(HDC dc, const char* text, int len, RECT* rect, UINT format);
/// The size of one line of text in the context's face: its advance width and
/// the face's cell height, in logical pixels at every scale.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int len, SIZE* size);
