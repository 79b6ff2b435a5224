/*
 * Keeps the stream's bytes in a vector whose length is the stream size, with a separate position
 * that reads, writes and seeks share. The position may lie past the end, so Read and Write each
 * allow for that.
 */
#include <brix/classes/MemoryStream.h>

#include <algorithm>
#include <cstring>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TMemoryStream::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TMemoryStream, TStream>("TMemoryStream");
  return &Meta;
}

TMemoryStream::TMemoryStream(std::span<const std::uint8_t> Data)
    : FData(Data.begin(), Data.end()) {}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // Past the end the difference is negative; raising it to 0 makes the read return 0 and leave the
  // position alone.
  const std::int64_t available = std::max<std::int64_t>(Size() - FPosition, 0);
  const std::int64_t n = std::clamp<std::int64_t>(Count, 0, available);
  if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, std::size_t(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // With size 4 and position 6, writing 2 bytes resizes to 8, and bytes 4 and 5 become zero.
  if (FPosition + Count > Size()) FData.resize(std::size_t(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, std::size_t(Count));
  FPosition += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == soCurrent) base = FPosition;
  if (Origin == soEnd) base = Size();
  // Checked before assignment, so a failed seek keeps the old position.
  if (base + Offset < 0) throw EStreamError("Invalid stream position");
  FPosition = base + Offset;
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size");
  FData.resize(std::size_t(NewSize));
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const std::int64_t size = Stream->Size();
  // The buffer must have its full length before ReadBuffer fills it through the raw pointer.
  SetSize(size);
  FPosition = 0;
  Stream->ReadBuffer(FData.data(), size);
}

void TMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteBuffer(FData.data(), Size()); }
