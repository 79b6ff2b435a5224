/*
 * Builds the stream helpers on top of the virtual Read, Write and Seek. ReadBuffer and WriteBuffer
 * turn a short transfer into an exception, and CopyFrom moves its blocks through them, so a copy
 * either completes or throws.
 */
#include <brix/classes/Stream.h>

#include <algorithm>
#include <array>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TStream::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TStream, TObject>("TStream");
  return &Meta;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

// Needs a stream that can seek; the position is saved first and put back, so callers see it
// unchanged.
std::int64_t TStream::Size() {
  const std::int64_t pos = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) {
  throw EStreamError(Format("%s cannot change its size", ClassName().c_str()));
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  std::array<std::uint8_t, 65536> buffer;
  std::int64_t left = Count;
  while (left > 0) {
    // The last block may be short: 150000 bytes go as 65536, 65536 and 18928. If a block throws,
    // those before it are already written.
    const std::int64_t n = std::min<std::int64_t>(left, std::int64_t(buffer.size()));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}
