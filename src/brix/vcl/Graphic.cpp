/*
 * Moves pictures between files, stored definitions and the stream methods that image classes
 * implement. File and payload calls both wrap their bytes in a TMemoryStream, so a derived class
 * deals with nothing but a TStream. Errors travel as exceptions: the reading, writing and
 * conversion failures raised here name the file or the class concerned.
 */
#include <brix/vcl/Graphic.h>

#include <fstream>
#include <iterator>

#include <brix/classes/MemoryStream.h>
#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TGraphic::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TGraphic, TPersistent>("TGraphic")
          .Binary("Data", &TGraphic::ReadDataBytes, &TGraphic::WriteDataBytes)
          .Stored([](TGraphic& Graphic) { return !Graphic.Empty(); });
  return &Meta;
}

gfx::Surface TGraphic::PremultipliedPixels() const {
  throw EConvertError(Format("A %s has no pixels to give", ClassName().c_str()));
}

void TGraphic::LoadFromFile(const AnsiString& FileName) {
  std::ifstream file(FileName, std::ios::binary);
  if (!file) throw EReadError(Format("Cannot open file \"%s\"", FileName.c_str()));
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  if (file.bad()) throw EReadError(Format("Cannot read file \"%s\"", FileName.c_str()));
  TMemoryStream stream(bytes);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const AnsiString& FileName) {
  // The picture is encoded in memory before the file is opened, because opening with trunc empties
  // an existing file. If SaveToStream throws, the old file is still whole.
  TMemoryStream stream;
  SaveToStream(&stream);
  std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(stream.Memory()), std::streamsize(stream.Size()));
  if (!file) throw EWriteError(Format("Cannot write file \"%s\"", FileName.c_str()));
}

void TGraphic::ReadDataBytes(std::span<const std::uint8_t> Data) {
  TMemoryStream stream(Data);
  ReadData(&stream);
  const std::int64_t left = stream.Size() - stream.Position();
  if (left > 0) {
    throw EReadError(Format("%s data: %lld unexpected bytes after the image", ClassName().c_str(),
                            static_cast<long long>(left)));
  }
}

std::vector<std::uint8_t> TGraphic::WriteDataBytes() {
  TMemoryStream stream;
  WriteData(&stream);
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

std::vector<std::uint8_t> TGraphic::ReadToEnd(TStream* Stream) {
  // A position at or past the end yields an empty vector: Size 10 with Position 12 gives left =
  // -2, which would turn into a huge count if cast to size_t directly.
  const std::int64_t left = Stream->Size() - Stream->Position();
  std::vector<std::uint8_t> bytes(std::size_t(left > 0 ? left : 0));
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
  return bytes;
}
