/*
 * Sets up a drawing target with its origin and clip, and resolves the font lazily. A null target
 * gets an empty clip.
 */
#include <brix/graphics/DeviceContext.h>

#include <brix/graphics/Face.h>

namespace gfx {

DeviceContext::DeviceContext(Surface* target, POINT origin, Region clip)
    : FTarget(target), FOrigin(origin), FClip(std::move(clip)) {}

DeviceContext::DeviceContext(Surface* target)
    : FTarget(target),
      FOrigin{0, 0},
      FClip(RECT{0, 0, target ? target->Width() : 0, target ? target->Height() : 0}) {}

void DeviceContext::Reset(Surface* target, POINT origin, Region clip) {
  FTarget = target;
  FOrigin = origin;
  FClip = std::move(clip);
}

const Face* DeviceContext::Font() const {
  // Clearing the request after the lookup makes later calls return the stored face directly.
  if (FFontRequest) {
    FFont = &GetFace(*FFontRequest);
    FFontRequest.reset();
  }
  return FFont;
}

}  // namespace gfx
