/// @file
/// Byte streams for loading and saving graphics and other data.
#pragma once

#include <cstdint>

#include <brix/classes/Object.h>

/// What a Seek offset counts from: the start, the position or the end.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

/// The abstract byte stream that graphics load from and save to.
class TStream : public TObject {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Read and Write move up to Count bytes and return how many they moved.
  ///@{
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  ///@}
  /// Moves the position by Offset from Origin. Returns the new position.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  /// Read or Write exactly Count bytes. Raise EReadError "Stream read error" /
  /// EWriteError "Stream write error" when fewer than Count bytes could be
  /// moved.
  ///@{
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  ///@}

  /// The position, in bytes from the start.
  ///@{
  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t Value) { Seek(Value, soBeginning); }
  ///@}
  /// The length in bytes (the base seeks to the end and back).
  virtual std::int64_t Size();
  /// Changes the length; the base raises EStreamError.
  virtual void SetSize(std::int64_t NewSize);

  /// Copies Count bytes from Source's position (Count 0: all of Source from
  /// its start). Returns the bytes copied.
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);
};
