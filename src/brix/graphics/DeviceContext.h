// A device context: where drawing goes, with an origin and a clip region.
#pragma once

#include <optional>
#include <utility>

#include <brix/base/WinTypes.h>
#include <brix/graphics/FontRequest.h>
#include <brix/graphics/Region.h>
#include <brix/graphics/Surface.h>

namespace gfx {

class Face;

class DeviceContext {
 public:
  // Draws into `target` with logical (0, 0) at `origin` (target coordinates);
  // nothing is drawn outside `clip` (target coordinates) or the target.
  DeviceContext(Surface* target, POINT origin, Region clip);
  // A memory device context over a whole surface (a bitmap's canvas handle).
  explicit DeviceContext(Surface* target);

  Surface* Target() const { return FTarget; }
  POINT Origin() const { return FOrigin; }
  const Region& Clip() const { return FClip; }
  void SetClip(Region clip) { FClip = std::move(clip); }
  // Retargets the context, e.g. after the surface behind a window was resized.
  void Reset(Surface* target, POINT origin, Region clip);

  int BkMode() const { return FBkMode; }
  void SetBkMode(int mode) { FBkMode = mode; }
  COLORREF TextColor() const { return FTextColor; }
  void SetTextColor(COLORREF c) { FTextColor = c; }
  COLORREF BkColor() const { return FBkColor; }
  void SetBkColor(COLORREF c) { FBkColor = c; }
  // The face text is drawn and measured with. A font given by its request
  // is looked up only when text is first drawn or measured: a context's
  // default font is often replaced before any text is drawn.
  const Face* Font() const;
  void SetFont(const Face* face) {
    FFont = face;
    FFontRequest.reset();
  }
  void SetFont(const FontRequest& request) {
    FFont = nullptr;
    FFontRequest = request;
  }

 private:
  Surface* FTarget;
  POINT FOrigin;
  Region FClip;
  int FBkMode = 2;  // OPAQUE
  COLORREF FTextColor = 0;
  COLORREF FBkColor = 0xFFFFFF;
  mutable const Face* FFont = nullptr;
  mutable std::optional<FontRequest> FFontRequest;
};

}  // namespace gfx

using HDC = gfx::DeviceContext*;
