/// @file
/// Value types shared by the controls: alignment, anchors, cursors, mouse and
/// shift state, control styles and the event signatures.
#pragma once

#include <cstdint>
#include <functional>

#include <brix/classes/Object.h>
#include <brix/classes/Properties.h>
#include <brix/classes/Set.h>

/// Which edge of the parent a control sticks to (TControl::Align).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

/// An edge of the parent a control keeps its distance to.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
/// The anchors of a control; DefaultAnchors are left and top.
///@{
using TAnchors = TSet<TAnchorKind>;
inline constexpr TAnchors DefaultAnchors{akLeft, akTop};
///@}

/// Cursor identifiers: 0 is "the default of the window", negative values are
/// the built-in shapes.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = crSizeAll;

/// A mouse button, as the mouse events report it.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

/// A modifier key or mouse button held, or the second press of a double click.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
/// The modifiers and buttons held during a mouse event.
using TShiftState = TSet<TShiftStateFlag>;

/// Whether a left press starts a drag by itself (dmAutomatic).
enum TDragMode { dmManual, dmAutomatic };
/// Values of the published properties of the same names, stored for
/// definitions.
///@{
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum THelpType { htKeyword, htContext };
///@}

/// What a control does (TControl::ControlStyle); flags without a note are
/// kept for definitions.
enum TControlStyleFlag {
  csAcceptsControls,  ///< children may be placed inside; the window clips them
  csCaptureMouse,     ///< a left press captures the mouse until the release
  csDesignInteractive,
  csClickEvents,  ///< a press followed by a release inside fires OnClick
  csFramed,
  csSetCaption,
  csOpaque,        ///< paints its whole area: invalidation skips the erase step
  csDoubleClicks,  ///< the second press of a double click stays a double click
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,  ///< no OnMouseDown/OnMouseMove/OnMouseUp
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
  csPannable,
  csGestures,
};
/// The set of style flags.
using TControlStyle = TSet<TControlStyleFlag>;

/// What a control is going through (TControl::ControlState); flags without
/// a note are kept for definitions.
enum TControlStateFlag {
  csLButtonDown,  ///< a left press reached the control and no release yet
  csClicked,      ///< the press was marked for OnClick
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
};
/// The set of state flags.
using TControlState = TSet<TControlStateFlag>;

/// MK_* key flags of a mouse message as a shift state (with ssAlt while an
/// Alt key is held).
TShiftState KeysToShiftState(WPARAM Keys);
/// The modifier keys held now (ssShift, ssCtrl, ssAlt), for key events.
TShiftState KeyboardShiftState();

/// The signatures of the published events: the control is Sender, X and Y
/// are client coordinates.
///@{
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TContextPopupEvent = std::function<void(TObject* Sender, POINT MousePos, bool& Handled)>;
/// A key went down or up: Key is its virtual-key code (VK_*, letters and
/// digits as their upper-case characters); setting it to 0 stops it there.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
/// A key typed a character: Key is its code point; setting it to 0 stops it,
/// another value is passed on instead.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
using TEndDockEvent = TEndDragEvent;
using TStartDockEvent = TStartDragEvent;
///@}

/// Names of the enumerations above, for published properties.
///@{
const TEnumInfo& AlignInfo();
const TEnumInfo& AnchorKindInfo();
const TEnumInfo& DragModeInfo();
const TEnumInfo& DragKindInfo();
const TEnumInfo& BiDiModeInfo();
const TEnumInfo& HelpTypeInfo();
///@}
/// Cursor names ("crSizeNWSE") accepted by Cursor properties.
const TIdentMap& CursorIdents();
