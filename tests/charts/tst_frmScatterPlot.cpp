/*
 * Drives a real scatter plot window through its public controls and menu handlers, then checks the
 * model, the drawn picture, the stored settings and the files it writes. Apart from the check of
 * the default section, the tests build a Win, which loads the window on a settings section of its
 * own. That section is wiped before each test, so a value must be stored before the Win is built
 * to have an effect. Tests that save or print first create a scripted dialog service and queue its
 * answers, because the menu handler runs the whole job before it returns. Painting is partly timer
 * driven, so picture checks wait for the replot timer or planner to come to rest.
 */
#include "charts/clsXYPlotModel.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmScatterPlot.h"
#include "charts/widgets/modXYAxisLabels.h"
#include "common/clsErrorLog.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/PtyPair.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QLayout>
#include <QMenuBar>
#include <QtTest>

using E = ChildWindowEvent;
using M = frmDualPortSettings;

namespace {
// Differs from the window's default section "ScatterPlot", so wiping it does not touch settings
// stored under that name.
const QString Section = QStringLiteral("TestScatterPlot");

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with expected content and fail there.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loaded window on a clean section with an item list of five items, the
// second one boolean.
struct Win {
  // The section is set before Load because Load reads the stored settings from it. With list false
  // the window has no items, and its series boxes stay disabled.
  explicit Win(bool list = true) {
    w.setWinRegistrySection(Section);
    w.Load();
    w.setErrorLogObj(log);
    // The flag lists run parallel to the names, so all three have six entries. The last name is
    // empty and is not one of the five usable items.
    if (list)
      w.LoadList({"Fwd Power", "RF On", "Refl Power", "Temp", "Volts", ""}, {false, true, false, false, false, false},
                 QList<bool>(6, false));
  }
  // Declared before the window so that it is destroyed after it, members being destroyed in
  // reverse order.
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  frmScatterPlot w;
};

void Store(const QString& key, const QString& value) { modSettings::SaveSetting(Section, key, value); }
QString Stored(const QString& key) { return modSettings::GetSetting(Section, key, "<none>"); }
}  // namespace

// The temporary folder is a member and lives as long as the test object, so files of earlier tests
// are still there when later ones run. Each file test therefore uses names of its own.
class tst_frmScatterPlot : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  // Qt Test calls this before each test function and each data row, so nothing an earlier Unload
  // stored can reach the next window.
  void init() { modSettings::DeleteSetting(Section); }

  // Built without Win, which would replace the section that the constructor sets.
  void creationUsesTheDefaultSection() {
    frmScatterPlot w;
    QCOMPARE(w.WinRegistrySection(), QStringLiteral("ScatterPlot"));
  }

  void firstRunDefaults() {
    Win f(false);
    frmScatterPlot& w = f.w;
    // Sizes are stored in twips, 15 to a pixel here: 15270 x 10935 twips is a window of 1018 x 729
    // pixels.
    QCOMPARE(w.OuterSize() * 15, QSize(15270, 10935));
    QVERIFY(w.OptionsShown());
    // The show and hide commands exclude each other: while the panel is visible only hiding it is
    // offered.
    QVERIFY(!w.Commands().isEnabled("mnuViewShowOptions"));
    QVERIFY(!w.Commands().isButtonEnabled("optionsshow"));
    QVERIFY(w.Commands().isButtonEnabled("optionshide"));
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("5"));
    QCOMPARE(w.BackgroundColorIndex(), 0);
    QVERIFY(w.optBackgroundColor[0]->isChecked());
    QCOMPARE(w.Graph()->BackColour(), 0x000000u);
    // The low byte is red, the next green, the third blue. 16776960 is 0xFFFF00, so red is 0 and
    // green and blue are 255, which gives cyan.
    const uint32_t colours[] = {255u, 16776960u, 65535u, 65280u, 16711935u};
    for (int n = 0; n < 5; ++n) {
      QCOMPARE(w.SeriesColor(n), colours[n]);
      const XYSeries& s = w.Model().Series(n);
      QVERIFY(s.AutoFit);
      QVERIFY(!s.DrawLines);
      QCOMPARE(s.X.sngOrigin, 0.0f);
      QCOMPARE(s.X.sngEnd, 1.0f);
      QCOMPARE(s.Y.sngOrigin, 0.0f);
      QCOMPARE(s.Y.sngEnd, 1.0f);
      // The range dialogs hold their own origin and end, apart from the axes in the model, so both
      // are checked.
      for (frmAxisRange* d : {w.XAxisRangeDialog(n), w.YAxisRangeDialog(n)}) {
        QCOMPARE(d->Origin(), 0.0f);
        QCOMPARE(d->EndPoint(), 1.0f);
      }
      // Without an item list there is nothing to plot, so no series can be ticked.
      QVERIFY(!w.chkActive[n]->isEnabled());
      // The image key shows the state of the switch: green for AutoFit, which is on, and red for
      // lines, which are off.
      QCOMPARE(w.ImageKey(w.imgAutoFit[n]), QStringLiteral("GreenUp"));
      QCOMPARE(w.ImageKey(w.imgDrawLines[n]), QStringLiteral("RedUp"));
    }
    QVERIFY(!w.chkUseMaxAxis->isChecked());
    QVERIFY(!w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!w.Commands().isButtonEnabled("savegraphas"));
    // 5000 twips from the top leaves room for the options panel. With the panel hidden the graph
    // starts at 890.
    QCOMPARE(w.GraphTwips().top(), 5000);
    QCOMPARE(w.GraphTwips().left(), 1000);
  }

  void settingsRoundTrip() {
    {
      // The inner scope destroys the first window before the second one loads, so values can pass
      // between them only through the settings.
      Win f(false);
      f.w.resize(900, 700);
      f.w.setShowOptions(false);
      // The list starts at point size 1, so index 1 is the size "2" that is checked below.
      f.w.cboPointSize->setCurrentIndex(1);
      f.w.chkUseMaxAxis->setChecked(true);
      f.w.optBackgroundColor[1]->setChecked(true);
      f.w.SetSeriesColor(2, 0x123456);
      // Model axes and dialog ranges are changed on different series, so a mix-up of their keys or
      // indexes would show up.
      f.w.Model().Series(3).X.sngOrigin = -2.5f;
      f.w.Model().Series(3).Y.sngEnd = 1250.75f;
      f.w.Model().Series(1).DrawLines = true;
      f.w.Model().Series(4).AutoFit = false;
      f.w.XAxisRangeDialog(0)->Range(-1.5f, 3.0f);
      f.w.YAxisRangeDialog(4)->Range(10.0f, 20.0f);
      // Unload writes the settings, so it has to come after the last change.
      f.w.Unload();
    }
    QCOMPARE(Stored("OptionsVisible"), QStringLiteral("False"));
    QCOMPARE(Stored("PointSize"), QStringLiteral("2"));
    QCOMPARE(Stored("UseMaxAxis"), QStringLiteral("1"));
    QCOMPARE(Stored("BackgroundColor"), QStringLiteral("1"));
    // Colours are stored as decimal text: 0x123456 becomes "1193046".
    QCOMPARE(Stored("Color2"), QString::number(0x123456));
    QCOMPARE(Stored("DrawLines1"), QStringLiteral("True"));
    // 900 pixels times 15 twips.
    QCOMPARE(Stored("FormWidth"), QStringLiteral("13500"));
    Win g(false);
    frmScatterPlot& w = g.w;
    QCOMPARE(w.OuterSize(), QSize(900, 700));
    QVERIFY(!w.OptionsShown());
    QCOMPARE(w.GraphTwips().top(), 890);
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("2"));
    QCOMPARE(w.Model().PointSize(), 2);
    QVERIFY(w.chkUseMaxAxis->isChecked());
    QCOMPARE(w.BackgroundColorIndex(), 1);
    QCOMPARE(w.Graph()->BackColour(), 0xFFFFFFu);
    // The key depends on both the switch and the background. Series 1 kept AutoFit and series 5
    // lost it, so green and red are both seen in their white background form.
    QCOMPARE(w.ImageKey(w.imgAutoFit[0]), QStringLiteral("GreenUpWhiteBackground"));
    QCOMPARE(w.ImageKey(w.imgAutoFit[4]), QStringLiteral("RedUpWhiteBackground"));
    QCOMPARE(w.SeriesColor(2), 0x123456u);
    QCOMPARE(w.Model().Series(3).X.sngOrigin, -2.5f);
    QCOMPARE(w.Model().Series(3).Y.sngEnd, 1250.75f);
    QVERIFY(w.Model().Series(1).DrawLines);
    QVERIFY(!w.Model().Series(4).AutoFit);
    QCOMPARE(w.XAxisRangeDialog(0)->Origin(), -1.5f);
    QCOMPARE(w.XAxisRangeDialog(0)->EndPoint(), 3.0f);
    QCOMPARE(w.YAxisRangeDialog(4)->Origin(), 10.0f);
  }

  // A value outside a key's own range or list falls back to its default
  // (texts that no key reads are fed to every key in tst_StoredSettings).
  void corruptValuesFallBack_data() {
    // Each row spoils one key, while the test checks the defaults of many. A row thus also shows
    // that one bad value does not upset the others.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("PointSize outside 1..6") << "PointSize" << "9";
    QTest::newRow("PointSize text") << "PointSize" << "big";
    QTest::newRow("UseMaxAxis 2") << "UseMaxAxis" << "2";
    QTest::newRow("BackgroundColor 7") << "BackgroundColor" << "7";
    QTest::newRow("Color out of range") << "Color4" << "-5";
  }
  void corruptValuesFallBack() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Has to come before the window is built, since the value is read during Load.
    Store(key, value);
    Win f(false);
    frmScatterPlot& w = f.w;
    QCOMPARE(w.Model().Series(2).X.sngEnd, 1.0f);
    QCOMPARE(w.Model().Series(0).Y.sngOrigin, 0.0f);
    QCOMPARE(w.YAxisRangeDialog(1)->EndPoint(), 1.0f);
    QVERIFY(w.Model().Series(3).AutoFit);
    QCOMPARE(w.OuterSize().height() * 15, 10935);
    QVERIFY(w.OptionsShown());
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("5"));
    QVERIFY(!w.chkUseMaxAxis->isChecked());
    QCOMPARE(w.BackgroundColorIndex(), 0);
    QVERIFY(w.optBackgroundColor[0]->isChecked());
    QCOMPARE(w.SeriesColor(4), 16711935u);
    // Unloading writes the value in use, so a bad BackgroundColor is replaced by "0" in the
    // settings.
    w.Unload();
    QCOMPARE(Stored("BackgroundColor"), QStringLiteral("0"));
  }

  // A normal window of 4000 twips or less stores "4000"; a maximised one
  // stores no size, so the next load takes the one stored before.
  void unloadSizes() {
    {
      Win f(false);
      // 200 pixels are 3000 twips, below the limit, so the height is stored as 4000. The width of
      // 1200 pixels is stored as it is, 18000 twips.
      f.w.resize(1200, 3000 / 15);
      f.w.Unload();
    }
    QCOMPARE(Stored("FormHeight"), QStringLiteral("4000"));
    QCOMPARE(Stored("FormWidth"), QStringLiteral("18000"));
    {
      Win f(false);
      f.w.showMaximized();
      // The window system may apply the maximised state later, so the test waits for it before
      // unloading.
      QVERIFY(QTest::qWaitFor([&] { return f.w.isMaximized(); }));
      QCOMPARE(f.w.LastWindowState(), 2);
      f.w.Unload();
    }
    QCOMPARE(Stored("FormHeight"), QStringLiteral("4000"));
    QCOMPARE(Stored("FormWidth"), QStringLiteral("18000"));
  }

  // With the panel shown the graph starts at 5000: a client of 7000 or
  // less keeps the graph's height; 1620 wide or less keeps its width.
  void layoutLimits() {
    Win f(false);
    frmScatterPlot& w = f.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The height the window needs outside its client area. Adding it to a wanted client height
    // gives the window height to ask for.
    const int menu = w.height() - w.picClient->height();
    // Resizes to a client area of the given pixels and waits for it.
    auto client = [&](int width, int height) {
      // Returns false if the client area does not reach the size in time, which fails the calling
      // check instead of measuring an old layout.
      w.resize(width, height + menu);
      return QTest::qWaitFor([&] { return w.picClient->size() == QSize(width, height); });
    };
    QVERIFY(client(1000, 600));
    const QRect before = w.GraphTwips();
    // 9000 twips less 1500 below and 5000 above the graph leaves 2500. The width is 15000 less
    // 1120, which is 13880.
    QCOMPARE(before.height(), 600 * 15 - 1500 - 5000);
    QCOMPARE(before.width(), 1000 * 15 - 1120);
    // With a height of 2500 the spacing is 625 - 2 = 623.
    QCOMPARE(w.YGridSpacing(), before.height() / 4.0 - 2);
    QVERIFY(client(1000, 466));  // 6990 twips: kept
    QCOMPARE(w.GraphTwips().height(), before.height());
    QVERIFY(client(1000, 467));  // 7005 twips: 505 high
    // 7005 - 1500 - 5000 = 505. One pixel less and the height stays at the last accepted 2500.
    QCOMPARE(w.GraphTwips().height(), 505);
    QVERIFY(client(108, 600));  // 1620 twips: kept
    // The width last accepted came from a client of 1000 pixels, so it is still 13880.
    QCOMPARE(w.GraphTwips().width(), before.width());
    QVERIFY(client(109, 600));  // 1635 twips: 515 wide
    QCOMPARE(w.GraphTwips().width(), 515);
    w.setShowOptions(false);
    QCOMPARE(w.GraphTwips().top(), 890);
    // Hiding the panel lays the graph out again without a resize. The height becomes 9000 - 1500 -
    // 890 = 6610.
    QCOMPARE(w.GraphTwips().height(), 9000 - 1500 - 890);
  }

  // A hidden window draws no points and moves no labels; shown again it
  // shows every stored point and the labels of the present ranges.
  void hiddenWindowCatchesUpWhenShown() {
    Win f;
    frmScatterPlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.AppendPoint(0, 1, 1);
    // The picture must be at rest before it is copied, or a late replot would look like drawing
    // while hidden.
    QTRY_VERIFY(!w.Graph()->ReplotTimerActive());
    w.hide();
    const QImage picture = w.Graph()->BackingImage();
    const QString label = w.lblYAxis[0][0]->text();
    // AutoFit is on by default and these values rise to y = 2900, so the ranges must grow and the
    // label text must change once the window is shown.
    for (int i = 2; i < 30; ++i) w.AppendPoint(0, float(i), float(i * 100));
    QVERIFY(w.Graph()->BackingImage() == picture);
    QCOMPARE(w.lblYAxis[0][0]->text(), label);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!w.Graph()->ReplotTimerActive());
    QVERIFY(w.lblYAxis[0][0]->text() != label);
    // The same picture as a replot of the store.
    const QImage caughtUp = w.Graph()->BackingImage();
    // Redraws from the stored points. An equal picture proves that the catch-up left out no point
    // and drew none in a wrong place.
    w.Model().ReplotAll();
    QTRY_VERIFY(!w.Graph()->ReplotTimerActive());
    QVERIFY(w.Graph()->BackingImage() == caughtUp);
    // Rules out that both pictures are merely the old one.
    QVERIFY(caughtUp != picture);
  }

  // Minimised and restored, the plot shows every point it showed, also
  // those the store has let go of meanwhile.
  void minimisedAndRestoredShowsEveryPointItShowed() {
    Win f;
    frmScatterPlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clsXYPlotModel& m = w.Model();
    // With AutoFit off the ranges stay at 0 to 100, so a point keeps its pixel and the two
    // pictures can be compared one pixel at a time.
    m.Series(0).AutoFit = false;
    m.XAxisOf(0).sngOrigin = 0;
    m.XAxisOf(0).sngEnd = 100;
    m.Series(0).Y.sngOrigin = 0;
    m.Series(0).Y.sngEnd = 100;
    // The ranges were written straight into the model's fields, so the picture has to be brought
    // in line with them.
    m.ReplotAll();
    // The first points stand on the left, all later ones on the right.
    for (int i = 0; i < 40; ++i) w.AppendPoint(0, 5.0f + float(i % 8), 10.0f + 2.0f * float(i));
    QTRY_VERIFY(!w.Graph()->ReplotTimerActive());
    const QImage before = w.Graph()->BackingImage();
    // The corner pixel serves as the background colour. The points start at x = 5 and y = 10, away
    // from the edges.
    const QRgb back = before.pixel(0, 0);
    w.setWindowState(Qt::WindowMinimized);
    QVERIFY(w.isMinimized());
    // The store lets go of the first points.
    for (int i = 0; i < clsXYPlotModel::RingSlots; ++i) w.AppendPoint(0, 80.0f + float(i % 10), 50.0f);
    // The ring holds one point fewer than its slots. Of 40 + RingSlots points the last RingSlots -
    // 1 remain, so the oldest 41 are gone, including the 40 drawn on the left.
    QCOMPARE(m.Series(0).ring.Count(), clsXYPlotModel::RingSlots - 1);
    w.setWindowState(Qt::WindowNoState);
    QVERIFY(!w.isMinimized());
    QTRY_VERIFY(!w.Graph()->ReplotTimerActive());
    const QImage after = w.Graph()->BackingImage();
    // The loop below reads both pictures at the same positions, so their sizes must match.
    QCOMPARE(after.size(), before.size());
    // Counts the pixels that were drawn before and those of them that turned back to background.
    // New pixels on the right are allowed.
    int lit = 0, lost = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) {
        if (before.pixel(x, y) == back) continue;
        ++lit;
        lost += after.pixel(x, y) == back ? 1 : 0;
      }
    // Without a minimum of drawn pixels an empty picture would pass, with nothing to lose.
    QVERIFY(lit > 40);
    QCOMPARE(lost, 0);
  }

  // A new X item for a series with points empties it, relabels and raises
  // AxisChanged, even when its box is unticked.
  void itemChoiceEmptiesTheSeries() {
    Win f;
    frmScatterPlot& w = f.w;
    // Points are stored for a series even while its box is unticked.
    for (int i = 0; i < 3; ++i) w.AppendPoint(0, float(i), float(i));
    QVERIFY(!w.Model().Series(0).ring.IsEmpty());
    QVERIFY(!w.chkActive[0]->isChecked());
    // Attached after the points are added, so that it counts only what the item choice raises.
    QSignalSpy changed(&w, &frmScatterPlot::AxisChanged);
    w.cboXs[0]->setCurrentIndex(1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(w.Model().Series(0).ring.IsEmpty());
    QCOMPARE(w.Model().Series(0).XItem, 1);
    // Item 1 is "RF On", the boolean item, and the axis takes that flag from the item list.
    QVERIFY(w.Model().Series(0).X.boolIsBoolean);
    QCOMPARE(w.cboXs[0]->toolTip(), QStringLiteral("RF On"));
    QVERIFY(w.XListIndex(0, 1));
    QVERIFY(!w.XListIndex(0, 0));
    QCOMPARE(w.cboXs[0]->currentData().toInt(), 1);
  }

  // Unticking the last box clears the graph, disables Save and stops a
  // replot; ticking one enables Save; each raises the change event.
  void axisDialogCaptions_data() {
    // The series column counts from 0, while the captions count from 1: row 0 expects "X1".
    QTest::addColumn<int>("series");
    QTest::addColumn<bool>("isX");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("X of series 1") << 0 << true << "Fwd Power" << "Set X1-Axis Range (Fwd Power)";
    QTest::newRow("Y of series 3") << 2 << false << "Refl Power" << "Set Y3-Axis Range (Refl Power)";
    QTest::newRow("X of series 5") << 4 << true << "Volts" << "Set X5-Axis Range (Volts)";
  }
  void axisDialogCaptions() {
    QFETCH(int, series);
    QFETCH(bool, isX);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    Win f;
    frmScatterPlot& w = f.w;
    QComboBox* chooser = (isX ? w.cboXs : w.cboYs)[size_t(series)];
    chooser->setCurrentIndex(chooser->findText(item));
    w.chkActive[size_t(series)]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    frmAxisRange* d = isX ? w.XAxisRangeDialog(series) : w.YAxisRangeDialog(series);
    QString shown;
    // The double click does not return until the range dialog closes. This call is queued first
    // and runs in the dialog's event loop, where it notes the title and cancels. Queued after the
    // click it would come too late to close the dialog.
    QTimer::singleShot(0, d, [&] {
      shown = d->windowTitle();
      d->cmdCancel_Click();
    });
    QTest::mouseDClick((isX ? w.lblXAxis : w.lblYAxis)[size_t(series)][2], Qt::LeftButton);
    QCOMPARE(shown, caption + " - Tessaline - " + modProgram::CompanyName);
  }

  // The mouse over the picture rewrites the readouts of the ticked series'
  // number axes only: a boolean axis and an unticked series keep theirs.
  void readoutsOfBooleanAxesAndUntickedSeriesStay() {
    Win f;
    frmScatterPlot& w = f.w;
    w.cboXs[0]->setCurrentIndex(w.cboXs[0]->findText("RF On"));
    w.cboYs[0]->setCurrentIndex(w.cboYs[0]->findText("Temp"));
    w.chkActive[0]->setChecked(true);
    w.chkActive[2]->setChecked(true);
    // Checks the setup: without a boolean X axis the first comparison below would prove nothing.
    QVERIFY(w.Model().XAxisOf(0).boolIsBoolean);
    // Marks the ten readouts with known text, so that any rewrite can be seen.
    for (int n = 0; n < 5; ++n) {
      w.lblXCoord[size_t(n)]->setText(QStringLiteral("X%1 before").arg(n + 1));
      w.lblYCoord[size_t(n)]->setText(QStringLiteral("Y%1 before").arg(n + 1));
    }
    // Raises the graph's own signal at the middle of the plot, in units of 0 to 1, so the result
    // does not hang on a real mouse or window position.
    emit w.Graph()->GraphMouseMove(Qt::NoButton, Qt::NoModifier, 0.5, 0.5);
    QCOMPARE(w.lblXCoord[0]->text(), QStringLiteral("X1 before"));
    const XYAxis& y1 = w.Model().Series(0).Y;
    QCOMPARE(w.lblYCoord[0]->text(), modXYAxisLabels::Readout("Y1: ", y1.sngOrigin, y1.sngEnd, 0.5));
    QVERIFY(w.lblXCoord[2]->text().startsWith("X3: "));
    QVERIFY(w.lblYCoord[2]->text().startsWith("Y3: "));
    // Series 2, 4 and 5, the ones left unticked.
    for (int n : {1, 3, 4}) {
      QCOMPARE(w.lblXCoord[size_t(n)]->text(), QStringLiteral("X%1 before").arg(n + 1));
      QCOMPARE(w.lblYCoord[size_t(n)]->text(), QStringLiteral("Y%1 before").arg(n + 1));
    }
  }

  // Esc in the wait window is its own Cancel, not the plot's Close.
  void escInTheWaitWindowDoesNotClose() {
    Win f;
    QSignalSpy closing(f.w.Events(), &clsChildWindowEvents::Closing);
    QSignalSpy canceled(f.w.FileCommands().frmSaveFileWait, &frmWaitCancel::Canceled);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    frmWaitCancel* wait = f.w.FileCommands().frmSaveFileWait;
    // This call returns while the wait window is still up, so the key can be sent to it next.
    wait->Show(false);
    QTest::keyClick(wait, Qt::Key_Escape);
    QCOMPARE(closing.size(), 0);
    QVERIFY(f.w.isVisible());
    wait->CloseWindow();
  }

  // A new item list unticks every box and disables Save, even an empty one.
  void emptyItemListDisablesSave() {
    Win f;
    f.w.chkActive[0]->setChecked(true);
    // Makes sure Save was enabled, so that finding it disabled later is the work of LoadList.
    QVERIFY(f.w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(f.w.LoadList({""}, {false}, {false}));
    QVERIFY(!f.w.AnySeriesVisible());
    QVERIFY(!f.w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!f.w.chkActive[0]->isChecked());
  }

  // ---- Commands ----


  void saveEnabledRaisesEveryTime() {
    Win f(false);
    QSignalSpy spy(&f.w, &frmScatterPlot::SaveGraphAsEnabledChange);
    f.w.SetSaveGraphAsEnabled(true);
    f.w.SetSaveGraphAsEnabled(true);
    // The second call sets the value already in force and still raises the event. Listeners must
    // therefore not take it as proof of a change.
    QCOMPARE(spy.size(), 2);
    QVERIFY(f.w.Commands().isEnabled("mnuFileSaveGraphAs"));
  }

  // The mirrors against the real two-port model on a pty.
  void portMirrors() {
    PtyPair pty;
    pty.holdSlaveOpen();
    // Makes serial port 1 open the pty's end instead of a real device. The override is held
    // outside the window and the port model, so the test clears it at the end.
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    clsScriptedDialogService boxes;
    M ports;
    ports.Load();
    ports.setPortType(0, M::SerialPortType);
    ports.setSerialPortNumber(0, 1);
    // The second port borrows the terminal port. That is why the open and close buttons and the
    // title checked below follow the terminal port.
    ports.setPortType(1, M::UseTerminalPortType);
    Win f(false);
    clsCommandSurface& c = f.w.Commands();
    f.w.SetVexaPortStatus(ports, "VEXA Scatter Plot");
    QVERIFY(f.w.windowTitle().startsWith("VEXA Scatter Plot - "));
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 2));
    QVERIFY(c.isChecked("mnuVexaPortNumberValue", 1));
    QVERIFY(c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(c.isButtonEnabled("vexaportopen"));
    ports.setPortOpen(M::TerminalPortIndex, true);
    QVERIFY(ports.PortOpen(M::TerminalPortIndex));
    // The window takes the port state only from this call, so it is repeated after each change of
    // the ports.
    f.w.SetVexaPortStatus(ports, "VEXA Scatter Plot");
    QVERIFY(!c.isButtonEnabled("vexaportopen"));
    QVERIFY(c.isButtonEnabled("vexaportclose"));
    // An open port puts its short status in front of the title.
    QVERIFY(f.w.windowTitle().startsWith(ports.ShortPortStatusString(0) + " - VEXA Scatter Plot - "));
    ports.setPortOpen(M::TerminalPortIndex, false);
    // A TCP client: no number or baud submenus, their ticks kept.
    ports.setPortType(1, M::TcpIpClientType);
    f.w.SetVexaPortStatus(ports, "VEXA Scatter Plot");
    // Number and baud rate mean nothing for a TCP connection, so their menus are disabled, but the
    // tick on number 1 stays.
    QVERIFY(!c.isEnabled("mnuVexaPortNumber"));
    QVERIFY(!c.isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(c.isChecked("mnuVexaPortNumberValue", 1));
    QVERIFY(c.isChecked("mnuVexaPortTypeValue", 1));
    modSerialDevices::SetDeviceOverride(1, QString());
  }

  // ---- Data file through the window ----

  // The save runs in slices under the wait window; points appended and a
  // Clear All Axes between slices do not reach the file.
  void saveRunsInSlicesFromTheSnapshot() {
    clsScriptedDialogService boxes;
    Win f;
    frmScatterPlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    w.chkActive[3]->setChecked(true);
    for (int i = 0; i < 2000; ++i) w.AppendPoint(0, float(i), float(i) / 2);
    // The second series has one point only, so the number of rows must come from the longer one.
    w.AppendPoint(3, 1.0f, 2.0f);
    const QString path = m_dir.filePath("slices.csv");
    boxes.fileAnswers << path;
    w.FileCommands().SetStepsPerSlice(2);  // 1000 series positions
    int hooks = 0;
    bool waitUp = false;
    // Called between slices, while the save handler below is still running. Its -1 points and the
    // clearing at the third call must not show in the file.
    w.FileCommands().SetSliceHook([&] {
      waitUp = waitUp || w.FileCommands().frmSaveFileWait->isVisible();
      ++hooks;
      w.AppendPoint(0, -1.0f, -1.0f);
      if (hooks == 3) w.mnuViewClearAllAxes_Click();
    });
    w.mnuFileSaveGraphAs_Click();
    QVERIFY(waitUp);
    // 2000 rows times five series are 10000 positions, which take at least ten slices of 1000.
    QVERIFY(w.FileCommands().Slices() >= 10);
    QVERIFY(boxes.boxes.isEmpty());
    const QByteArray file = ReadAll(path);
    QVERIFY(file.startsWith("<HEADER>\r\nScatter Plot Data File\r\n"));
    // The 8 is the length of the data marker with its line end, so the text starts at the column
    // titles.
    const QList<QByteArray> lines = file.mid(file.indexOf("<DATA>\r\n") + 8).split('\n');
    // One title line, 2000 rows and the empty piece after the last line feed.
    QCOMPARE(lines.size(), 1 + 1 + 2000);
    // Time 4 follows directly on the columns of series 1, so unticked series get no columns.
    QVERIFY(lines[0].startsWith("Time 1,Relative Time 1 (sec),Fwd Power X1,Fwd Power Y1,Time 4,"));
    // The last row holds the last point: x = 1999 and y = 1999 / 2 = 999.5.
    QVERIFY(lines[2000].contains(",1999,999.5,"));
    QVERIFY(!file.contains(",-1,"));
    QVERIFY(!w.FileCommands().frmSaveFileWait->isVisible());
  }

  // The chosen name's extension decides what is written.
  void extensionRule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // Comma text is also the result for a missing or unknown extension. Letter case does not
    // matter, as the .CSV and .Txt rows show.
    QTest::newRow(".csv") << "a.csv" << QByteArray("Time 1,Relative Time 1 (sec),Fwd Power X1,");
    QTest::newRow(".CSV") << "b.CSV" << QByteArray("Time 1,Relative Time 1 (sec),Fwd Power X1,");
    QTest::newRow(".Txt") << "c.Txt" << QByteArray("Time 1;                        Relative Time 1 (sec);");
    QTest::newRow(".bmp") << "d.bmp" << QByteArray("BM");
    QTest::newRow("none") << "e" << QByteArray("Time 1,Relative Time 1 (sec),Fwd Power X1,");
    QTest::newRow(".dat") << "f.dat" << QByteArray("Time 1,Relative Time 1 (sec),Fwd Power X1,");
  }
  void extensionRule() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    clsScriptedDialogService boxes;
    Win f;
    f.w.chkActive[0]->setChecked(true);
    f.w.AppendPoint(0, 1.0f, 2.0f);
    const QString path = m_dir.filePath(name);
    boxes.fileAnswers << path;
    f.w.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.dialogTitles, QStringList{"Save Graph As - Tessaline"});
    QVERIFY(boxes.boxes.isEmpty());
    const QByteArray file = ReadAll(path);
    // A bitmap has no header or data marker, so it is compared from its first byte.
    const QByteArray data = file.startsWith("BM") ? file : file.mid(file.indexOf("<DATA>\r\n") + 8);
    QVERIFY2(data.startsWith(start), data.left(80).constData());
  }

  // Cancel during a save leaves the old file byte for byte.
  void cancelKeepsTheOldFile() {
    clsScriptedDialogService boxes;
    Win f;
    frmScatterPlot& w = f.w;
    w.chkActive[0]->setChecked(true);
    for (int i = 0; i < 5000; ++i) w.AppendPoint(0, float(i), 1.0f);
    const QString path = m_dir.filePath("cancel.csv");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    w.FileCommands().SetStepsPerSlice(1);  // 500 series positions
    // The hook cancels from inside the running save, as a user would between two slices.
    w.FileCommands().SetSliceHook([&] { w.FileCommands().frmSaveFileWait->cmdCancel_Click(); });
    boxes.fileAnswers << path;
    w.mnuFileSaveGraphAs_Click();
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
    // The cancel comes after the first slice and the save ends with the second, far short of the
    // 5000 points.
    QCOMPARE(w.FileCommands().Slices(), 2);
    QCOMPARE(w.FileCommands().frmSaveFileWait->Status(), QStringLiteral("Canceling The Save, Please Wait"));
    QVERIFY(boxes.boxes.isEmpty());
    // Exactly one file name contains "cancel", so no partial file is left behind. Other tests must
    // keep that word out of their names in this shared folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter("cancel").size(), 1);
  }

  void unwritableTargetShowsTheBox() {
    clsScriptedDialogService boxes;
    Win f;
    f.w.chkActive[0]->setChecked(true);
    f.w.AppendPoint(0, 1.0f, 1.0f);
    QDir(m_dir.path()).mkdir("locked");
    QString path = m_dir.filePath("locked/old.csv");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    // Without write permission on the folder no file can be created or renamed in it, even though
    // the old file itself stays writable.
    QFile::setPermissions(m_dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Permissions do not stop root: a folder of the chosen name does.
    const bool root = QFileInfo(m_dir.filePath("locked")).isWritable();
    // A folder that is not empty can neither be opened for writing nor be replaced by a file, so
    // the save fails for root as well.
    if (root) QDir(m_dir.path()).mkpath("locked/old.csv.d/x");
    const QString target = root ? m_dir.filePath("locked/old.csv.d") : path;
    boxes.fileAnswers << target;
    f.w.mnuFileSaveGraphAs_Click();
    // Restored before the checks, since a failing check leaves the function and the temporary
    // folder could then not be removed.
    QFile::setPermissions(m_dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Save Graph As Error - Tessaline"));
    QVERIFY(boxes.boxes[0].text.startsWith("There was an error saving the graph data to the file.\r\n\r\n"));
    QVERIFY(f.log->GetErrorLog().contains("frmScatterPlot: WriteGraphToCsvTxt - "));
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
  }

  void cancelledSaveDialogWritesAndLogsNothing() {
    clsScriptedDialogService boxes;
    Win f;
    f.w.chkActive[0]->setChecked(true);
    QSignalSpy ticks(f.w.FileCommands().tmrSave, &clsXTimer::Tick);
    // No file answer is queued, which the scripted service treats as a cancelled dialog.
    f.w.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.dialogTitles.size(), 1);
    // No tick of the save timer means that the save was never started, not merely stopped early.
    QCOMPARE(ticks.size(), 0);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(f.log->GetErrorLog().isEmpty());
  }

  void bitmapOfTheWindow() {
    clsScriptedDialogService boxes;
    Win f;
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QString path = m_dir.filePath("shot.bmp");
    boxes.fileAnswers << path;
    f.w.mnuFileSaveGraphAs_Click();
    QVERIFY(boxes.boxes.isEmpty());
    QProcess p;
    // Lets an independent program identify the format. The -b option leaves out the file name, so
    // the output begins with the type.
    p.start("file", {"-b", path});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.readAllStandardOutput().startsWith("PC bitmap"));
    // The saved picture covers the whole window, not just the graph.
    QCOMPARE(QImage(path).size(), f.w.grab().size());
  }

  // A print to a PDF file: one page per copy, the picture spanning the
  // printable area; the printer comes from the dialog, nothing else.
  void printGivesOnePagePerCopy() {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
      QSKIP("poppler-utils are not installed");
    clsScriptedDialogService boxes;
    Win f;
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QString pdf = m_dir.filePath("print.pdf");
    QString title;
    // Stands in for the print dialog: it sets up the printer, hands back the number of copies
    // through the reference and returns true for accepted.
    f.w.FileCommands().SetPrintDialog([&](QWidget*, QPrinter& printer, const QString& t, int& copies) {
      title = t;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      copies = 2;
      return true;
    });
    f.w.mnuFilePrintGraph_Click();
    QCOMPARE(title, "Print " + f.w.windowTitle() + " - Tessaline");
    QVERIFY(boxes.boxes.isEmpty());
    // The second copy goes to a file of its own, with "-2" added to the name. Each of the two must
    // hold one page.
    for (const QString& file : {pdf, m_dir.filePath("print-2.pdf")}) {
      QProcess info;
      info.start("pdfinfo", {file});
      QVERIFY(info.waitForFinished(30000));
      QVERIFY2(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")),
               qPrintable(file));
      const QString png = file + ".page";
      // 30 dots per inch are enough to measure the extent. With -singlefile the tool adds only
      // ".png" and no page number.
      QCOMPARE(QProcess::execute("pdftoppm", {"-r", "30", "-png", "-singlefile", file, png}), 0);
      const QImage page(png + ".png");
      QVERIFY(!page.isNull());
      // The black window covers the page up to the printer's margins.
      int left = page.width(), right = -1, top = page.height(), bottom = -1;
      // Finds the box around the dark pixels. The limits start reversed, so a blank page gives a
      // negative width and fails below.
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
          if (page.pixelColor(x, y).lightness() < 40) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
      QVERIFY(right - left > page.width() * 8 / 10);
      QVERIFY(bottom - top > page.height() * 8 / 10);
    }
    // Two copies were asked for, so a third file would be one too many.
    QVERIFY(!QFile::exists(m_dir.filePath("print-3.pdf")));
  }

  // A picture of the window with points, on black and on white: each
  // point sits in its series' colour where the ranges put it.
  void screenshots_data() {
    QTest::addColumn<int>("background");
    QTest::newRow("black") << 0;
    QTest::newRow("white") << 1;
  }
  void screenshots() {
    QFETCH(int, background);
    Win f;
    frmScatterPlot& w = f.w;
    w.optBackgroundColor[size_t(background)]->setChecked(true);
    // Index 5 is the largest size, 6, so the pixel tested at a point's centre lies well inside its
    // mark.
    w.cboPointSize->setCurrentIndex(5);
    // Numeric items: a boolean axis has its own fixed range.
    w.cboXs[1]->setCurrentIndex(2);
    w.cboYs[1]->setCurrentIndex(2);
    for (int n = 0; n < 5; ++n) {
      // Keeps the ranges at 0 to 1, so a point's values are also its position in the plot.
      w.Model().Series(n).AutoFit = false;
      w.chkActive[n]->setChecked(true);
      // The points run down a diagonal from (0.15, 0.82) to (0.83, 0.22), so none covers another.
      w.AppendPoint(n, 0.15f + 0.17f * n, 0.82f - 0.15f * n);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Points may still be waiting to be drawn. Once the planner is idle, the event pass below lets
    // pending paints reach the window.
    QVERIFY(QTest::qWaitFor([&] { return !w.Model().Planner().Armed(); }));
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    const QString out = QDir(QString::fromLocal8Bit(qgetenv("TESSALINE_TEST_OUTPUT"))).filePath(
        QStringLiteral("scatter_plot_%1.png").arg(background ? "white" : "black"));
    // The picture is kept for viewing only when the variable names a folder. The checks below do
    // not depend on it.
    if (!qEnvironmentVariableIsEmpty("TESSALINE_TEST_OUTPUT")) shot.save(out);
    const QImage picture = w.Graph()->BackingImage();
    for (int n = 0; n < 5; ++n) {
      const QPoint px = w.Graph()->UnitToPixel(QPointF(0.15f + 0.17f * n, 0.82f - 0.15f * n)).toPoint();
      const uint32_t c = w.SeriesColor(n);
      // Splits the colour with red in the low byte: 65535 gives red 255, green 255, blue 0, which
      // is yellow.
      const QColor want(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
      QCOMPARE(picture.pixelColor(px), want);
      const QPoint onWindow = w.Graph()->mapTo(&w, px);
      // The point is checked on the window as well as in the backing picture. The grab is in
      // device pixels, so the position is scaled by the pixel ratio.
      QCOMPARE(shot.pixelColor(onWindow * shot.devicePixelRatio()), want);
    }
    const QColor back = background ? QColor(Qt::white) : QColor(Qt::black);
    // Two pixels from the left edge and just below the middle, where no point stands: the leftmost
    // one is at 0.15 of the width.
    QCOMPARE(picture.pixelColor(2, picture.height() / 2 + 3), back);
  }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmScatterPlot)
#include "tst_frmScatterPlot.moc"
