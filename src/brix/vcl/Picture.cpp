/*
 * Keeps one owned graphic whose class is picked at run time, by class name for payloads and copies
 * and by extension for files. Both lookups go through one process-wide table of factories. Loads
 * and copies fill a new graphic on the side and hand it to Replace only once that has succeeded,
 * so an exception on the way leaves the old one in place. Replace also hooks the graphic's
 * OnChange, which is how later edits reach the picture's own OnChange.
 */
#include <brix/vcl/Picture.h>

#include <cassert>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MemoryStream.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/PngImage.h>

namespace {

struct TGraphicClassEntry {
  const TMetaClass* Class;
  TGraphicFactory Factory;
  AnsiString Extension;  // lower case, without the dot
};

// Keyed by the class name exactly as payloads store it.
std::map<std::string, TGraphicClassEntry, std::less<>>& GraphicClasses() {
  // Built on the first call, so a registration made while other static objects are being
  // initialised already finds the three built-in entries. The transparent std::less<> lets find
  // take a string_view without making a std::string.
  static std::map<std::string, TGraphicClassEntry, std::less<>> classes = {
      {"TBitmap", {TBitmap::StaticClass(), [] { return new TBitmap; }, "bmp"}},
      {"TIcon", {TIcon::StaticClass(), [] { return new TIcon; }, "ico"}},
      {"TPngImage", {TPngImage::StaticClass(), [] { return new TPngImage; }, "png"}},
  };
  return classes;
}

AnsiString LowerExtension(const AnsiString& FileName) {
  const std::size_t dot = FileName.find_last_of('.');
  const std::size_t slash = FileName.find_last_of('/');
  // A dot before the last slash belongs to a directory: "photos.d/README" has its dot at 6 and its
  // slash at 8 and gives "", while "a/B.PNG" gives "png".
  if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return "";
  AnsiString ext = FileName.substr(dot + 1);
  // The cast matters for bytes above 127: tolower is undefined for negative values other than EOF.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

const bool kRegistered = (RegisterClass("TPicture", &TPicture::StaticClass), true);

}  // namespace

const TMetaClass* TPicture::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TPicture, TPersistent>("TPicture")
          .Binary("Data", &TPicture::ReadDataBytes, &TPicture::WriteDataBytes)
          .Stored([](TPicture& Picture) { return Picture.Graphic() != nullptr; });
  return &Meta;
}

TPicture::TPicture() { (void)kRegistered; }

TPicture::~TPicture() = default;

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    Replace(nullptr);
    return;
  }
  // The copy is complete before Replace frees the old graphic, so Value may be the very graphic
  // this picture holds.
  std::unique_ptr<TGraphic> copy(CreateGraphic(Value->ClassName()));
  if (!copy) {
    throw EInvalidGraphic(
        Format("%s is not a registered graphic class", Value->ClassName().c_str()));
  }
  copy->Assign(Value);
  Replace(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // The cast also yields null for an empty picture. A graphic of another kind is dropped, not
  // converted, and OnChange fires from this getter.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(FGraphic.get())) Replace(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::ReadData(TStream* Stream) {
  std::uint8_t length = 0;
  // With a TBitmap the payload starts with the byte 7 and the seven letters of the name; a picture
  // without a graphic is written as the single byte 0.
  if (Stream->Read(&length, 1) != 1) throw EReadError("Picture data is empty");
  std::string name(length, '\0');
  const std::int64_t got = length ? Stream->Read(name.data(), length) : 0;
  if (got != length) {
    throw EReadError(
        Format("Picture data ends inside the graphic class name (%lld of %u characters)",
               static_cast<long long>(got), unsigned(length)));
  }
  std::unique_ptr<TGraphic> graphic(CreateGraphic(name));
  if (!graphic) {
    // A graphic kind this program does not know: skip its data.
    Stream->Seek(0, soEnd);
    // With the stream at its end, ReadDataBytes counts no bytes left over and accepts the payload.
    Replace(nullptr);
    return;
  }
  graphic->ReadData(Stream);
  Replace(std::move(graphic));
}

void TPicture::WriteData(TStream* Stream) {
  const AnsiString name = FGraphic ? FGraphic->ClassName() : AnsiString();
  const std::uint8_t length = std::uint8_t(name.size());
  Stream->WriteBuffer(&length, 1);
  if (length) Stream->WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(Stream);
}

// Reads into a scratch picture first, so that a payload with bytes left over
// leaves this picture as it was.
void TPicture::ReadDataBytes(std::span<const std::uint8_t> Data) {
  TMemoryStream stream(Data);
  TPicture scratch;
  scratch.ReadData(&stream);
  const std::int64_t left = stream.Size() - stream.Position();
  // Bytes can be left over only when a graphic was made, because the data of an unknown class is
  // skipped to the end; the message can therefore use scratch.FGraphic.
  if (left > 0) {
    throw EReadError(Format("Picture data: %lld unexpected bytes after the %s data",
                            static_cast<long long>(left), scratch.FGraphic->ClassName().c_str()));
  }
  // The graphic's OnChange still points at scratch, which is about to go; Replace binds it to this
  // picture.
  Replace(std::move(scratch.FGraphic));
}

std::vector<std::uint8_t> TPicture::WriteDataBytes() {
  TMemoryStream stream;
  WriteData(&stream);
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

void TPicture::RegisterGraphicClass(const TMetaClass* Class, TGraphicFactory Factory,
                                    const AnsiString& Extension) {
  assert(Class && Factory);
  // Registering a name again replaces its entry. The added dot lets LowerExtension do the work:
  // "PNG" becomes ".PNG" and then "png", and an empty extension stays empty.
  GraphicClasses().insert_or_assign(
      Class->ClassName(),
      TGraphicClassEntry{Class, std::move(Factory), LowerExtension("." + Extension)});
}

void TPicture::LoadFromFile(const AnsiString& FileName) {
  const AnsiString ext = LowerExtension(FileName);
  for (const auto& [name, entry] : GraphicClasses()) {
    // Classes registered without an extension must not match a file that has none. If two classes
    // share an extension, the first by class name wins.
    if (ext.empty() || entry.Extension != ext) continue;
    std::unique_ptr<TGraphic> graphic(entry.Factory());
    graphic->LoadFromFile(FileName);
    Replace(std::move(graphic));
    return;
  }
  throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", ext.c_str()));
}

void TPicture::SaveToFile(const AnsiString& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::UnregisterGraphicClass(const TMetaClass* Class) {
  auto& classes = GraphicClasses();
  const auto it = classes.find(Class->ClassName());
  // The class is compared too, so a class that has since taken over the name keeps its entry.
  if (it != classes.end() && it->second.Class == Class) classes.erase(it);
}

TGraphic* TPicture::CreateGraphic(std::string_view ClassName) {
  auto& classes = GraphicClasses();
  const auto it = classes.find(ClassName);
  return it == classes.end() ? nullptr : it->second.Factory();
}

void TPicture::Replace(std::unique_ptr<TGraphic> NewGraphic) {
  FGraphic = std::move(NewGraphic);
  // Capturing this is sound because the picture owns the graphic. The hook is set after the
  // graphic was filled, so a replacement is reported once, by the call below.
  if (FGraphic) FGraphic->OnChange = [this](TObject* Sender) { GraphicChanged(Sender); };
  Changed();
}

void TPicture::GraphicChanged(TObject*) { Changed(); }

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}
