/*
 * Checks that a memory stream keeps its size, position and contents consistent through writes,
 * seeks, short reads and copies.
 */
#include <gtest/gtest.h>

#include <array>

#include <brix/classes/MemoryStream.h>

namespace {

TEST(MemoryStream, WriteSeekRead) {
  TMemoryStream s;
  const std::array<std::uint8_t, 4> data{1, 2, 3, 4};
  s.WriteBuffer(data.data(), 4);
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Position(), 4);
  // Two back from the end of four bytes is position 2, so the bytes 3 and 4 remain to be read.
  s.Seek(-2, soEnd);
  std::array<std::uint8_t, 4> out{};
  EXPECT_EQ(s.Read(out.data(), 4), 2) << "Read stops at the end";
  EXPECT_EQ(out[0], 3);
  // Moving past the end is allowed. The write at 6 then makes the size 7, and positions 4 and 5
  // become the gap.
  s.SetPosition(6);
  s.WriteBuffer(data.data(), 1);
  EXPECT_EQ(s.Size(), 7);
  EXPECT_EQ(s.Bytes()[5], 0) << "the gap is zero-filled";
  EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
}

TEST(MemoryStream, ShortReadBufferRaises) {
  const std::array<std::uint8_t, 3> data{9, 8, 7};
  TMemoryStream s(data);
  std::array<std::uint8_t, 4> out{};
  try {
    // Unlike Read, ReadBuffer treats fewer bytes than asked for as an error: four are wanted and
    // three exist.
    s.ReadBuffer(out.data(), 4);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  s.SetPosition(0);
  s.ReadBuffer(out.data(), 3);
  EXPECT_EQ(out[2], 7);

  TMemoryStream copy;
  // A count of 0 means the whole source from its beginning. The earlier read left s at its end,
  // yet all three bytes arrive.
  copy.CopyFrom(&s, 0);
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(copy.Bytes()[0], 9);
}

}  // namespace
