// The VEXA work station window's layout: the pages, controls and control
// frames placed by modVexaLayout's arithmetic, the row lists' scroll bars
// and scrolling (modVexaRowScroll), and the docking of stuck children
// (modVexaDocking) with the Window menu's stick commands.
#include "vexastation/frmVexaWorkStation.h"

#include "common/clsStationWindow.h"
#include "framectl/Panelry.h"
#include "terminal/clsPanelStatusBar.h"
#include "vexastation/modVexaPlace.h"
#include "vexastation/modVexaRowScroll.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

namespace {
namespace S = modVexaStationSettings;
namespace L = modVexaLayout;
namespace D = modVexaDocking;
using modVexaPlace::Place;
using modVexaPlace::Px;
using modVexaPlace::Twips;
}  // namespace

// ---------------------------------------------------------------- layout

// The two control frames: their buttons side by side where the frame is
// wide enough for both, else one above the other, the check box below them.
namespace {
// PlanControlFrames fills this from a width and a top, all in twips. The defaults are the
// side-by-side case, so stacking replaces just the heights and the button width.
// ControlViewScrolls and ArrangeControlFrames both use it, so the scrolling decision and the
// placed frames rest on the same numbers.
struct ControlFramePlan {
  bool Stacked = false;
  double ButtonWidth = 1335;
  double InterfaceHeight = 975, RfHeight = 735;
  // Where the frames start: below the put panel's lowest shown row.
  double Top = 0;
  // The bottom of the control view's content, a margin below the RF frame.
  double ContentBottom = 0;
};

constexpr double ControlFrameGap = 105;

ControlFramePlan PlanControlFrames(double frameWidth, double top) {
  ControlFramePlan p;
  p.Top = top;
  // The sum is 3015 twips: two full buttons, the gap between them and a margin at either side. A
  // frame of 3015 keeps the buttons side by side, one of 3014 stacks them.
  p.Stacked = frameWidth < 120 + 1335 + 105 + 1335 + 120;
  if (p.Stacked) {
    // Takes off 120 twips for either side, then holds the result between 300 and 1335: a frame of
    // 1400 gives 1160, one of 3000 gives 1335 and one of 400 gives 300.
    p.ButtonWidth = std::max(300.0, std::min(1335.0, frameWidth - 240));
    // The sums walk down the stacked column and come to 1335 and 1035 twips. ArrangeControlFrames
    // places the buttons and the check box by the same offsets, so a change here needs the same
    // change there.
    p.InterfaceHeight = 240 + 315 + 60 + 315 + 60 + 255 + 90;
    p.RfHeight = 240 + 315 + 60 + 315 + 105;
  }
  // With a top of 2880 the side-by-side content ends at 2880 + 975 + 105 + 735 + 120 = 4815, the
  // stacked content at 5475.
  p.ContentBottom = top + p.InterfaceHeight + ControlFrameGap + p.RfHeight + 120;
  return p;
}
}  // namespace

double frmVexaWorkStation::ControlFramesTop() const {
  // Below Send, or below the lowest value row the put panel shows.
  double bottom = 2400 + 375;
  // The bottom grows with r, so the last shown row wins: row 2 gives 2880 + 960 + 375 = 4215 and a
  // top of 4320. With no row shown the top is 2880. isHidden tests the widget's own flag, so rows
  // still count while the page around them is off screen.
  for (int r = 0; r < ControlRowCount; ++r)
    if (!m_panel->txtControl.at(r)->isHidden() || !m_panel->cboControl.at(r)->isHidden()) bottom = 2880 + 480 * r + 375;
  return bottom + ControlFrameGap;
}

// Reads the Send width and the page height out of m_layout, so L::Layout must have run on the
// present sizes first.
bool frmVexaWorkStation::ControlViewScrolls() const {
  return m_layout.ControlViewShown &&
         PlanControlFrames(m_layout.Send.Width, ControlFramesTop()).ContentBottom >
             L::InnerHeight(m_layout, L::ControlPage);
}

void frmVexaWorkStation::Form_Resize() {
  QWidget* client = m_window->centralWidget();
  if (!client) return;
  m_layout.InnerWidth = Twips(client->width());
  m_layout.InnerHeight = Twips(client->height());
  m_layout.WindowState = WindowStateValue();
  m_layout.Minimized = m_layout.WindowState == S::StateMinimized;
  // The menu holds this state: the control view counts as shown while its Hide entry is enabled.
  // That entry must therefore be switched before the layout is worked out.
  m_layout.ControlViewShown = m_c.mnuViewHideControl->isEnabled();
  m_layout.SelectedTab = m_c.tabDataTabs->currentIndex();
  m_layout.StatusBarHeight = 285;
  m_layout.PageBorder = Twips(m_c.picTab.at(0)->frameWidth());
  m_layout.ShowControl.Width = 255;
  m_layout.HideControl.Width = 255;
  m_layout.ControlLabelWidth = Twips(m_panel->lblControl.at(0)->width());
  m_layout.ControlUpDownVisible = !m_panel->cmdControlDown.at(0)->isHidden();
  m_layout.ControlDownWidth = Twips(m_panel->cmdControlDown.at(0)->width());
  // Cleared so that the first pass measures the columns at full width. A bar left from the last
  // resize would narrow them, and could keep itself in place by stacking the frames.
  m_layout.ControlViewScrollBar = 0;
  L::Layout(m_layout);
  // Content taller than the page scrolls; the columns then leave room for
  // the scroll bar.
  if (ControlViewScrolls()) {
    m_layout.ControlViewScrollBar = Twips(m_c.scrControlView->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // One more pass is enough. Narrower columns may stack the frames, but stacked frames are
    // taller, so the content still overflows.
    L::Layout(m_layout);
  }
  ApplyLayout();
  // The three lists have a step of their own, so trouble with one leaves the other bars and the
  // docking still to be done.
  Step([&] {
    QVector<QWidget*> r(m_c.txtReadBack.begin(), m_c.txtReadBack.end());
    UpdateScrollBar(r, m_c.vsbScrollReadBacks);
  });
  Step([&] {
    QVector<QWidget*> r(m_c.shpFault.begin(), m_c.shpFault.end());
    UpdateScrollBar(r, m_c.vsbScrollFaults);
  });
  Step([&] {
    QVector<QWidget*> r(m_c.shpWarning.begin(), m_c.shpWarning.end());
    UpdateScrollBar(r, m_c.vsbScrollWarnings);
  });
  // Comes last because docked children follow the station's outer frame, which a resize has just
  // changed.
  Moved();
}

void frmVexaWorkStation::ApplyLayout() {
  const L::StationLayout& s = m_layout;
  Place(m_c.tbrToolbar, 0, 0, s.InnerWidth, 420);
  Place(m_c.tabData, s.Tab);
  m_c.tabDataTabs->setGeometry(0, 0, Px(s.Tab.Width), Px(400));
  for (int i = 0; i < L::PageCount; ++i) Place(m_c.picTab.at(i), s.Pages.at(i));
  // Page 4's visibility follows the layout only; tabData_Click decides it
  // for the tabs.
  if (!s.ControlViewShown) m_c.picTab.at(L::ControlPage)->setVisible(false);
  else m_c.picTab.at(L::ControlPage)->setVisible(s.Pages.at(L::ControlPage).Visible);
  Place(m_c.cmdShowControl, s.ShowControl.Left, s.Pages.at(L::ReadBackPage).Top, s.ShowControl.Width, s.ShowControl.Height);
  Place(m_c.cmdHideControl, s.HideControl.Left, s.Pages.at(L::ReadBackPage).Top, s.HideControl.Width, s.HideControl.Height);
  Place(m_c.vsbScrollReadBacks, s.ScrollBars.at(0));
  Place(m_c.vsbScrollFaults, s.ScrollBars.at(1));
  Place(m_c.vsbScrollWarnings, s.ScrollBars.at(2));
  // Scroll bars stand inside the page's border.
  for (QScrollBar* b : {m_c.vsbScrollReadBacks, m_c.vsbScrollFaults, m_c.vsbScrollWarnings})
    b->move(b->x() + Px(s.PageBorder), b->y() + Px(s.PageBorder));
  Place(m_c.lstCollectionList, s.CollectionList);
  Place(m_c.lstCollectionListFiltered, s.CollectionList);
  Place(m_c.txtFilterCollectionList, s.FilterCollectionList.Left, s.FilterCollectionList.Top, s.FilterCollectionList.Width,
        315);
  Place(m_c.sbrUnitStatus, s.UnitStatus);
  Place(m_c.sbrVexaStatus, s.VexaStatus);
  Place(m_c.sbrStatus, s.Status);
  // Just the left edge and the width come from the layout. Scroll moves these boxes vertically, so
  // writing a top here would throw away the user's scroll position.
  for (QLineEdit* t : m_c.txtReadBack) t->setGeometry(Px(s.ReadBackLeft), t->y(), Px(s.ReadBackWidth), t->height());
  for (int i = 0; i < ControlRowCount; ++i) {
    QLabel* l = m_panel->lblControl.at(i);
    l->move(Px(s.ControlLabelLeft), l->y());
    QLineEdit* t = m_panel->txtControl.at(i);
    t->setGeometry(Px(s.ControlText.Left), t->y(), Px(s.ControlText.Width), t->height());
    QComboBox* c = m_panel->cboControl.at(i);
    c->setGeometry(Px(s.ControlCombo.Left), c->y(), Px(s.ControlCombo.Width), c->height());
    m_panel->cmdControlDown.at(i)->move(Px(s.ControlDownLeft), m_panel->cmdControlDown.at(i)->y());
    m_panel->cmdControlUp.at(i)->move(Px(s.ControlUpLeft), m_panel->cmdControlUp.at(i)->y());
  }
  Place(m_panel->lstPutList, s.PutList);
  Place(m_panel->cmdSend, s.Send);
  Place(m_panel->txtFilter, s.Filter.Left, s.Filter.Top, s.Filter.Width, 315);
  m_panel->fmeInterfaceEnable->move(Px(s.FrameLeft), m_panel->fmeInterfaceEnable->y());
  m_panel->fmeRfOnOff->move(Px(s.FrameLeft), m_panel->fmeRfOnOff->y());
  // The widths must be set before ArrangeControlFrames, which reads x and width back from the two
  // frames and adds their tops and heights.
  m_panel->fmeInterfaceEnable->resize(Px(s.Send.Width), m_panel->fmeInterfaceEnable->height());
  m_panel->fmeRfOnOff->resize(Px(s.Send.Width), m_panel->fmeRfOnOff->height());
  ArrangeControlFrames();
  for (QFrame* f : {m_c.shpStatusRfOn, m_c.shpStatusFault, m_c.shpStatusWarning, m_c.shpStatusInterfaceHasControl})
    f->move(f->x(), Px(s.LampTop));
  for (QLabel* l : {m_c.lblStatusRfOn, m_c.lblStatusFault, m_c.lblStatusWarning, m_c.lblStatusInterfaceHasControl})
    l->move(l->x(), Px(s.LampLabelTop));
  // BuildMenus makes the toolbar a child of the central widget, so sibling controls could
  // otherwise be drawn over it.
  m_c.tbrToolbar->raise();
}

void frmVexaWorkStation::ArrangeControlFrames() {
  const ControlFramePlan plan = PlanControlFrames(m_layout.Send.Width, ControlFramesTop());
  const double rfTop = plan.Top + plan.InterfaceHeight + ControlFrameGap;
  m_panel->fmeInterfaceEnable->setGeometry(m_panel->fmeInterfaceEnable->x(), Px(plan.Top),
                                           m_panel->fmeInterfaceEnable->width(), Px(plan.InterfaceHeight));
  m_panel->fmeRfOnOff->setGeometry(m_panel->fmeRfOnOff->x(), Px(rfTop), m_panel->fmeRfOnOff->width(),
                                   Px(plan.RfHeight));
  // Positions inside a frame: 1560 is 120 + 1335 + 105, just right of the first button. Stacked,
  // the second button stands at 120, 615 and the check box at 990.
  const double second = plan.Stacked ? 120 : 1560;
  const double secondTop = plan.Stacked ? 240 + 315 + 60 : 240;
  Place(m_panel->cmdControlInterfaceEnable, 120, 240, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlInterfaceDisable, second, secondTop, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlRfOn, 120, 240, plan.ButtonWidth, 315);
  Place(m_panel->cmdControlRfOff, second, secondTop, plan.ButtonWidth, 315);
  Place(m_panel->chkAutoInterfaceEnable, 120, plan.Stacked ? secondTop + 315 + 60 : 600,
        std::max(300.0, m_layout.Send.Width - 240), 255);

  // The view fills page 4 inside its border; its content is as wide as the
  // view leaves and as tall as the controls need.
  QFrame* page = m_c.picTab.at(L::ControlPage);
  m_c.scrControlView->setGeometry(page->contentsRect());
  // Taken from Form_Resize's result and not decided anew, so the bar's policy agrees with the
  // column widths already computed.
  const bool scrolls = m_layout.ControlViewScrollBar > 0;
  m_c.scrControlView->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls ? m_c.scrControlView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const QSize view = page->contentsRect().size();
  // The content is at least as tall as the view. The width stops at one pixel, since a page
  // narrower than the bar would give zero or less.
  m_c.picControlView->resize(std::max(1, view.width() - bar), std::max(view.height(), Px(plan.ContentBottom)));
}

void frmVexaWorkStation::UpdateScrollBar(const QVector<QWidget*>& rows, QScrollBar* vsb) {
  if (!vsb || rows.isEmpty()) return;
  QVector<modVexaRowScroll::Row> places;
  // Tests the row's own hidden flag, because a list's page may be behind another tab and its rows
  // must still count.
  for (QWidget* r : rows) places.append({Twips(r->y()), Twips(r->height()), !r->isHidden()});
  const modVexaRowScroll::Range range =
      modVexaRowScroll::UpdateScrollBar(places, L::InnerHeight(m_layout, L::CollectionPage), vsb->value());
  if (!range.Enabled) {
    vsb->setEnabled(false);
    return;
  }
  // Kept from before the range changes. The bar clamps it when it is set again: a value of 7 under
  // a new maximum of 4 becomes 4.
  const int value = vsb->value();
  const QSignalBlocker block(vsb);  // the range, not the rows, changes here
  vsb->setMinimum(0);
  vsb->setMaximum(range.Maximum);
  vsb->setValue(value);
  vsb->setEnabled(false);
  vsb->setEnabled(true);
}

// ---------------------------------------------------------------- docking

D::Input frmVexaWorkStation::DockingInput() const {
  // frameGeometry includes the title bar and borders. For a top-level window move() also sets the
  // frame's corner, so places read here and places written in Moved are in the same terms.
  auto rect = [](QWidget* w) {
    const QRect g = w->frameGeometry();
    return D::Rect{Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height())};
  };
  D::Input in;
  in.Station = rect(m_window.get());
  in.StationVisible = m_window->isVisible();
  const S::Screen v = VirtualScreen();
  in.Screen = D::Rect{v.Left, v.Top, v.Width, v.Height};
  in.GapFlag = DockGapAlways;
  for (int i = 0; i < ChildCount; ++i) {
    D::Child& c = in.Children.at(i);
    c.StickLeft = m_c.mnuWindowStickLeft.at(i)->isChecked();
    c.StickRight = m_c.mnuWindowStickRight.at(i)->isChecked();
    IVexaChildWindow* child = Child(i);
    // A child without a window keeps the default place and visibility, though its two ticks are
    // still passed on.
    if (QWidget* w = child ? child->Window() : nullptr) {
      c.Place = rect(w);
      c.Visible = w->isVisible();
    }
  }
  return in;
}

void frmVexaWorkStation::Moved() {
  if (!m_window->isVisible()) return;
  const D::Result r = D::Moved(DockingInput());
  for (int i = 0; i < ChildCount; ++i) {
    // No place in the result means that this child stays where it is.
    if (!r.at(i)) continue;
    IVexaChildWindow* c = Child(i);
    if (QWidget* w = c ? c->Window() : nullptr) Step([&] { w->move(Px(r.at(i)->Left), Px(r.at(i)->Top)); });
  }
}

bool frmVexaWorkStation::StickyWindow(int i) const { return D::StickyWindow(DockingInput(), i); }

// Choosing a ticked side frees the child. Choosing the other side clears the opposite tick before
// setting its own, so a click does not leave both sides ticked. An index outside the children is
// ignored.
void frmVexaWorkStation::mnuWindowStickLeft_Click(int i) {
  if (i < 0 || i >= ChildCount) return;
  Step([&] {
    QAction* a = m_c.mnuWindowStickLeft.at(i);
    if (a->isChecked()) {
      a->setChecked(false);
    } else {
      m_c.mnuWindowStickRight.at(i)->setChecked(false);
      a->setChecked(true);
    }
  });
  // Stands outside the step, so docking is worked out again even when a tick could not be changed.
  Moved();
}

void frmVexaWorkStation::mnuWindowStickRight_Click(int i) {
  if (i < 0 || i >= ChildCount) return;
  Step([&] {
    QAction* a = m_c.mnuWindowStickRight.at(i);
    if (a->isChecked()) {
      a->setChecked(false);
    } else {
      m_c.mnuWindowStickLeft.at(i)->setChecked(false);
      a->setChecked(true);
    }
  });
  Moved();
}

// ---------------------------------------------------------------- scrolling rows

namespace {
// The rows of a list through the scroll arithmetic and back.
template <typename A, typename B>
void Scroll(QScrollBar* bar, QVector<A*>& first, double a0, double pa, QVector<B*>& second, double b0, double pb) {
  auto take = [](const auto& widgets) {
    QVector<modVexaRowScroll::Row> rows;
    for (QWidget* w : widgets)
      rows.append({double(modNumeric::PixelsToTwips(w->y())), double(modNumeric::PixelsToTwips(w->height())),
                   !w->isHidden()});
    return rows;
  };
  // The arithmetic runs on copies of both lists, and widgets are touched only in put. A failure in
  // ScrollRows therefore leaves the rows where they were.
  QVector<modVexaRowScroll::Row> a = take(first), b = take(second);
  modVexaRowScroll::ScrollRows(bar->value(), a, a0, pa, b, b0, pb);
  auto put = [](auto& widgets, const QVector<modVexaRowScroll::Row>& rows) {
    for (int k = 0; k < rows.size() && k < widgets.size(); ++k) {
      QWidget* w = widgets.at(k);
      w->move(w->x(), Px(rows.at(k).Top));
      w->setVisible(rows.at(k).Visible);
    }
  };
  put(first, a);
  put(second, b);
}
}  // namespace

void frmVexaWorkStation::vsbScrollReadBacks_Change() {
  Step([&] { Scroll(m_c.vsbScrollReadBacks, m_c.lblReadBack, 150, 420, m_c.txtReadBack, 120, 420); });
}
void frmVexaWorkStation::vsbScrollFaults_Change() {
  Step([&] { Scroll(m_c.vsbScrollFaults, m_c.lblFault, 180, 480, m_c.shpFault, 120, 480); });
}
void frmVexaWorkStation::vsbScrollWarnings_Change() {
  Step([&] { Scroll(m_c.vsbScrollWarnings, m_c.lblWarning, 180, 480, m_c.shpWarning, 120, 480); });
}

// Change and Scroll (the thumb dragged) do the same.
void frmVexaWorkStation::ConnectRowScrollBars() {
  for (auto [bar, handler] : {std::pair{m_c.vsbScrollReadBacks, &frmVexaWorkStation::vsbScrollReadBacks_Change},
                              std::pair{m_c.vsbScrollFaults, &frmVexaWorkStation::vsbScrollFaults_Change},
                              std::pair{m_c.vsbScrollWarnings, &frmVexaWorkStation::vsbScrollWarnings_Change}}) {
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // Both signals carry an int that the handlers do not take; Scroll reads the bar's own value
    // instead.
    connect(bar, &QScrollBar::valueChanged, this, handler);
    connect(bar, &QScrollBar::sliderMoved, this, handler);
  }
}
