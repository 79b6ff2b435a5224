/// @file
/// Bounds-checked little-endian reads for the codecs: every read past the end
/// of the data throws EInvalidGraphic naming what was being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <brix/base/SysUtils.h>

namespace gfx {

/// Little-endian reads at given offsets of a block of bytes, each checked
/// against its end; `what` names the field in the error message.
class ByteReader {
 public:
  /// `kind` prefixes every message ("BMP", "ICO").
  ByteReader(std::span<const std::uint8_t> data, const char* kind) : FData(data), FKind(kind) {}

  /// The data, its length and the kind of file it holds.
  ///@{
  std::size_t Size() const { return FData.size(); }
  const char* Kind() const { return FKind; }
  std::span<const std::uint8_t> Data() const { return FData; }
  ///@}

  /// Throws unless [offset, offset + length) lies inside the data.
  void Need(std::uint64_t offset, std::uint64_t length, const char* what) const {
    if (offset > FData.size() || length > FData.size() - offset)
      Fail("%s lies outside the file", what);
  }
  /// The bytes [offset, offset + length), checked as Need does.
  std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t length,
                                      const char* what) const {
    Need(offset, length, what);
    return FData.subspan(std::size_t(offset), std::size_t(length));
  }

  /// An unsigned or signed integer of 1, 2 or 4 bytes at offset.
  ///@{
  std::uint8_t U8(std::uint64_t offset, const char* what) const {
    Need(offset, 1, what);
    return FData[std::size_t(offset)];
  }
  std::uint16_t U16(std::uint64_t offset, const char* what) const {
    Need(offset, 2, what);
    return std::uint16_t(At(offset) | At(offset + 1) << 8);
  }
  std::uint32_t U32(std::uint64_t offset, const char* what) const {
    Need(offset, 4, what);
    return std::uint32_t(At(offset)) | std::uint32_t(At(offset + 1)) << 8 |
           std::uint32_t(At(offset + 2)) << 16 | std::uint32_t(At(offset + 3)) << 24;
  }
  std::int32_t I32(std::uint64_t offset, const char* what) const {
    return std::int32_t(U32(offset, what));
  }
  ///@}

  /// Throws EInvalidGraphic with `"<kind>: "` and the formatted message.
  [[noreturn]] void Fail(const char* fmt, ...) const BRIX_PRINTF_FORMAT(2, 3);

 private:
  std::uint32_t At(std::uint64_t offset) const { return FData[std::size_t(offset)]; }

  std::span<const std::uint8_t> FData;
  const char* FKind;
};

}  // namespace gfx
