/// @file
/// A device context: where drawing goes, with an origin and a clip region.
#pragma once

#include <optional>
#include <utility>

#include <brix/base/WinTypes.h>
#include <brix/graphics/FontRequest.h>
#include <brix/graphics/Region.h>
#include <brix/graphics/Scale.h>
#include <brix/graphics/Surface.h>

namespace gfx {

class Face;

/// Where drawing calls draw (an HDC points to one): a target surface, the
/// logical origin in it, the clip region, and the text and background state
/// the text calls use. The window system hands them out for a window's back
/// buffer (BeginPaint, GetDC); a bitmap has one over its pixels.
///
/// A context has a device scale (brix/graphics/Scale.h): the target is in
/// device pixels, everything a program gives the drawing calls is in logical
/// ones, and each call converts when it reaches the target (edges by
/// gfx::ToDevice), so a line of one logical pixel is two device pixels wide
/// at 2x and text is rendered at the device size. The origin and the clip
/// are kept in logical pixels of the target (target logical coordinates:
/// device pixels divided by the scale). At scale 1 (a bitmap's context, and
/// every window on a screen of 96 dots per inch) logical and device pixels
/// are the same.
class DeviceContext {
 public:
  /// Draws into `target` with logical (0, 0) at `origin` (target logical
  /// coordinates); nothing is drawn outside `clip` (target logical
  /// coordinates) or the target. `scale120` is the device scale.
  DeviceContext(Surface* target, POINT origin, Region clip, int scale120 = kScale1);
  /// A memory device context over a whole surface (a bitmap's canvas handle), at scale 1.
  explicit DeviceContext(Surface* target);

  /// The surface drawn into.
  Surface* Target() const { return FTarget; }
  /// Where logical (0, 0) lies in the target.
  POINT Origin() const { return FOrigin; }
  /// The region drawing may touch, in target logical coordinates.
  ///@{
  const Region& Clip() const { return FClip; }
  void SetClip(Region clip) {
    FClip = std::move(clip);
    FDeviceClip.reset();
  }
  ///@}
  /// The clip in the target's device pixels (each box by gfx::ToDevice).
  const Region& DeviceClip() const;
  /// Retargets the context, for example after the surface behind a window was resized.
  void Reset(Surface* target, POINT origin, Region clip);
  /// The device scale, in 120ths (gfx::kScale1 is 1x).
  ///@{
  int Scale() const { return FScale; }
  void SetScale(int scale120) {
    FScale = scale120 > 0 ? scale120 : kScale1;
    FDeviceClip.reset();
  }
  ///@}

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
  int FScale = kScale1;
  mutable std::optional<Region> FDeviceClip;  ///< made when first needed at a scale other than 1
  int FBkMode = 2;                            ///< OPAQUE
  COLORREF FTextColor = 0;
  COLORREF FBkColor = 0xFFFFFF;
  mutable const Face* FFont = nullptr;
  mutable std::optional<FontRequest> FFontRequest;
};

}  // namespace gfx

/// A device context handle, as the drawing calls take it.
using HDC = gfx::DeviceContext*;
