object Form1: TForm1
  Width = 300
  Caption = 'Small'#13#10'form'
  object BrixStatusBar1: TBrixStatusBar
    Height = 22
    IconY = 3
    SizeGrip = False
    Panels = <
      item
        Text = 'a'
        Width = 40
      end
      item
        Alignment = taCenter
      end>
    Font.Style = [fsBold]
    Align = alBottom
  end
  object VProgressBar1: TVProgressBar
    Max = 100
    Position = 25
  end
  object Timer1: TTimer
    Interval = 500
    OnTimer = Timer1Timer
  end
end
