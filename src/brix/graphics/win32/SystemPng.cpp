// PNG through the system's imaging component (WIC, over COM). Includes no
// header of ours but SystemPng.h (see there): the system's headers clash
// with the library's names.
#include <brix/graphics/SystemPng.h>

#define WIN32_LEAN_AND_MEAN
#include <wincodec.h>
#include <windows.h>

#include <cstdio>

namespace gfx {
namespace {

// Releases a COM interface on every path.
template <class T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (FPtr) FPtr->Release();
  }
  T** operator&() { return &FPtr; }
  T* operator->() const { return FPtr; }
  T* get() const { return FPtr; }

 private:
  T* FPtr = nullptr;
};

// COM for this thread while a decode runs. A thread that already runs COM in
// the other threading model keeps it: the imaging factory works in both.
class ComScope {
 public:
  ComScope() : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(FResult)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(FResult) || FResult == RPC_E_CHANGED_MODE; }
  HRESULT Result() const { return FResult; }

 private:
  HRESULT FResult;
};

bool Failed(HRESULT hr, const char* doing, std::string& error) {
  if (SUCCEEDED(hr)) return false;
  char text[160];
  std::snprintf(text, sizeof text, "%s (the imaging component answered 0x%08lX)", doing,
                static_cast<unsigned long>(hr));
  error = text;
  return true;
}

}  // namespace

bool HasSystemPng() { return true; }

bool DecodeSystemPng(const std::uint8_t* data, std::size_t size, int maxSide,
                     std::int64_t maxPixels, SystemPngImage& image, std::string& error) {
  if (size > 0xFFFFFFFFu) {
    error = "the file is too large";
    return false;
  }
  const ComScope com;
  if (!com.Usable()) return !Failed(com.Result(), "cannot start COM", error);
  Com<IWICImagingFactory> factory;
  if (Failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)),
             "cannot start the imaging component", error))
    return false;
  Com<IWICStream> stream;
  if (Failed(factory->CreateStream(&stream), "cannot make a stream", error) ||
      Failed(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size)),
             "cannot read the file from memory", error))
    return false;
  Com<IWICBitmapDecoder> decoder;
  if (Failed(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder), "no PNG decoder",
             error) ||
      Failed(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand),
             "cannot read the header", error))
    return false;
  Com<IWICBitmapFrameDecode> frame;
  if (Failed(decoder->GetFrame(0, &frame), "cannot read the image", error)) return false;
  UINT width = 0, height = 0;
  if (Failed(frame->GetSize(&width, &height), "cannot read the size", error)) return false;
  if (width == 0 || height == 0) {
    error = "image has no pixels";
    return false;
  }
  if (width > UINT(maxSide) || height > UINT(maxSide) || std::int64_t(width) * height > maxPixels) {
    char text[96];
    std::snprintf(text, sizeof text, "image of %u x %u pixels exceeds the size limit", width,
                  height);
    error = text;
    return false;
  }
  Com<IWICFormatConverter> converter;
  if (Failed(factory->CreateFormatConverter(&converter), "cannot make a converter", error) ||
      Failed(
          converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "cannot convert the pixels", error))
    return false;
  // 32bppBGRA is B, G, R, A in memory: one 0xAARRGGBB word on this byte order.
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  const UINT stride = width * 4;
  if (Failed(converter->CopyPixels(nullptr, stride, UINT(pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.data())),
             "cannot decode the pixels", error))
    return false;
  image.width = int(width);
  image.height = int(height);
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace gfx
