// The graph list file restored into the real strip chart while the station
// loads its lists from the read-back timer: a file that puts one item on
// two axes gets the chart's duplicate-axis box, but only once the timer's
// step has ended, never as a modal box inside it.
#include "VexaChartsFixture.h"
#include "tests/vexastation/ConnectedStationRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
namespace F = modVexaListFiles;

struct RealChartsStation {
  VexaStationFixture f{false, VexaChartsFixture::ProgramChildren()};
  explicit RealChartsStation(bool load = true) {
    if (load) f.Station->AsWorkStation().Load();
  }
  frmVexaWorkStation& S() { return *f.Station; }
};

// Records, with each box, whether the read-back loop was loading its lists
// (inside its timer step) when the box came up.
class clsStepWatchingBoxes : public clsScriptedDialogService {
 public:
  std::function<bool()> InStep;
  QList<bool> shownInStep;
  Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text, Buttons buttons) override {
    shownInStep.append(InStep && InStep());
    return clsScriptedDialogService::MessageBox(parent, icon, title, text, buttons);
  }
};
}  // namespace

class tst_VexaStripChartListFile : public QObject {
  Q_OBJECT

 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void duplicateAxisBoxWaitsForTheEndOfTheStep() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    F::GraphLine first, second;
    first.Caption = second.Caption = QStringLiteral("Forward Power");
    first.StripActive = second.StripActive = true;
    first.StripAxis = 0;
    second.StripAxis = 1;
    QVERIFY(VexaChartsFixture::WriteText(folder + F::CollectionListFileName, QStringLiteral("Forward Power\r\nReflected Power\r\n")));
    QVERIFY(VexaChartsFixture::WriteText(folder + F::GraphListFileName,
                                         F::WriteGraphLine(first) + F::CrLf + F::WriteGraphLine(second) + F::CrLf));

    ConnectedStationRig<RealChartsStation> c({"Setup Get List"});
    clsStepWatchingBoxes boxes;
    boxes.InStep = [&] { return c.r.S().ReadBackLoop() && c.r.S().ReadBackLoop()->boolLoadingLists; };
    // As ConnectedStationRig::Connect, with the list files in a folder of
    // the test's own.
    c.r.S().AsWorkStation().Load();
    c.r.S().Connection()->DataFolder = [&] { return folder; };
    c.r.S().AsWorkStation().setIOChannelObj(&c.ch);
    c.pump.start();
    c.r.S().AsWorkStation().Connect(nullptr);
    QVERIFY2(c.Until([&] { return c.r.S().ConnectState() == clsVexaConnection::csConnected; }) && c.ListsLoaded(),
             qPrintable(c.r.f.Log->GetErrorLog()));
    QVERIFY(QTest::qWaitFor([&] { return !boxes.boxes.isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("Strip Chart Duplicate Axis Error - Tessaline"));
    QCOMPARE(boxes.shownInStep, QList<bool>{false});
    auto* strip = dynamic_cast<clsVexaStripChartWindow*>(c.r.S().frmStrip());
    QVERIFY(strip);
    QVERIFY(strip->Chart()->chkYActive[0]->isChecked());
    QVERIFY(!strip->Chart()->chkYActive[1]->isChecked());
    QCOMPARE(strip->Chart()->cboYs[1]->currentText(), QStringLiteral("Forward Power"));
    c.pump.stop();
  }
};

QTEST_MAIN(tst_VexaStripChartListFile)
#include "tst_VexaStripChartListFile.moc"
