/// @file
/// A device context: where drawing goes, with an origin and a clip region.
#pragma once

#include <optional>
#include <utility>

#include <brix/base/WinTypes.h>
#include <brix/graphics/FontRequest.h>
#include <brix/graphics/Region.h>
#include <brix/graphics/Surface.h>

namespace gfx {

class Face;

/// Where drawing calls draw (an HDC points to one): a target surface, the
/// logical origin in it, the clip region, and the text and background state
/// the text calls use. The window system hands them out for a window's back
/// buffer (BeginPaint, GetDC); a bitmap has one over its pixels.
class DeviceContext {
 public:
  /// Draws into `target` with logical (0, 0) at `origin` (target coordinates);
  /// nothing is drawn outside `clip` (target coordinates) or the target.
  DeviceContext(Surface* target, POINT origin, Region clip);
  /// A memory device context over a whole surface (a bitmap's canvas handle).
  explicit DeviceContext(Surface* target);

  /// The surface drawn into.
  Surface* Target() const { return FTarget; }
  /// Where logical (0, 0) lies in the target.
  POINT Origin() const { return FOrigin; }
  /// The region drawing may touch, in target coordinates.
  ///@{
  const Region& Clip() const { return FClip; }
  void SetClip(Region clip) { FClip = std::move(clip); }
  ///@}
  /// Retargets the context, for example after the surface behind a window was resized.
  void Reset(Surface* target, POINT origin, Region clip);

  /// OPAQUE (text backgrounds filled with BkColor) or TRANSPARENT.
  ///@{
  int BkMode() const { return FBkMode; }
  void SetBkMode(int mode) { FBkMode = mode; }
  ///@}
  /// The colour of text.
  ///@{
  COLORREF TextColor() const { return FTextColor; }
  void SetTextColor(COLORREF c) { FTextColor = c; }
  ///@}
  /// The colour behind text in OPAQUE mode.
  ///@{
  COLORREF BkColor() const { return FBkColor; }
  void SetBkColor(COLORREF c) { FBkColor = c; }
  ///@}
  /// The face text is drawn and measured with. A font given by its request
  /// is looked up only when text is first drawn or measured: a context's
  /// default font is often replaced before any text is drawn. Null when none
  /// was selected (the text calls then use the default face).
  const Face* Font() const;
  /// Selects a face, or a request that is looked up when first needed.
  ///@{
  void SetFont(const Face* face) {
    FFont = face;
    FFontRequest.reset();
  }
  void SetFont(const FontRequest& request) {
    FFont = nullptr;
    FFontRequest = request;
  }
  ///@}

 private:
  Surface* FTarget;
  POINT FOrigin;
  Region FClip;
  int FBkMode = 2;  ///< OPAQUE
  COLORREF FTextColor = 0;
  COLORREF FBkColor = 0xFFFFFF;
  mutable const Face* FFont = nullptr;
  mutable std::optional<FontRequest> FFontRequest;
};

}  // namespace gfx

/// A device context handle, as the drawing calls take it.
using HDC = gfx::DeviceContext*;
