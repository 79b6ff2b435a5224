object ClockForm: TClockForm
  Width = 360
  Height = 140
  Caption = 'Window read from a file'
  Color = clBtnFace
  Constraints.MinHeight = 56
  Font.Height = -11
  Font.Name = 'Segoe UI'
  Position = poDesktopCenter
  object StatusBar: TBrixStatusBar
    Height = 22
    IconY = 3
    Panels = <
      item
        Text = 'Read at run time'
        Width = 140
      end
      item
        Width = 100
      end
      item
        Alignment = taRightJustify
      end>
    Font.Color = 6568484
    Font.Height = -11
    Font.Name = 'Segoe UI'
    Align = alBottom
    Color = 14925203
    Hint = 'Read from a file|The clock and its seconds'
    ParentColor = False
    ParentFont = False
    PopupMenu = BarMenu
    ShowHint = True
  end
  object Progress: TVProgressBar
    Left = 146
    Top = 3
    Width = 88
    Height = 17
    Max = 60
  end
  object Clock: TTimer
    OnTimer = ClockTimer
  end
  object BarMenu: TPopupMenu
    object GripItem: TMenuItem
      Caption = 'Size &grip'
      Checked = True
      OnClick = GripItemClick
    end
    object PauseItem: TMenuItem
      Caption = '&Pause the clock'
      OnClick = PauseItemClick
    end
  end
end
