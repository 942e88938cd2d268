// The VEXA work station's layout arithmetic: the column rule on both sides
// of 9345 twips, the control view's split, the rows under the tab control
// and a window too small for its content.
#include "vexastation/modVexaLayout.h"

#include <QTest>

namespace L = modVexaLayout;

namespace {
constexpr double kBorder = 15;  // a one-pixel page border
constexpr double kButton = 255;

// Sets only the inputs these tests vary; the rest keeps the struct's own defaults. The tiny-window
// test relies on one of them, a StatusBarHeight of 285.
L::StationLayout Station(double w, double h, bool shown, int tab = L::StatusAndControlTab) {
  L::StationLayout s;
  s.InnerWidth = w;
  s.InnerHeight = h;
  s.ControlViewShown = shown;
  s.SelectedTab = tab;
  s.PageBorder = kBorder;
  s.ShowControl.Width = kButton;
  return s;
}
// The inner width W that gives page 1 the inner width p.
double WidthForReadBackPage(double p, bool shown) {
  // Reverses the width split, so that a test can choose the page's inner width directly. The
  // border counts on both sides, and 110, the button and 80 come off W before any halving: p =
  // 9344 with the view hidden gives 9374 + 445 = 9819, and p = 4000 with it shown gives 2 * 4030 +
  // 445 = 8505.
  const double page = p + 2 * kBorder;
  return (shown ? 2 * page : page) + 110 + kButton + 80;
}
// The inner width W that gives page 4 the inner width p (control view on).
double WidthForControlPage(double p) { return 2 * (p + 2 * kBorder + 50) + 110 + kButton + 80; }
}  // namespace

// Each test fills a StationLayout, and Layout writes its results into the same object. A second
// call therefore starts from the first one's sizes, which the last two tests depend on.
class tst_modVexaLayout : public QObject {
  Q_OBJECT
 private slots:
  void readBackColumn_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    // Below 9345 the expected numbers fit a left edge of 0.526 * p, rounded, and a width of p -
    // left - 350: 4914.9 becomes 4915, and 9344 - 4915 - 350 = 4079. From 9345 on both are
    // constants, so 14000 gives the same pair as 9345.
    QTest::newRow("9344 scaled") << 9344.0 << false << 4915.0 << 4079.0;
    QTest::newRow("9345 fixed") << 9345.0 << false << 4920.0 << 3975.0;
    QTest::newRow("wide fixed") << 14000.0 << false << 4920.0 << 3975.0;
    QTest::newRow("half of a normal window") << 4000.0 << true << 2104.0 << 1546.0;
    QTest::newRow("narrow: width at least 300") << 1000.0 << false << 526.0 << 300.0;
  }
  void readBackColumn() {
    QFETCH(double, p);
    QFETCH(bool, shown);
    L::StationLayout s = Station(WidthForReadBackPage(p, shown), 10305, shown);
    L::Layout(s);
    // Checks the helper first: if the split in Layout changes, the test stops here instead of
    // reporting a misleading column.
    QCOMPARE(L::InnerWidth(s, L::ReadBackPage), p);
    QFETCH(double, left);
    QCOMPARE(s.ReadBackLeft, left);
    QFETCH(double, width);
    QCOMPARE(s.ReadBackWidth, width);
  }

  void controlColumns_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("upDown");
    QTest::addColumn<double>("labelLeft");
    QTest::addColumn<double>("textLeft");
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<double>("comboLeft");
    QTest::addColumn<double>("comboWidth");
    QTest::addColumn<double>("putListWidth");
    // The label stands at 0.526 * p, rounded, and the boxes 255 further right. The combo gets 9344
    // - 5170 - 200 = 3974 and the list 4915 - 250 = 4665. Visible up/down buttons take 955 from
    // the value box, leaving 3019.
    QTest::newRow("9344, up/down shown") << 9344.0 << true << 4915.0 << 5170.0 << 3019.0 << 5170.0 << 3974.0 << 4665.0;
    QTest::newRow("9344, up/down hidden") << 9344.0 << false << 4915.0 << 5170.0 << 3974.0 << 5170.0 << 3974.0 << 4665.0;
    // The fixed columns differ from those of the read-back page, 4560 against 4920, and the
    // buttons now take 960 from the value box: 4455 - 960 = 3495.
    QTest::newRow("9345, up/down shown") << 9345.0 << true << 4560.0 << 4800.0 << 3495.0 << 4800.0 << 4455.0 << 4215.0;
    QTest::newRow("9345, up/down hidden") << 9345.0 << false << 4560.0 << 4800.0 << 4455.0 << 4800.0 << 4455.0 << 4215.0;
    // P - 1410 - x = 12: the value boxes keep 300 beside their buttons.
    QTest::newRow("3000: values at least 300") << 3000.0 << true << 1578.0 << 1833.0 << 300.0 << 1833.0 << 967.0 << 1328.0;
  }
  void controlColumns() {
    QFETCH(double, p);
    QFETCH(bool, upDown);
    // Page 4 is laid out beside page 1 here, so the view must be shown: p = 9344 needs W = 2 *
    // (9344 + 30 + 50) + 445 = 19293.
    L::StationLayout s = Station(WidthForControlPage(p), 10305, true);
    s.ControlUpDownVisible = upDown;
    L::Layout(s);
    QCOMPARE(L::InnerWidth(s, L::ControlPage), p);
    QFETCH(double, labelLeft);
    QCOMPARE(s.ControlLabelLeft, labelLeft);
    QFETCH(double, textLeft);
    QCOMPARE(s.ControlText.Left, textLeft);
    QFETCH(double, textWidth);
    QCOMPARE(s.ControlText.Width, textWidth);
    QFETCH(double, comboLeft);
    QCOMPARE(s.ControlCombo.Left, comboLeft);
    QFETCH(double, comboWidth);
    QCOMPARE(s.ControlCombo.Width, comboWidth);
    QFETCH(double, putListWidth);
    QCOMPARE(s.PutList.Width, putListWidth);
    // Beside the values, the buttons, Send and the frames follow.
    QCOMPARE(s.ControlDownLeft, s.ControlText.Left + s.ControlText.Width + 105);
    QCOMPARE(s.ControlUpLeft, s.ControlDownLeft + 375 + 105);
    QCOMPARE(s.Send.Left, s.ControlCombo.Left);
    QCOMPARE(s.Send.Width, s.ControlCombo.Width);
    QCOMPARE(s.FrameLeft, s.Send.Left);
    QCOMPARE(s.Filter.Width, s.PutList.Left + s.PutList.Width - s.Filter.Left);
  }

  void controlView_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("tab");
    QTest::addColumn<double>("page1Width");
    QTest::addColumn<bool>("page4Visible");
    // 10000 - 445 = 9555 is page 1's outer width. Showing the view halves it to 4777.5, and the
    // half twip is kept, not rounded.
    QTest::newRow("hidden: page 1 takes the width") << false << 1 << 9555.0 << false;
    QTest::newRow("shown on Status and Control") << true << 1 << 4777.5 << true;
    // Page 1 stays halved although page 4 is hidden: the width follows ControlViewShown, while
    // page 4's visibility depends on the selected tab too.
    QTest::newRow("shown on another tab") << true << 0 << 4777.5 << false;
  }
  void controlView() {
    QFETCH(bool, shown);
    QFETCH(double, page1Width);
    QFETCH(int, tab);
    L::StationLayout s = Station(10000, 10305, shown, tab);
    L::Layout(s);
    const L::Box& p1 = s.Pages.at(L::ReadBackPage);
    const L::Box& p4 = s.Pages.at(L::ControlPage);
    QCOMPARE(p1.Width, page1Width);
    QFETCH(bool, page4Visible);
    QCOMPARE(p4.Visible, page4Visible);
    QCOMPARE(s.ShowControl.Left, p1.Left + p1.Width + 40);
    if (shown) {
      QCOMPARE(p4.Left, s.ShowControl.Left);
      QCOMPARE(p4.Width, p1.Width - 50);
      QCOMPARE(p4.Height, s.Tab.Height - p1.Top - 110);
      QCOMPARE(s.HideControl.Left, p4.Left + p4.Width + 40);
      QCOMPARE(s.PutList.Height, L::InnerHeight(s, L::ControlPage) - s.PutList.Top - 80);
    }
  }

  void rowsUnderTheTabs() {
    L::StationLayout s = Station(12000, 10000, true);
    s.StatusBarHeight = 285;
    L::Layout(s);
    QCOMPARE(s.Tab.Width, 12000.0);
    // 10000 - 420 - 855 - 610 = 8115. The 610 is the band for the lamps between the tab control's
    // bottom at 8535 and the first status bar at 9145.
    QCOMPARE(s.Tab.Height, 10000.0 - 420 - 3 * 285 - 610);
    for (int i = 0; i <= L::WarningPage; ++i) {
      QCOMPARE(s.Pages.at(i).Left, 120.0);
      QCOMPARE(s.Pages.at(i).Top, 400.0);
      QCOMPARE(s.Pages.at(i).Height, s.Tab.Height - 510);
    }
    QCOMPARE(s.Pages.at(L::CollectionPage).Width, 11800.0);
    QCOMPARE(s.LampTop, 420 + s.Tab.Height + 100);
    QCOMPARE(s.LampLabelTop, 420 + s.Tab.Height + 160);
    QCOMPARE(s.Status.Top, 10000.0 - 3 * 285);
    QCOMPARE(s.VexaStatus.Top, 10000.0 - 2 * 285);
    QCOMPARE(s.UnitStatus.Top, 10000.0 - 285);
    QCOMPARE(s.Status.Width, 12010.0);
    // The page's inner width is 11800 - 30 = 11770, so the list is 11550 wide and the filter box
    // 120 + 11550 - 1080 = 10590.
    QCOMPARE(s.CollectionList.Width, L::InnerWidth(s, L::CollectionPage) - 120 - 100);
    QCOMPARE(s.CollectionList.Height, L::InnerHeight(s, L::CollectionPage) - 1440 - 80);
    QCOMPARE(s.FilterCollectionList.Width, 120 + s.CollectionList.Width - 1080);
    // Scroll bars stand at the right edge inside their pages.
    QCOMPARE(s.ScrollBars.at(0).Left, L::InnerWidth(s, L::ReadBackPage) - 255);
    QCOMPARE(s.ScrollBars.at(1).Height, L::InnerHeight(s, L::FaultPage));
    QCOMPARE(s.Refused, 0);
  }

  // A window smaller than its content: each negative size is refused and
  // that control keeps what it had; everything else is still placed.
  void tinyWindowSkipsNegativeSizes() {
    L::StationLayout s = Station(12000, 10000, true);
    L::Layout(s);
    // Layout overwrites s in place, so a refused size can only be recognised against this copy.
    const L::StationLayout before = s;
    s.InnerWidth = 100;
    s.InnerHeight = 100;
    L::Layout(s);
    QVERIFY(s.Refused > 0);
    QCOMPARE(s.Tab.Height, before.Tab.Height);  // 100 - 420 - ... < 0
    QCOMPARE(s.Tab.Width, 100.0);
    // (100 - 445) / 2 = -172.5 is refused, so the old width stays.
    QCOMPARE(s.Pages.at(L::ReadBackPage).Width, before.Pages.at(L::ReadBackPage).Width);
    QCOMPARE(s.Status.Top, 100.0 - 3 * 285);  // positions may go negative
    for (const L::Box& p : s.Pages) {
      QVERIFY(p.Width >= 0);
      QVERIFY(p.Height >= 0);
    }
    QVERIFY(s.ReadBackWidth >= 300);
    QVERIFY(s.ControlText.Width >= 0);
    QVERIFY(s.PutList.Width >= 0);
  }

  void minimisedKeepsTheRememberedState() {
    L::StationLayout s = Station(12000, 10000, true);
    s.WindowState = 2;
    L::Layout(s);
    QCOMPARE(s.RememberedWindowState, 2);
    // State 1 with Minimized set leaves the remembered 2 alone. Once Minimized is cleared, the
    // next Layout records the current state again, here 0.
    s.WindowState = 1;
    s.Minimized = true;
    L::Layout(s);
    QCOMPARE(s.RememberedWindowState, 2);
    s.WindowState = 0;
    s.Minimized = false;
    L::Layout(s);
    QCOMPARE(s.RememberedWindowState, 0);
  }
};

QTEST_GUILESS_MAIN(tst_modVexaLayout)
#include "tst_modVexaLayout.moc"
