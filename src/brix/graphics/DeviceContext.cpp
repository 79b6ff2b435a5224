/*
 * Works out two things on demand inside const getters and keeps them in mutable members: the clip
 * in device pixels and the face of a font request.
 */
#include <brix/graphics/DeviceContext.h>

#include <brix/graphics/Face.h>

namespace gfx {

DeviceContext::DeviceContext(Surface* target, POINT origin, Region clip, int scale120)
    : FTarget(target), FOrigin(origin), FClip(std::move(clip)) {
  SetScale(scale120);
}

DeviceContext::DeviceContext(Surface* target)
    : FTarget(target),
      FOrigin{0, 0},
      FClip(RECT{0, 0, target ? target->Width() : 0, target ? target->Height() : 0}) {}

void DeviceContext::Reset(Surface* target, POINT origin, Region clip) {
  FTarget = target;
  FOrigin = origin;
  FClip = std::move(clip);
  // The cached device clip was made from the old region; the scale stays as it was.
  FDeviceClip.reset();
}

const Region& DeviceContext::DeviceClip() const {
  if (FScale == kScale1) return FClip;
  if (!FDeviceClip) {
    Region device;
    FClip.ForEachRect([&](const RECT& box) { device.Union(ToDevice(box, FScale)); });
    FDeviceClip = std::move(device);
  }
  return *FDeviceClip;
}

const Face* DeviceContext::Font() const {
  if (FFontRequest) {
    // Dropping the request afterwards makes later calls return the stored face without another
    // lookup.
    FFont = &GetFace(*FFontRequest);
    FFontRequest.reset();
  }
  return FFont;
}

}  // namespace gfx
