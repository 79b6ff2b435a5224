/// @file
/// A stream over a growable block of memory.
#pragma once

#include <span>
#include <vector>

#include <brix/classes/Stream.h>

/// A stream over a block of memory that grows as it is written.
class TMemoryStream : public TStream {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty stream.
  TMemoryStream() = default;
  /// A stream holding a copy of Data, positioned at its start.
  explicit TMemoryStream(std::span<const std::uint8_t> Data);

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  /// Positions beyond the end are allowed; a write there fills the gap with 0.
  /// A negative result raises EStreamError.
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return std::int64_t(FData.size()); }
  void SetSize(std::int64_t NewSize) override;

  /// Empties the stream.
  void Clear();
  /// The bytes held, valid until the next write or size change.
  ///@{
  const std::uint8_t* Memory() const { return FData.data(); }
  std::span<const std::uint8_t> Bytes() const { return FData; }
  ///@}
  /// Replaces the content with the whole of Stream (read from its start);
  /// the position goes back to 0.
  void LoadFromStream(TStream* Stream);
  /// Writes the whole content to Stream at its position.
  void SaveToStream(TStream* Stream);

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};
