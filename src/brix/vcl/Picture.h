/// @file
/// A picture: holds at most one graphic of any registered graphic class, and
/// the `Data` payload that names the graphic's class before its own data.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Graphic.h>
#include <brix/vcl/Icon.h>

/// Makes a new, empty graphic of one class (the caller owns it).
using TGraphicFactory = std::function<TGraphic*()>;

/// A holder of at most one graphic of any registered kind: a status bar
/// panel's picture. It owns the graphic and tells OnChange of changes.
class TPicture : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A picture without a graphic.
  TPicture();
  /// Frees the graphic.
  ~TPicture() override;

  /// The owned graphic or null.
  TGraphic* Graphic() const { return FGraphic.get(); }
  /// Replaces the graphic with a copy of Value (a new graphic of Value's class
  /// that Assign fills); null leaves no graphic. Never takes ownership.
  void SetGraphic(TGraphic* Value);
  /// The graphic as a bitmap / icon; a graphic of another kind (or none) is
  /// first replaced by a new empty one.
  ///@{
  TBitmap* Bitmap();
  TIcon* Icon();
  ///@}

  /// The graphic's size, 0 without one.
  ///@{
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  ///@}

  /// From a picture (its graphic, or none), a graphic (a copy of it) or null
  /// (no graphic); other sources raise EConvertError.
  void Assign(TPersistent* Source) override;

  /// Payload: one byte N, N characters of the graphic's class name, then the
  /// graphic's own data. An unregistered class name leaves no graphic; a
  /// truncated payload raises EReadError, bad image data EInvalidGraphic; on
  /// error the picture keeps what it held.
  ///@{
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);
  void ReadDataBytes(std::span<const std::uint8_t> Data);
  std::vector<std::uint8_t> WriteDataBytes();
  ///@}

  /// A file of a registered graphic class chosen by its extension (".bmp",
  /// ".ico", ".png", any case); an unknown extension raises EInvalidGraphic. Saving
  /// writes the graphic's file (nothing without a graphic).
  ///@{
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName);
  ///@}

  /// Fired after the graphic was replaced or changed.
  TNotifyEvent OnChange;

  /// Graphic classes by name, for Data payloads and SetGraphic. TBitmap,
  /// TIcon and TPngImage are registered from the start, with the file
  /// extensions "bmp", "ico" and "png".
  ///@{
  static void RegisterGraphicClass(const TMetaClass* Class, TGraphicFactory Factory,
                                   const AnsiString& Extension = "");
  static void UnregisterGraphicClass(const TMetaClass* Class);
  ///@}
  /// Null when no graphic class of that name is registered (case-sensitive,
  /// as the payload stores it).
  static TGraphic* CreateGraphic(std::string_view ClassName);

 private:
  void Replace(std::unique_ptr<TGraphic> NewGraphic);
  void GraphicChanged(TObject* Sender);
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
};
