/// @file
/// A small set of enumeration values kept as a bitmask, like the class
/// library's `set of` types (ComponentState, font styles, anchors ...).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

/// A set of values of the enumeration E (values 0 to 63), held as a bitmask;
/// the type of set-valued properties.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>, "TSet holds enumeration values");

 public:
  /// The empty set.
  constexpr TSet() = default;
  /// The set of the values listed: `TSet<TAnchorKind>{akLeft, akTop}`.
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  /// The set whose bitmask is bits (bit i stands for value i).
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }

  /// The bitmask.
  constexpr std::uint64_t Bits() const { return FBits; }
  /// Whether v is in the set.
  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  /// Whether the set has no value.
  constexpr bool Empty() const { return FBits == 0; }
  /// Adds v; returns the set.
  constexpr TSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  /// Removes v; returns the set.
  constexpr TSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }

  /// Union, difference and intersection.
  ///@{
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  ///@}
  /// Include and Exclude as operators.
  ///@{
  constexpr TSet& operator<<(E v) { return Include(v); }
  constexpr TSet& operator>>(E v) { return Exclude(v); }
  ///@}
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t(1) << unsigned(v); }
  std::uint64_t FBits = 0;
};
