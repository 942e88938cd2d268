// The VEXA work station's four charts end to end, built as the program
// builds them: the terminal window with the real station and the real
// strip chart, scatter plot, pulse-edge plot, Smith chart, scope and data
// logging, its VEXA port on the simulated unit (loopback TCP, or a pty
// through the serial channel). The unit's values follow a formula of the
// get-list reply count; the list files in the data folder choose the
// charts' items, which the station restores after loading the lists.
// After many cycles the port closes and each chart's Save writes its data
// file, which vexa_charts_readback.py reads with the csv module and checks
// point by point against the formula: one point per reply, none lost,
// doubled or changed. With the unit's bad values (NaN or huge gamma, an
// infinite scatter value) the charts drop them and polling goes on.
#include "VexaChartsFixture.h"
#include "commands/clsCommandSurface.h"
#include "charts/clsXYPlotModel.h"
#include "VexaStationFixture.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaHost.h"
#include "tests/support/PeerProcess.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int WaitMs = 90000;
constexpr int PtyPortNumber = 15;
using namespace VexaChartsFixture;
namespace F = modVexaListFiles;

// The checker's verdict on one data file.
QString Readback(const QString& kind, const QString& file, int cycles, const QStringList& faults) {
  QStringList args{PeerProcess::peersDir() + QStringLiteral("/vexa_charts_readback.py"), kind, file,
                   QStringLiteral("--cycles"), QString::number(cycles)};
  for (const QString& f : faults) args << QStringLiteral("--fault") << f;
  QProcess py;
  py.setProcessChannelMode(QProcess::MergedChannels);
  py.start(QStringLiteral("/usr/bin/python3"), args);
  if (!py.waitForFinished(60000)) return QStringLiteral("checker did not finish");
  const QString out = QString::fromLatin1(py.readAll()).trimmed();
  return py.exitCode() == 0 ? out : QStringLiteral("exit %1: ").arg(py.exitCode()) + out;
}

QString OutputFolder() {
  const QString d = qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + QStringLiteral("/vexastation");
  QDir().mkpath(d);
  return d;
}
}  // namespace

class tst_VexaChartsEndToEnd : public QObject {
  Q_OBJECT

  void ClearStore() {
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
    for (const char* s : {"VexaStripChart", "VexaScatterPlot", "VexaPulseEdgePlot", "VexaSmithChart"})
      modSettings::DeleteSetting(QLatin1String(s));
  }

 private slots:
  void initTestCase() {
    QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3")));
    ClearStore();
  }
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void chartsFollowTheUnit_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("tcp") << "tcp" << QStringList{};
    QTest::newRow("pty") << "pty" << QStringList{};
    QTest::newRow("tcp, bad values") << "tcp"
                                     << QStringList{"nan-gamma=5", "huge-gamma=7", "inf-scatter=3"};
  }

  void chartsFollowTheUnit() {
    QFETCH(QString, transport);
    QFETCH(QStringList, faults);
    ClearStore();
    const QString folder = modMain::GetDataFolder();
    QVERIFY(!folder.isEmpty());
    for (const QString& f : {F::GraphListFileName, F::PulseEdgeListFileName}) QFile::remove(folder + f);
    QVERIFY(WriteListFiles(folder));

    QTemporaryDir dir;
    PeerProcess unit;
    QStringList args{"--" + transport, "--chart-table", "--chart-formula"};
    for (const QString& f : faults) args << QStringLiteral("--chart-fault") << f;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), args);
    QString commandLine;
    if (transport == QLatin1String("tcp")) {
      QVERIFY2(first.startsWith("PORT "), qPrintable(first));
      commandLine = QStringLiteral("/VEXAHOST=127.0.0.1:") + first.mid(5);
    } else {
      QVERIFY2(first.startsWith("PTY "), qPrintable(first));
      modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
      commandLine = QStringLiteral("/VEXAPORT=%1").arg(PtyPortNumber);
    }

    clsScriptedDialogService boxes;
    TerminalFixture f;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(ProgramChildren()); };
    f.Load(commandLine);
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    auto* strip = dynamic_cast<clsVexaStripChartWindow*>(v->frmStrip());
    auto* scatter = dynamic_cast<clsVexaScatterPlotWindow*>(v->frmScatter());
    auto* pulse = dynamic_cast<clsVexaPulseEdgePlotWindow*>(v->frmPulseEdge());
    auto* smith = dynamic_cast<clsVexaSmithChartWindow*>(v->frmSmith());
    QVERIFY(strip && scatter && pulse && smith);
    // Every reply the station's host finished is one cycle of every chart.
    int cycles = 0;
    connect(v->objVexaHost(), &clsVexaHost::GetListFinished, this, [&](bool ok, qint16 list, qint16, const QByteArray&) {
      if (ok && list == 0) ++cycles;
    });
    // Connected and polling: the lists went to the charts before the first.
    QVERIFY2(QTest::qWaitFor([&] { return cycles >= 1; }, WaitMs), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QCOMPARE(v->ConnectState(), clsVexaConnection::csConnected);

    // Each view serves only the VEXA port and the station's windows.
    const QString tail = QStringLiteral(" - ") + modProgram::ProgramTitle + QStringLiteral(" - ") + modProgram::CompanyName;
    for (int c : {frmVexaWorkStation::StripChart, frmVexaWorkStation::ScatterPlot, frmVexaWorkStation::PulseEdgePlot,
                  frmVexaWorkStation::SmithChart})
      QVERIFY2(v->Child(c)->Window()->windowTitle().endsWith(tail), qPrintable(v->Child(c)->Window()->windowTitle()));
    for (clsCommandSurface* c : {&strip->Chart()->Commands(), &scatter->Chart()->Commands(),
                                 &pulse->Chart()->Commands(), &smith->Chart()->Commands()}) {
      QVERIFY(!c->isVisible(QStringLiteral("mnuTerminalPort")));
      QVERIFY(!c->isVisible(QStringLiteral("mnuZephrelPort")));
      QVERIFY(!c->isVisible(QStringLiteral("mnuWorkStationZephrel")));
    }

    v->AsWorkStation().mnuToolsStripChart_Click();
    v->AsWorkStation().mnuToolsScatterPlot_Click();
    v->mnuToolsPulseEdgePlot_Click();
    v->mnuToolsSmithChart_Click();
    // The lists' choices came back from the files, by chooser text.
    QVERIFY2(scatter->Chart()->cboXs[0]->count() > 0, qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QCOMPARE(scatter->Chart()->cboXs[0]->currentText(), QStringLiteral("Forward Power"));
    QCOMPARE(scatter->Chart()->cboYs[0]->currentText(), QStringLiteral("Temperature"));
    QCOMPARE(scatter->Chart()->cboYs[1]->currentText(), QStringLiteral("Interlock Closed"));
    QVERIFY(scatter->SeriesActive(0) && scatter->SeriesActive(1) && !scatter->SeriesActive(2));
    QVERIFY2(pulse->SeriesItem(1) == QStringLiteral("Scatter Level 2"), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    QCOMPARE(pulse->SeriesItem(0), QStringLiteral("Scatter Level 1"));
    QCOMPARE(pulse->SeriesItem(1), QStringLiteral("Scatter Level 2"));
    QVERIFY(pulse->SeriesActive(0) && pulse->SeriesActive(1));
    QCOMPARE(strip->Chart()->cboYs[1]->currentText(), QStringLiteral("Temperature"));
    QVERIFY(strip->Chart()->chkYActive[0]->isChecked() && strip->Chart()->chkYActive[1]->isChecked());

    // Many cycles, then the port closes and polling stops.
    QVERIFY2(QTest::qWaitFor([&] { return cycles >= 60; }, WaitMs), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    for (IVexaChildWindow* c : {v->Child(frmVexaWorkStation::StripChart), v->Child(frmVexaWorkStation::ScatterPlot),
                                v->Child(frmVexaWorkStation::PulseEdgePlot), v->Child(frmVexaWorkStation::SmithChart)})
      QVERIFY(c->CommandEnabled(VexaChildCommand::SaveGraphAs));
    const QString picture = OutputFolder() + QStringLiteral("/charts-%1.png").arg(QTest::currentDataTag()).replace(' ', '-').replace(',', "");
    Picture(v, picture);
    f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, false);
    QVERIFY(QTest::qWaitFor([&] { return v->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs));
    const int seen = cycles;
    QTest::qWait(50);
    QCOMPARE(cycles, seen);

    // The station's save commands on each chart: the dialog answers a path
    // and the chart writes its whole file.
    const struct {
      const char* Item;
      const char* Kind;
    } saves[] = {{"mnuFileSaveStripChartGraphAs", "strip"},
                 {"mnuFileScatterPlotSaveAs", "scatter"},
                 {"mnuFileSavePulseEdgePlotGraphAs", "pulse"},
                 {"mnuFileSaveSmithChartGraphAs", "smith"}};
    for (const auto& s : saves) {
      const QString file = dir.filePath(QLatin1String(s.Kind) + QStringLiteral(".csv"));
      boxes.fileAnswers << file;
      QVERIFY2(v->Commands()->isEnabled(QLatin1String(s.Item)), s.Item);
      v->Commands()->Run(QLatin1String(s.Item));
      QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(file); }, WaitMs), s.Kind);
      const QString verdict = Readback(QLatin1String(s.Kind), file, seen, faults);
      QVERIFY2(verdict.startsWith(QLatin1String("OK ")), qPrintable(QLatin1String(s.Kind) + QStringLiteral(": ") + verdict));
      qInfo().noquote() << s.Kind << verdict << "of" << seen << "cycles";
      // One cycle more than the charts saw is a point missing.
      if (faults.isEmpty())
        QVERIFY(Readback(QLatin1String(s.Kind), file, seen + 1, faults).startsWith(QLatin1String("exit 1: FAIL")));
    }
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));

    // A view the user closes only hides; the station's Show item brings it
    // back with its points.
    for (auto [child, points] : {std::pair{frmVexaWorkStation::ScatterPlot, &scatter->Chart()->Model()},
                                 std::pair{frmVexaWorkStation::PulseEdgePlot, &pulse->Chart()->Model()}}) {
      auto* w = static_cast<frmScatterPlot*>(v->Child(child)->Window());
      const int kept = points->Series(0).ring.Count();
      QVERIFY(kept > 0);
      w->mnuFileClose_Click();
      QVERIFY(!w->isVisible());
      child == frmVexaWorkStation::ScatterPlot ? v->AsWorkStation().mnuToolsScatterPlot_Click() : v->mnuToolsPulseEdgePlot_Click();
      QVERIFY(w->isVisible());
      QCOMPARE(points->Series(0).ring.Count(), kept);
    }
    smith->Chart()->mnuFileClose_Click();
    QVERIFY(!smith->Chart()->isVisible());
    v->mnuToolsSmithChart_Click();
    QVERIFY(smith->Chart()->isVisible());
    QVERIFY(!smith->Chart()->GraphEmpty());

    f.w->mnuFileExit_Click();
    QVERIFY(QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs));
  }

  // The views' own settings are written at the station's unload and read
  // at the next start.
  void settingsSurviveARestart() {
    ClearStore();
    {
      TerminalFixture f;
      f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(ProgramChildren()); };
      f.Load();
      auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
      QVERIFY(v);
      dynamic_cast<clsVexaStripChartWindow*>(v->frmStrip())->Chart()->optBackgroundColor[1]->click();
      dynamic_cast<clsVexaScatterPlotWindow*>(v->frmScatter())->Chart()->optBackgroundColor[1]->click();
      auto* pulse = dynamic_cast<clsVexaPulseEdgePlotWindow*>(v->frmPulseEdge())->Chart();
      pulse->cboPointSize->setCurrentIndex(pulse->cboPointSize->count() - 1);
      f.w->mnuFileExit_Click();
      QVERIFY(QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs));
    }
    TerminalFixture f;
    f.vexaStation = [] { return std::make_unique<frmVexaWorkStation>(ProgramChildren()); };
    f.Load();
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    QCOMPARE(dynamic_cast<clsVexaStripChartWindow*>(v->frmStrip())->Chart()->BackgroundChoice(), 1);
    QCOMPARE(dynamic_cast<clsVexaScatterPlotWindow*>(v->frmScatter())->Chart()->BackgroundColorIndex(), 1);
    auto* pulse = dynamic_cast<clsVexaPulseEdgePlotWindow*>(v->frmPulseEdge())->Chart();
    QCOMPARE(pulse->cboPointSize->currentIndex(), pulse->cboPointSize->count() - 1);
    QCOMPARE(dynamic_cast<clsVexaScatterPlotWindow*>(v->frmScatter())->Chart()->BackgroundColorIndex(), 1);
    f.w->mnuFileExit_Click();
    QVERIFY(QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs));
  }

 private:
  // The four live charts side by side, for a reviewer (not compared).
  static void Picture(frmVexaWorkStation* v, const QString& path) {
    QList<QPixmap> shots;
    int width = 0, height = 0;
    for (int c : {frmVexaWorkStation::StripChart, frmVexaWorkStation::ScatterPlot, frmVexaWorkStation::PulseEdgePlot,
                  frmVexaWorkStation::SmithChart}) {
      shots << v->Child(c)->Window()->grab();
      width += shots.last().width();
      height = std::max(height, shots.last().height());
    }
    QPixmap all(width, height);
    all.fill(Qt::gray);
    QPainter p(&all);
    int x = 0;
    for (const QPixmap& s : shots) {
      p.drawPixmap(x, 0, s);
      x += s.width();
    }
    p.end();
    if (all.save(path)) qInfo().noquote() << "picture:" << path;
  }
};

QTEST_MAIN(tst_VexaChartsEndToEnd)
#include "tst_VexaChartsEndToEnd.moc"
