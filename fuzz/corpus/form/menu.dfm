object Form1: TForm1
  object BrixStatusBar1: TBrixStatusBar
    PopupMenu = BarMenu
  end
  object BarMenu: TPopupMenu
    Alignment = paCenter
    object Item1: TMenuItem
      Caption = '&Quit'
      ShortCut = 16465
      OnClick = Timer1Timer
    end
    object More: TMenuItem
      Caption = 'More'
      object N1: TMenuItem
        Caption = '-'
      end
      object Radio1: TMenuItem
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
    end
  end
end
