#include "vexastation/modVexaLayout.h"

#include "common/modNumeric.h"

#include <algorithm>

namespace modVexaLayout {
namespace {

// A size below zero is what a control refuses; a position is always taken.
void SetSize(StationLayout& s, double& field, double value) {
  if (value < 0) {
    ++s.Refused;
    return;
  }
  field = value;
}

double Rounded(double x) { return modNumeric::RoundHalfEvenDouble(x); }

}  // namespace

double InnerWidth(const StationLayout& s, int page) {
  return std::max(0.0, s.Pages.at(page).Width - 2 * s.PageBorder);
}
double InnerHeight(const StationLayout& s, int page) {
  return std::max(0.0, s.Pages.at(page).Height - 2 * s.PageBorder);
}

void Layout(StationLayout& s) {
  s.Refused = 0;
  const double W = s.InnerWidth;
  const double H = s.InnerHeight;
  const double h = s.StatusBarHeight;

  // The state to come back to after a minimise.
  if (!s.Minimized) s.RememberedWindowState = s.WindowState;

  // The tab control leaves room for three status bars and the lamp row.
  SetSize(s, s.Tab.Width, W - s.Tab.Left);
  SetSize(s, s.Tab.Height, H - s.Tab.Top - 3 * h - 610);

  // Pages 0 to 3.
  for (int i = 0; i <= WarningPage; ++i) {
    Box& p = s.Pages.at(i);
    p.Left = 120;
    p.Top = 400;
    SetSize(s, p.Height, s.Tab.Height - 400 - 110);
    if (i != ReadBackPage) SetSize(s, p.Width, W - 200);
  }

  // The control page starts 400 twips down; the Show and Hide Control
  // buttons are as tall as the read-back page.
  Box& p1 = s.Pages.at(ReadBackPage);
  Box& p4 = s.Pages.at(ControlPage);
  p4.Top = 400;
  SetSize(s, s.ShowControl.Height, p1.Height);
  SetSize(s, s.HideControl.Height, p1.Height);

  // The "Status and Control" split.
  const double b = s.ShowControl.Width;
  const double whole = W - 110 - b - 40 - 40;
  if (!s.ControlViewShown) {
    SetSize(s, p1.Width, whole);
    s.ShowControl.Left = p1.Left + p1.Width + 40;
    p4.Visible = false;
  } else {
    SetSize(s, p1.Width, whole / 2);
    s.ShowControl.Left = p1.Left + p1.Width + 40;
    p4.Visible = s.SelectedTab == StatusAndControlTab;
    SetSize(s, p4.Width, p1.Width - 50);
    p4.Left = s.ShowControl.Left;
    SetSize(s, p4.Height, s.Tab.Height - p1.Top - 110);
    s.HideControl.Left = p4.Left + p4.Width + 40;
    SetSize(s, s.PutList.Height, InnerHeight(s, ControlPage) - s.PutList.Top - 80);
  }

  // Each scroll bar at the right edge inside its page, as tall as it.
  const int scrollPages[3] = {ReadBackPage, FaultPage, WarningPage};
  for (int i = 0; i < 3; ++i) {
    Box& bar = s.ScrollBars.at(i);
    bar.Left = InnerWidth(s, scrollPages[i]) - bar.Width;
    bar.Top = 0;
    SetSize(s, bar.Height, InnerHeight(s, scrollPages[i]));
  }

  // The two collection lists share one place.
  SetSize(s, s.CollectionList.Width, InnerWidth(s, CollectionPage) - s.CollectionList.Left - 100);
  SetSize(s, s.CollectionList.Height, InnerHeight(s, CollectionPage) - s.CollectionList.Top - 80);

  // Status bars; the unit status bar stays along the bottom edge.
  for (Box* bar : {&s.UnitStatus, &s.VexaStatus, &s.Status}) {
    bar->Left = 0;
    SetSize(s, bar->Width, W + 10);
    SetSize(s, bar->Height, h);
  }
  s.UnitStatus.Top = H - h;
  s.VexaStatus.Top = H - 2 * h;
  s.Status.Top = H - 3 * h;

  // Read-back value column.
  {
    const double P = InnerWidth(s, ReadBackPage);
    if (P < FixedColumnsFrom) {
      const double x = Rounded(P * ColumnFactor);
      const double w = std::max(Rounded(P - 350 - x), MinimumValueWidth);
      s.ReadBackLeft = x;
      SetSize(s, s.ReadBackWidth, w);
    } else {
      s.ReadBackLeft = 4920;
      s.ReadBackWidth = 3975;
    }
  }

  // Control panel columns.
  {
    const double P = InnerWidth(s, ControlPage) - s.ControlViewScrollBar;
    if (P < FixedColumnsFrom) {
      const double x = Rounded(P * ColumnFactor);
      const double w = std::max(Rounded(P - 1410 - x), MinimumValueWidth);
      s.ControlLabelLeft = x;
      s.ControlCombo.Left = x + s.ControlLabelWidth;
      SetSize(s, s.ControlCombo.Width, P - s.ControlCombo.Left - 200);
      s.ControlText.Left = s.ControlCombo.Left;
      SetSize(s, s.ControlText.Width, s.ControlUpDownVisible ? w : s.ControlCombo.Width);
      SetSize(s, s.PutList.Width, s.ControlLabelLeft - 250);
    } else {
      s.ControlLabelLeft = 4560;
      s.ControlText.Left = 4800;
      s.ControlText.Width = s.ControlUpDownVisible ? 3495 : 4455;
      s.ControlCombo.Left = s.ControlText.Left;
      s.ControlCombo.Width = 4455;
      s.PutList.Width = 4215;
    }
  }

  // Beside the values.
  s.ControlDownLeft = s.ControlText.Left + s.ControlText.Width + 105;
  s.ControlUpLeft = s.ControlDownLeft + s.ControlDownWidth + 105;
  s.Send.Left = s.ControlCombo.Left;
  SetSize(s, s.Send.Width, s.ControlCombo.Width);
  SetSize(s, s.Filter.Width, s.PutList.Left + s.PutList.Width - s.Filter.Left);
  s.FrameLeft = s.Send.Left;

  // Lamp row under the tab control.
  s.LampTop = s.Tab.Top + s.Tab.Height + 100;
  s.LampLabelTop = s.Tab.Top + s.Tab.Height + 160;

  // The filtered collection list ends where the full one ends.
  SetSize(s, s.FilterCollectionList.Width,
          s.CollectionList.Left + s.CollectionList.Width - s.FilterCollectionList.Left);
}

}  // namespace modVexaLayout
