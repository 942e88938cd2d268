// The pulse-edge plot window: settings, layout, the options panel, the
// shared scatter-time axis and its dialog, the command table and the data
// file written through the window, and a screenshot.
#include "charts/clsXYPlotModel.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmXAxisRange.h"
#include "charts/widgets/modXYAxisLabels.h"
#include "common/clsErrorLog.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"
#include "tests/protocols/ExportChecks.h"
#include "tests/support/PtyPair.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using E = ChildWindowEvent;
using M = frmDualPortSettings;

namespace {
const QString Section = QStringLiteral("TestPulseEdgePlot");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QList<QByteArray> DataLines(const QByteArray& file) {
  QByteArray data = file.mid(file.indexOf("<DATA>\r\n") + 8);
  if (data.endsWith("\r\n")) data.chop(2);
  QList<QByteArray> lines = data.split('\n');
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}
int Px(int twips) { return modNumeric::TwipsToPixels(twips); }

// A loaded window on a clean section with five pulse-edge items, the
// second one boolean.
struct Win {
  explicit Win(bool list = true) {
    w.setWinRegistrySection(Section);
    w.Load();
    w.setErrorLogObj(log);
    if (list) w.LoadList({"Fwd Power", "RF On", "Refl Power", "Temp", "Volts", ""}, {false, true, false, false, false, false});
  }
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  frmPulseEdgePlot w;
};

void Store(const QString& key, const QString& value) { modSettings::SaveSetting(Section, key, value); }
QString Stored(const QString& key) { return modSettings::GetSetting(Section, key, "<none>"); }
}  // namespace

class tst_frmPulseEdgePlot : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void init() { modSettings::DeleteSetting(Section); }

  void creation() {
    frmPulseEdgePlot w;
    QCOMPARE(w.WinRegistrySection(), QStringLiteral("PulseEdgePlot"));
    QCOMPARE(w.objectName(), QStringLiteral("frmPulseEdgePlot"));
    QVERIFY(w.Model().Config().boolSharedX);
    for (int n = 0; n < 5; ++n) {
      QVERIFY(!w.cboXs[n]);
      QVERIFY(w.cboYs[n]);
      QVERIFY(!w.XAxisRangeDialog(n));
    }
  }

  void firstRunDefaults() {
    Win f(false);
    frmPulseEdgePlot& w = f.w;
    QCOMPARE(w.OuterSize() * 15, QSize(15270, 10935));
    QVERIFY(w.OptionsShown());
    QVERIFY(w.fmeOptions->isVisibleTo(&w));
    QVERIFY(!w.Commands().isEnabled("mnuViewShowOptions"));
    QVERIFY(!w.Commands().isButtonEnabled("optionsshow"));
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("5"));
    QCOMPARE(w.BackgroundColorIndex(), 0);
    QVERIFY(w.optBackgroundColor[0]->isChecked());
    QCOMPARE(w.Graph()->BackColour(), 0x000000u);
    const uint32_t colours[] = {255u, 16776960u, 65535u, 65280u, 16711935u};
    for (int n = 0; n < 5; ++n) {
      QCOMPARE(w.SeriesColor(n), colours[n]);
      const XYSeries& s = w.Model().Series(n);
      QVERIFY(s.AutoFit);
      QVERIFY(!s.DrawLines);
      QCOMPARE(s.Y.sngOrigin, 0.0f);
      QCOMPARE(s.Y.sngEnd, 1.0f);
      QCOMPARE(w.YAxisRangeDialog(n)->Origin(), 0.0f);
      QCOMPARE(w.YAxisRangeDialog(n)->EndPoint(), 1.0f);
      QCOMPARE(w.ImageKey(w.imgAutoFit[n]), QStringLiteral("GreenUp"));
      QCOMPARE(w.ImageKey(w.imgDrawLines[n]), QStringLiteral("RedUp"));
      QVERIFY(!w.chkActive[n]->isEnabled());
      QVERIFY(!w.cboYs[n]->isEnabled());
    }
    QCOMPARE(w.Model().XAxisOf(0).sngOrigin, 0.0f);
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, 0.001f);
    QCOMPARE(w.frmXAxisTimeRange()->Origin(), 0.0f);
    QCOMPARE(w.frmXAxisTimeRange()->EndPoint(), 0.001f);
    QVERIFY(w.frmXAxisTimeRange()->AllowNegativeTime());
    QVERIFY(!w.chkUseMax->isChecked());
    QCOMPARE(w.chkUseMax->text(), QStringLiteral("Use the same maximum Y-Axis range for all axes on auto-fit all"));
    QCOMPARE(w.chkUseMax->toolTip(), QStringLiteral("All Y-Axes Ranges are the Same"));
    QCOMPARE(w.lblTime->text(), QStringLiteral("Scatter Time (Sec)"));
    QVERIFY(w.lblTime->font().bold());
    QVERIFY(!w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QCOMPARE(w.GraphTwips().top(), 5000);
    QCOMPARE(w.GraphTwips().left(), 1000);
    QCOMPARE(w.lblXCoordinate()->text(), QString());
    // The shared axis' five labels run from 0 at the left to 0.001 s.
    QCOMPARE(w.lblX1[0]->text(), QStringLiteral("0"));
    QCOMPARE(w.lblX1[4]->text(), QStringLiteral("1.000e-3"));
    QCOMPARE(w.lblX1[2]->toolTip(), QStringLiteral("Scatter Time"));
    QVERIFY(w.lblX1[0]->geometry().left() < w.lblX1[4]->geometry().left());
  }

  void settingsRoundTrip() {
    {
      Win f(false);
      f.w.resize(900, 700);
      f.w.setShowOptions(false);
      f.w.cboPointSize->setCurrentIndex(0);
      f.w.chkUseMax->setChecked(true);
      f.w.optBackgroundColor[1]->setChecked(true);
      f.w.SetSeriesColor(4, 0x00A0B0C0);
      f.w.Model().XAxisOf(0).sngOrigin = -0.0005f;
      f.w.Model().XAxisOf(0).sngEnd = 0.0025f;
      f.w.Model().Series(3).Y.sngEnd = 1250.75f;
      f.w.Model().Series(1).DrawLines = true;
      f.w.Model().Series(2).AutoFit = false;
      f.w.frmXAxisTimeRange()->Range(-0.002f, 0.004f);
      f.w.YAxisRangeDialog(0)->Range(10.0f, 20.0f);
      f.w.Unload();
    }
    QCOMPARE(Stored("OptionsVisible"), QStringLiteral("False"));
    QCOMPARE(Stored("PointSize"), QStringLiteral("1"));
    QCOMPARE(Stored("UseMaxAxis"), QStringLiteral("1"));
    QCOMPARE(Stored("BackgroundColor"), QStringLiteral("1"));
    QCOMPARE(Stored("XOrigin"), QStringLiteral("-0.0005"));
    QCOMPARE(Stored("XEnd"), QStringLiteral("0.0025"));
    QCOMPARE(Stored("UserXOrigin"), QStringLiteral("-0.002"));
    QCOMPARE(Stored("UserXEnd"), QStringLiteral("0.004"));
    QCOMPARE(Stored("XOrigin0"), QStringLiteral("<none>"));
    QCOMPARE(Stored("YEnd3"), QStringLiteral("1250.75"));
    QCOMPARE(Stored("UserYOrigin0"), QStringLiteral("10"));
    QCOMPARE(Stored("Color4"), QString::number(0x00A0B0C0));
    QCOMPARE(Stored("DrawLines1"), QStringLiteral("True"));
    QCOMPARE(Stored("AutoFit2"), QStringLiteral("False"));
    QCOMPARE(Stored("FormWidth"), QStringLiteral("13500"));
    QCOMPARE(Stored("FormHeight"), QStringLiteral("10500"));
    Win g(false);
    frmPulseEdgePlot& w = g.w;
    QCOMPARE(w.OuterSize(), QSize(900, 700));
    QVERIFY(!w.OptionsShown());
    QCOMPARE(w.GraphTwips().top(), 890);
    QCOMPARE(w.Model().PointSize(), 1);
    QVERIFY(w.chkUseMax->isChecked());
    QCOMPARE(w.BackgroundColorIndex(), 1);
    QCOMPARE(w.Graph()->BackColour(), 0xFFFFFFu);
    QCOMPARE(w.ImageKey(w.imgAutoFit[2]), QStringLiteral("RedUpWhiteBackground"));
    QCOMPARE(w.ImageKey(w.imgDrawLines[1]), QStringLiteral("GreenUpWhiteBackground"));
    QCOMPARE(w.SeriesColor(4), 0x00A0B0C0u);
    QCOMPARE(w.Model().XAxisOf(3).sngOrigin, -0.0005f);
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, 0.0025f);
    QCOMPARE(w.Model().Series(3).Y.sngEnd, 1250.75f);
    QCOMPARE(w.frmXAxisTimeRange()->Origin(), -0.002f);
    QCOMPARE(w.frmXAxisTimeRange()->EndPoint(), 0.004f);
    QCOMPARE(w.YAxisRangeDialog(0)->EndPoint(), 20.0f);
    // On white the shared axis' texts are black, the series' keep their colour.
    QCOMPARE(w.lblXCoordinate()->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w.lblX1[1]->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w.lblTime->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w.lblYCoordinate[4]->palette().color(QPalette::WindowText), QColor(0xC0, 0xB0, 0xA0));
  }

  // A size, point size or background index outside its own range gives
  // the key's default (texts that no key reads are fed to every key in
  // tst_StoredSettings); a background index of neither 0 nor 1 gives black
  // and 0 goes back.
  void corruptValuesFallBack_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("FormHeight 1e12") << "FormHeight" << "1e12";
    QTest::newRow("FormHeight -3000") << "FormHeight" << "-3000";
    QTest::newRow("FormHeight 15") << "FormHeight" << "15";
    QTest::newRow("PointSize 7") << "PointSize" << "7";
    QTest::newRow("BackgroundColor 2") << "BackgroundColor" << "2";
  }
  void corruptValuesFallBack() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    Store(key, value);
    Win f(false);
    frmPulseEdgePlot& w = f.w;
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, 0.001f);
    QCOMPARE(w.frmXAxisTimeRange()->EndPoint(), 0.001f);
    QCOMPARE(w.Model().Series(0).Y.sngOrigin, 0.0f);
    QCOMPARE(w.YAxisRangeDialog(1)->EndPoint(), 1.0f);
    QVERIFY(w.Model().Series(3).AutoFit);
    QCOMPARE(w.OuterSize().height() * 15, 10935);
    QVERIFY(w.OptionsShown());
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("5"));
    QVERIFY(!w.chkUseMax->isChecked());
    QCOMPARE(w.BackgroundColorIndex(), 0);
    QVERIFY(w.optBackgroundColor[0]->isChecked());
    QCOMPARE(w.Graph()->BackColour(), 0x000000u);
    QCOMPARE(w.SeriesColor(4), 16711935u);
    w.Unload();
    QCOMPARE(Stored("BackgroundColor"), QStringLiteral("0"));
  }

  // A normal window writes a size only above 4000 twips, each dimension on
  // its own; a maximised or minimised one writes none.
  void unloadSizes_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::newRow("low") << 0 << QSize(1000, 4000 / 15) << "9000" << "15000";
    QTest::newRow("narrow") << 0 << QSize(4000 / 15, 800) << "12000" << "8010";
    QTest::newRow("both small") << 0 << QSize(200, 200) << "9000" << "8010";
    QTest::newRow("maximised") << 2 << QSize(1000, 4000 / 15) << "9000" << "8010";
    QTest::newRow("minimised") << 1 << QSize(1000, 800) << "9000" << "8010";
  }
  void unloadSizes() {
    QFETCH(int, state);
    QFETCH(QSize, pixels);
    QFETCH(QString, height);
    QFETCH(QString, width);
    Store("FormHeight", "9000");
    Store("FormWidth", "8010");
    {
      Win f(false);
      QCOMPARE(f.w.OuterSize() * 15, QSize(8010, 9000));  // applied as stored
      f.w.resize(pixels);
      if (state == 2) {
        f.w.showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return f.w.isMaximized(); }));
      } else if (state == 1) {
        f.w.show();
        f.w.setWindowState(Qt::WindowMinimized);
        QVERIFY(f.w.windowState() & Qt::WindowMinimized);
      }
      if (state == 0) QCOMPARE(f.w.OuterSize(), pixels);
      f.w.Unload();
    }
    QCOMPARE(Stored("FormHeight"), height);
    QCOMPARE(Stored("FormWidth"), width);
  }

  // h = client height - 720 - graph top, kept at 500 or less; the caption
  // centred 240 below the graph; the readouts 250 above the client's bottom.
  void layout() {
    Win f(false);
    frmPulseEdgePlot& w = f.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int menu = w.height() - w.picClient->height();
    auto client = [&](int width, int height) {
      w.resize(width, height + menu);
      return QTest::qWaitFor([&] { return w.picClient->size() == QSize(width, height); });
    };
    QVERIFY(client(1000, 600));
    QRect g = w.GraphTwips();
    QCOMPARE(g, QRect(1000, 5000, 15000 - 1120, 9000 - 720 - 5000));
    QCOMPARE(w.XGridSpacing(), g.width() / 4.0 - 2);
    QCOMPARE(w.YGridSpacing(), g.height() / 4.0 - 2);
    const QRect cap = w.lblTime->geometry();
    QVERIFY(std::abs(cap.center().x() - Px(1000 + g.width() / 2)) <= 1);
    QCOMPARE(cap.top(), Px(5000 + g.height() + 240));
    QCOMPARE(w.lblXCoordinate()->geometry().topLeft(), QPoint(Px(120), Px(9000 - 250)));
    const int lefts[] = {1920, 3720, 5520, 7320, 9120};
    for (int n = 0; n < 5; ++n)
      QCOMPARE(w.lblYCoordinate[n]->geometry().topLeft(), QPoint(Px(lefts[n]), Px(9000 - 250)));
    // The X labels stand 40 below the graph, the first at its left edge.
    QCOMPARE(w.lblX1[0]->geometry().topLeft(), QPoint(Px(1000), Px(5000 + g.height() + 40)));
    QVERIFY(client(1000, 414));  // 6210 twips: 490 high, kept
    QCOMPARE(w.GraphTwips().height(), g.height());
    QVERIFY(client(1000, 415));  // 6225 twips: 505
    QCOMPARE(w.GraphTwips().height(), 505);
    QVERIFY(client(108, 600));  // 1620 twips wide: kept
    QCOMPARE(w.GraphTwips().width(), g.width());
    QCOMPARE(w.GraphTwips().height(), g.height());
    QVERIFY(client(109, 600));
    QCOMPARE(w.GraphTwips().width(), 515);
    w.setShowOptions(false);
    QVERIFY(!w.fmeOptions->isVisible());
    QCOMPARE(w.GraphTwips().top(), 890);
    QCOMPARE(w.GraphTwips().height(), 9000 - 720 - 890);
  }

  // The widened "XY-Axes" frame holds every row's draw-lines switch, and
  // nothing of the panel lies over another; a click where a switch stands
  // toggles that series' lines.
  void drawLinesSwitchesCanBeReached() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.fmeAxesSettings->geometry().width(), Px(6975));
    for (QWidget* right : w.fmeOptions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (right != w.fmeAxesSettings)
        QVERIFY2(!right->geometry().intersects(w.fmeAxesSettings->geometry()), qPrintable(right->objectName()));
    QVERIFY(w.fmeOptions->geometry().contains(w.fmeBackgroundColor->geometry().translated(w.fmeOptions->pos())));
    for (int n = 0; n < 5; ++n) {
      QLabel* img = w.imgDrawLines[n];
      QVERIFY(w.fmeAxesSettings->rect().contains(img->geometry()));
      const QPoint centre = img->mapTo(&w, img->rect().center());
      QCOMPARE(w.childAt(centre), static_cast<QWidget*>(img));
      QTest::mouseClick(img, Qt::LeftButton, {}, img->rect().center());
      QVERIFY(w.Model().Series(n).DrawLines);
      QCOMPARE(w.ImageKey(img), QStringLiteral("GreenUp"));
      // Pressed it shows its pressed picture; a release outside the switch
      // changes nothing.
      QTest::mousePress(img, Qt::LeftButton, {}, img->rect().center());
      QCOMPARE(w.ImageKey(img), QStringLiteral("GreenDown"));
      QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(img->width() + 3, 2));
      QVERIFY(w.Model().Series(n).DrawLines);
      QCOMPARE(w.ImageKey(img), QStringLiteral("GreenUp"));
    }
  }

  // Every item choice, ticked or not, clears the series, takes the item
  // and raises AxisChanged.
  void itemChoice_data() {
    QTest::addColumn<bool>("ticked");
    QTest::newRow("unticked") << false;
    QTest::newRow("ticked") << true;
  }
  void itemChoice() {
    QFETCH(bool, ticked);
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.chkActive[2]->setChecked(ticked);
    for (int i = 0; i < 4; ++i) w.AppendPoint(2, 0.0001f * float(i), float(i));
    QSignalSpy axis(&w, &frmScatterPlot::AxisChanged);
    QSignalSpy save(&w, &frmScatterPlot::SaveGraphAsEnabledChange);
    // The owner restores its list by the chooser's text.
    w.cboYs[2]->setCurrentText("RF On");
    QCOMPARE(axis.size(), 1);
    QCOMPARE(save.size(), 1);
    QVERIFY(w.Model().Series(2).ring.IsEmpty());
    QCOMPARE(w.Model().Series(2).YItem, 1);
    QVERIFY(w.Model().Series(2).Y.boolIsBoolean);
    QVERIFY(w.YListIndex(2, 1));
    QVERIFY(w.XListIndex(2, 0));
    QVERIFY(!w.XListIndex(2, 1));
    QCOMPARE(w.cboYs[2]->toolTip(), QStringLiteral("RF On"));
    QCOMPARE(w.Commands().isEnabled("mnuFileSaveGraphAs"), ticked);
    // A boolean series shows True and False and opens no dialog.
    if (ticked) {
      QCOMPARE(w.lblYAxis[2][0]->text(), QStringLiteral("True"));
      QCOMPARE(w.lblYAxis[2][4]->text(), QStringLiteral("False"));
      QVERIFY(!w.lblYAxis[2][2]->isVisibleTo(&w));
      QCOMPARE(w.lblYAxis[2][2]->toolTip(), QStringLiteral("RF On"));
      QCOMPARE(w.Model().Series(2).Y.sngOrigin, 0.06f);
    }
  }

  // Unticking the last ticked box clears the graph, disables Save and stops
  // the replot; unticking one of several replots and leaves Save alone.
  // The readouts: "X: " follows the mouse with no series ticked; the Y
  // readouts of unticked and boolean series keep their text.
  void readouts() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clsPlotCanvas* g = w.Graph();
    // What the readouts show with the mouse on pixel px.
    auto at = [g](QPoint px) { return g->PixelToUnit(QPointF(px)); };
    QTest::mouseMove(g, QPoint(0, g->height() / 2));
    QTRY_COMPARE(w.lblXCoordinate()->text(), QStringLiteral("X: 0"));
    QCOMPARE(w.lblYCoordinate[0]->text(), QString());
    w.chkActive[0]->setChecked(true);
    w.chkActive[1]->setChecked(true);  // boolean
    w.Model().Series(0).Y.sngEnd = 20000.0f;
    const QPoint p = g->UnitToPixel(QPointF(0.5, 0.61725)).toPoint();
    QTest::mouseMove(g, p);
    const QString y1 = modXYAxisLabels::Readout("Y1: ", 0.0f, 20000.0f, at(p).y());
    QTRY_COMPARE(w.lblYCoordinate[0]->text(), y1);
    QVERIFY(y1.startsWith("Y1: 12."));
    QCOMPARE(w.lblXCoordinate()->text(), modXYAxisLabels::Readout("X: ", 0.0f, 0.001f, at(p).x()));
    QCOMPARE(w.lblYCoordinate[1]->text(), QString());
    w.chkActive[0]->setChecked(false);
    const QPoint q(g->width() - 10, 3);
    QTest::mouseMove(g, q);
    QTRY_COMPARE(w.lblXCoordinate()->text(), modXYAxisLabels::Readout("X: ", 0.0f, 0.001f, at(q).x()));
    QCOMPARE(w.lblYCoordinate[0]->text(), y1);
    // Off the graph, on the window's own surface, all six empty.
    QTest::mouseMove(w.picClient, QPoint(w.picClient->width() - 4, w.picClient->height() - 4));
    QTRY_COMPARE(w.lblXCoordinate()->text(), QString());
    QCOMPARE(w.lblYCoordinate[0]->text(), QString());
  }

  // A left drag across the graph zooms the shared time axis and every
  // ticked numeric series' Y; a ticked boolean series keeps its auto-fit.
  void zoomByDragging() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.resize(1000, 700);
    w.chkActive[0]->setChecked(true);
    w.chkActive[1]->setChecked(true);  // boolean
    w.Model().Series(0).Y.sngEnd = 10.0f;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clsPlotCanvas* g = w.Graph();
    const QPoint from = g->UnitToPixel(QPointF(0.75, 0.2)).toPoint();
    const QPoint to = g->UnitToPixel(QPointF(0.25, 0.6)).toPoint();
    QTest::mousePress(g, Qt::LeftButton, {}, from);
    QTest::mouseMove(g, to);
    QTest::mouseRelease(g, Qt::LeftButton, {}, to);
    const QPointF a = g->PixelToUnit(QPointF(from)), b = g->PixelToUnit(QPointF(to));
    QCOMPARE(w.Model().XAxisOf(0).sngOrigin, float(b.x()) * 0.001f);
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, float(a.x()) * 0.001f);
    QVERIFY(std::abs(w.Model().XAxisOf(0).sngOrigin - 0.00025f) < 0.000005f);
    QVERIFY(std::abs(w.Model().Series(0).Y.sngEnd - 6.0f) < 0.1f);
    QVERIFY(!w.Model().Series(0).AutoFit);
    QVERIFY(w.Model().Series(1).AutoFit);
    QCOMPARE(w.ImageKey(w.imgAutoFit[0]), QStringLiteral("RedUp"));
  }

  // A right release on the window's own surface opens the graph's popup
  // once the double-click time has passed.
  void rightReleaseOnTheBareSurfaceOpensThePopup() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QMenu* popup = w.Commands().Menu("mnuPopup");
    const QPoint bare(w.picClient->width() - 4, w.picClient->height() - 4);
    QCOMPARE(w.picClient->childAt(bare), nullptr);
    QTest::mouseRelease(w.picClient, Qt::RightButton, {}, bare);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->actions().first()->text(), QStringLiteral("Auto-Fit &X-Axis, User Range Y-Axis"));
    popup->hide();
  }

  // The time dialog: its caption, a negative origin accepted, every ticked
  // series' auto-fit off, the unticked ones' kept.
  void timeAxisDialog() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.chkActive[1]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    frmXAxisRange* d = w.frmXAxisTimeRange();
    QString caption;
    QTimer::singleShot(0, d, [&] {
      caption = d->windowTitle();
      d->txtOrigin->setText("-0.0005");
      d->txtEndPoint->setText("0.0005");
      d->cmdOK_Click();
    });
    QTest::mouseDClick(w.lblX1[2], Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Set X-Axis Range (Scatter Time) - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(w.Model().XAxisOf(0).sngOrigin, -0.0005f);
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, 0.0005f);
    QVERIFY(!w.Model().Series(0).AutoFit);
    QVERIFY(!w.Model().Series(1).AutoFit);  // boolean too
    QVERIFY(w.Model().Series(2).AutoFit);
    QCOMPARE(w.ImageKey(w.imgAutoFit[0]), QStringLiteral("RedUp"));
    QCOMPARE(w.lblX1[0]->text(), QStringLiteral("-500.000e-6"));
  }

  void yAxisDialogCaption() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.chkActive[2]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    frmAxisRange* d = w.YAxisRangeDialog(2);
    QString caption;
    QTimer::singleShot(0, d, [&] {
      caption = d->windowTitle();
      d->cmdCancel_Click();
    });
    QTest::mouseDClick(w.lblYAxis[2][1], Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Set Y3-Axis Range (Refl Power) - Tessaline - Norvane Devices, Inc."));
  }

  // ---- Commands ----

  // F2 (and its popup twin) fits the shared X to its auto range and puts
  // each ticked series' Y on its dialog's range, auto-fit off.
  void autoFitXUserRangeY_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("F2") << "";
    QTest::newRow("popup") << "mnuPopupAutoFitXUserRangeY";
  }
  void autoFitXUserRangeY() {
    QFETCH(QString, name);
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.chkActive[3]->setChecked(true);
    w.Model().Series(0).AutoFit = false;
    w.Model().Series(3).AutoFit = false;
    w.AppendPoint(0, 0.010f, 1.0f);
    w.AppendPoint(3, 0.020f, 2.0f);
    const XYAxisTrack& track = w.Model().XAxisOf(0).track;
    QCOMPARE(track.sngAutoOrigin, 0.009f);
    w.YAxisRangeDialog(0)->Range(-5.0f, 5.0f);
    w.YAxisRangeDialog(3)->Range(100.0f, 200.0f);
    w.frmXAxisTimeRange()->Range(7.0f, 8.0f);  // not used by this command
    QAction* f2 = w.Commands().Action("mnuViewAutoFitXUserRangeY");
    QCOMPARE(f2->text(), QStringLiteral("Auto-Fit &X-Axis, User Range Y-Axis"));
    QCOMPARE(f2->shortcut(), QKeySequence(Qt::Key_F2));
    if (name.isEmpty()) {
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      w.activateWindow();
      QTest::keyClick(&w, Qt::Key_F2);
    } else {
      QVERIFY(w.Commands().Run(name));
    }
    QCOMPARE(w.Model().XAxisOf(0).sngOrigin, track.sngAutoOrigin);
    QCOMPARE(w.Model().XAxisOf(0).sngEnd, track.sngAutoEnd);
    QCOMPARE(w.Model().Series(0).Y.sngOrigin, -5.0f);
    QCOMPARE(w.Model().Series(3).Y.sngEnd, 200.0f);
    QCOMPARE(w.Model().Series(1).Y.sngEnd, 1.0f);
    QCOMPARE(w.lblX1[0]->text(), QStringLiteral("9.000e-3"));
  }

  // The View menu's order, with the extra command before F3.
  void viewMenu() {
    Win f(false);
    QStringList texts;
    for (QAction* a : f.w.Commands().Menu("mnuView")->actions()) texts << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(texts, (QStringList{"&Show Options", "&Hide Options", "-", "Auto-Fit &X-Axis, User Range Y-Axis",
                                 "User Range X-Axis, User Range &Y-Axis", "-", "&Auto-Fit All Axes", "-",
                                 "Clear Axis &1", "Clear Axis &2", "Clear Axis &3", "Clear Axis &4", "Clear Axis &5",
                                 "&Clear All Axes"}));
    QCOMPARE(f.w.Commands().Action("mnuViewUserRangeXUserRangeY")->shortcut(), QKeySequence(Qt::Key_F3));
  }


  // The owner's VEXA mirror against the real two-port model on a pty.
  void vexaPortMirror() {
    PtyPair pty;
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    clsScriptedDialogService boxes;
    M ports;
    ports.Load();
    ports.setPortType(0, M::SerialPortType);
    ports.setSerialPortNumber(0, 1);
    ports.setPortType(1, M::UseTerminalPortType);
    Win f(false);
    clsCommandSurface& c = f.w.Commands();
    f.w.SetVexaPortStatus(ports, "VEXA Pulse Edge Plot");
    QCOMPARE(f.w.windowTitle(), QStringLiteral("VEXA Pulse Edge Plot - Tessaline - Norvane Devices, Inc."));
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 2));
    ports.setPortOpen(M::TerminalPortIndex, true);
    f.w.SetVexaPortStatus(ports, "VEXA Pulse Edge Plot");
    QVERIFY(!c.isButtonEnabled("vexaportopen"));
    QVERIFY(c.isButtonEnabled("vexaportclose"));
    QCOMPARE(f.w.windowTitle(),
             ports.ShortPortStatusString(0) + " - VEXA Pulse Edge Plot - Tessaline - Norvane Devices, Inc.");
    ports.setPortOpen(M::TerminalPortIndex, false);
    modSerialDevices::SetDeviceOverride(1, QString());
  }

  // A new point size is the pen of the points drawn next; those drawn stay.
  void pointSizeDrawsOnlyNewPoints() {
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.Model().Series(0).AutoFit = false;
    QVERIFY(QTest::qWaitFor([&] { return !w.Model().Planner().Armed(); }));
    w.AppendPoint(0, 0.0005f, 0.5f);
    const QImage before = w.Graph()->BackingImage();
    w.cboPointSize->setCurrentIndex(0);
    QCOMPARE(w.Model().PointSize(), 1);
    QVERIFY(!w.Model().Planner().Armed());
    QCOMPARE(w.Graph()->BackingImage(), before);
  }

  // Restore brings a minimised window back to its last normal or
  // maximised state.
  void restore() {
    Win f(false);
    frmPulseEdgePlot& w = f.w;
    QVERIFY(!w.windowIcon().isNull());
    w.showMaximized();
    QVERIFY(QTest::qWaitFor([&] { return w.isMaximized(); }));
    w.setWindowState(Qt::WindowMinimized);
    QCOMPARE(w.LastWindowState(), 2);
    w.Restore();
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(!(w.windowState() & Qt::WindowMinimized));
  }

  // The writer's failure names this window in the log and leaves the old
  // file as it was.
  void failedSaveNamesThisWindow() {
    clsScriptedDialogService boxes;
    Win f;
    f.w.chkActive[0]->setChecked(true);
    f.w.AppendPoint(0, 0.0001f, 1.0f);
    QDir(m_dir.path()).mkpath("taken.csv/x");  // a folder of the chosen name
    boxes.fileAnswers << m_dir.filePath("taken.csv");
    f.w.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Save Graph As Error - Tessaline"));
    QVERIFY(f.log->GetErrorLog().contains("frmPulseEdgePlot: WriteGraphToCsvTxt - "));
    QVERIFY(QFileInfo(m_dir.filePath("taken.csv")).isDir());
  }

  void loadListFailureIsLogged() {
    Win f(false);
    QVERIFY(!f.w.LoadList({"A", "B", ""}, {false}));
    QVERIFY(f.log->GetErrorLog().contains("frmPulseEdgePlot: LoadList - "));
  }

  // ---- The data file through the window ----

  // A CSV read back with Python's csv module: the pulse-edge kind, the
  // "Scatter Time X" columns, a boolean Y as True/False beside a numeric
  // scatter time, a ticked empty series keeping its columns; a name
  // without extension gives a CSV file.
  void csvThroughTheWindow() {
    clsScriptedDialogService boxes;
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.cboYs[0]->setCurrentText("RF On");
    w.chkActive[0]->setChecked(true);
    w.chkActive[2]->setChecked(true);
    w.chkActive[4]->setChecked(true);
    w.AppendPoint(0, 0.00025f, -1.0f);
    w.AppendPoint(0, 0.0005f, 0.0f);
    w.AppendPoint(2, 12.5f, 1234567.0f);
    const QString path = m_dir.filePath("pulse_noext");
    boxes.fileAnswers << path;
    w.mnuFileSaveGraphAs_Click();
    QVERIFY(boxes.boxes.isEmpty());
    const QByteArray file = ReadAll(path);
    QVERIFY(file.startsWith("<HEADER>\r\nPulse Edge Plot Data File\r\nTessaline V6.3.0\r\n"));
    // Read back by Python's csv module: the heading, two rows and the file's
    // final line end; of every row the relative time, X and Y of series 1,
    // 3 and 5.
    const QStringList rows = ExportChecks::CsvRowsFromPython(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3], QString());
    QList<QStringList> cells;
    for (int i = 0; i < 3; ++i) {
      const QStringList f = rows[i].split('|');
      QCOMPARE(f.size(), rows[0].split('|').size());
      cells << f.mid(1, 3) + f.mid(5, 3) + f.mid(9, 3);
    }
    QCOMPARE(cells[0].join('~'),
             QStringLiteral("Relative Time 1 (sec)~Scatter Time X1~RF On Y1~Relative Time 3 (sec)~Scatter Time X3~"
                            "Refl Power Y3~Relative Time 5 (sec)~Scatter Time X5~Volts Y5"));
    const QStringList &r1 = cells[1], &r2 = cells[2];
    QCOMPARE(r1.mid(1, 2), (QStringList{"0.00025", "True"}));
    QCOMPARE(r2.mid(1, 2), (QStringList{"0.0005", "False"}));
    QCOMPARE(r1.mid(4, 2), (QStringList{"12.5", "1234567"}));
    QCOMPARE(r2.mid(3, 3), (QStringList{"", "", ""}));
    QCOMPARE(r1.mid(6, 3), (QStringList{"", "", ""}));
  }

  // Item texts of at most 29 characters give w = 32: the second field of
  // every line stands in column 32 (counted from 1), the next in 64.
  void textColumnsAre32Wide() {
    clsScriptedDialogService boxes;
    Win f(false);
    frmPulseEdgePlot& w = f.w;
    const QString longest = QString(29, 'L');
    w.LoadList({longest, "B", ""}, {false, false, false});
    w.chkActive[0]->setChecked(true);
    w.AppendPoint(0, 0.001f, 2.0f);
    const QString path = m_dir.filePath("pulse.txt");
    boxes.fileAnswers << path;
    w.mnuFileSaveGraphAs_Click();
    const QList<QByteArray> lines = DataLines(ReadAll(path));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("Time 1;"));
    QCOMPARE(lines[0].indexOf("Relative Time 1 (sec)"), 31);
    QCOMPARE(lines[0].indexOf("Scatter Time X1"), 63);
    QCOMPARE(lines[0].indexOf(longest.toLatin1() + " Y1"), 95);
    // The relative time before it may itself start "0.001": look at column 64 only.
    QVERIFY2(lines[1].mid(63).startsWith("0.001"), lines[1].constData());
  }

  // A full ring writes its 99999 newest points, oldest first, across slot
  // 99999 to slot 0.
  void fullRingThroughTheWindow() {
    clsScriptedDialogService boxes;
    Win f;
    frmPulseEdgePlot& w = f.w;
    const int total = clsXYPlotModel::RingSlots + 5;
    for (int i = 0; i < total; ++i) w.AppendPoint(1, float(i), float(i & 1) * -1.0f);
    w.chkActive[1]->setChecked(true);
    QCOMPARE(w.Model().Series(1).Tail(), 6);
    QCOMPARE(w.Model().Series(1).Head(), 5);
    const QString path = m_dir.filePath("full.csv");
    boxes.fileAnswers << path;
    w.mnuFileSaveGraphAs_Click();
    const QList<QByteArray> lines = DataLines(ReadAll(path));
    QCOMPARE(lines.size(), 1 + 99999);
    QVERIFY(lines[1].endsWith(",6,False"));
    QVERIFY(lines[1 + 99999 - 6].endsWith(",99999,True"));
    QVERIFY(lines[1 + 99999 - 5].endsWith(",100000,False"));
    QVERIFY(lines.last().endsWith(",100004,False"));
  }

  // ---- Picture ----

  // Five series against scatter time, on black and on white: each point
  // sits in its series' colour where the ranges put it.
  void screenshots_data() {
    QTest::addColumn<int>("background");
    QTest::newRow("black") << 0;
    QTest::newRow("white") << 1;
  }
  void screenshots() {
    QFETCH(int, background);
    Win f;
    frmPulseEdgePlot& w = f.w;
    w.optBackgroundColor[size_t(background)]->setChecked(true);
    w.cboPointSize->setCurrentIndex(5);
    w.cboYs[1]->setCurrentIndex(2);  // numeric
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The switches as a user sets them: auto-fit off, lines on 1, 3 and 5.
    for (int n = 0; n < 5; ++n) {
      QTest::mouseClick(w.imgAutoFit[n], Qt::LeftButton, {}, QPoint(3, 3));
      if (n % 2 == 0) QTest::mouseClick(w.imgDrawLines[n], Qt::LeftButton, {}, QPoint(3, 3));
      w.chkActive[n]->setChecked(true);
    }
    QVERIFY(!w.Model().Series(3).AutoFit);
    QVERIFY(w.Model().Series(4).DrawLines);
    for (int i = 0; i < 20; ++i)
      for (int n = 0; n < 5; ++n)
        w.AppendPoint(n, 0.00005f * float(i), 0.15f + 0.17f * float(n) + 0.01f * float(i % 4));
    QVERIFY(QTest::qWaitFor([&] { return !w.Model().Planner().Armed(); }));
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    if (!qEnvironmentVariableIsEmpty("TESSALINE_TEST_OUTPUT"))
      shot.save(QDir(qEnvironmentVariable("TESSALINE_TEST_OUTPUT"))
                    .filePath(QStringLiteral("pulse_edge_plot_%1.png").arg(background ? "white" : "black")));
    const QImage picture = w.Graph()->BackingImage();
    for (int n = 0; n < 5; ++n) {
      const float y = 0.15f + 0.17f * float(n) + 0.01f * float(19 % 4);
      const QPoint px = w.Graph()->UnitToPixel(QPointF(0.95, y)).toPoint();
      const uint32_t c = w.SeriesColor(n);
      const QColor want(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
      QCOMPARE(picture.pixelColor(px), want);
      QCOMPARE(shot.pixelColor(w.Graph()->mapTo(&w, px) * shot.devicePixelRatio()), want);
    }
    const QColor back = background ? QColor(Qt::white) : QColor(Qt::black);
    QCOMPARE(picture.pixelColor(picture.width() - 3, picture.height() / 2 + 3), back);
  }
};

QTEST_MAIN(tst_frmPulseEdgePlot)
#include "tst_frmPulseEdgePlot.moc"
