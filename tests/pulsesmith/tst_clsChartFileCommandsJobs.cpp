// The shared File commands over each chart window's texts and job: the
// file written in slices under the wait window, Cancel and a closing
// window leaving the old file byte for byte, and a failure shown in the
// window's own box and log line.
#include "charts/clsStripChartExport.h"
#include "charts/clsXYPlotExport.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "common/clsErrorLog.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithCsvExport.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Runs the same save tests over four chart windows, which differ only in their texts and in the
// job that writes the file. A Subject supplies both, a Fixture joins them to the commands object,
// a parent window and an error log, and a test then calls WriteGraphToCsvTxt and inspects the
// file, the boxes and the log straight after it returns. What happens in the middle of a save is
// reached through the slice hook, which must be set before the save starts. The row count is
// shared by the jobs and the check on the finished file.
constexpr int Rows = 300;

// Test rows carry this as a plain int, which Qt Test can store without registering the type, and
// cast it back. The number also goes into file names.
enum class Window { StripChart, ScatterPlot, PulseEdgePlot, SmithChart };

// One window's texts and a job over Rows points of one series, made as
// the window makes it when a save starts.
struct Subject {
  ChartFileTexts texts;
  clsChartFileCommands::JobSource jobs;
  clsSmithChartStore store;

  // The Smith chart's job source captures this, so a Subject must stay at its address and outlive
  // that source. The two other kinds of source build a fresh snapshot on each call and move it
  // into the job.
  explicit Subject(Window which) {
    switch (which) {
      case Window::StripChart: {
        texts = ChartFileTexts::StripChart();
        jobs = [](const QString& path, bool csv) {
          clsStripChartExport snap;
          clsStripChartExport::Axis a;
          a.strItemText = QStringLiteral("Fwd Power");
          for (int i = 0; i < Rows; ++i) a.points.push_back({QStringLiteral("12:00:00"), 0.5f * i, float(i)});
          snap.axes.append(a);
          return clsStripChartExport::MakeJob(std::move(snap), path, csv);
        };
        break;
      }
      case Window::ScatterPlot:
      case Window::PulseEdgePlot: {
        const XYExportRules rules =
            which == Window::ScatterPlot ? XYExportRules::Scatter() : XYExportRules::PulseEdge();
        texts = ChartFileTexts::XYPlot(rules.strFormName, rules.strFileKind);
        // The rules are captured by value because the local copy ends with this case, long before
        // a save asks for a job.
        jobs = [rules](const QString& path, bool csv) {
          clsXYPlotExport snap;
          snap.rules = rules;
          clsXYPlotExport::Series& s = snap.series[0];
          s.boolWritten = true;
          s.strXText = s.strYText = QStringLiteral("Fwd Power");
          for (int i = 0; i < Rows; ++i) s.points.push_back({QStringLiteral("12:00:00"), 0.5f * i, float(i), 1.0f});
          return clsXYPlotExport::MakeJob(std::move(snap), path, csv);
        };
        break;
      }
      case Window::SmithChart:
        texts = frmSmithChartMulti::FileTexts();
        store.StartStopwatch();
        // The magnitude stays at 0.5 while the angle grows by 0.01 to 2.99, so the points lie
        // inside the unit circle. They go to channel 0, the one channel switched on in the job
        // below.
        for (int i = 0; i < Rows; ++i) store.AppendGammaPoint(0, PolarNumber{0.5, 0.01 * i});
        jobs = [this](const QString& path, bool) {
          return std::make_unique<clsSmithCsvExport>(store, std::array<bool, 4>{true, false, false, false}, path);
        };
        break;
    }
  }
};

// Member order matters: window and subject are built before commands, which takes both, and
// destroyed after it. The log is declared later than commands, so it can only be handed over in
// the constructor's body.
struct Fixture {
  QWidget window;
  Subject subject;
  clsChartFileCommands commands;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  explicit Fixture(Window which) : subject(which), commands(subject.texts, subject.jobs, &window) {
    commands.SetErrorLogObj(log);
    window.resize(200, 100);
  }
};

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY leaves only this helper, not the calling test. The file is closed, and so
// flushed, when f goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void AddWindows() {
  QTest::addColumn<int>("which");
  QTest::newRow("strip chart") << int(Window::StripChart);
  QTest::newRow("scatter plot") << int(Window::ScatterPlot);
  QTest::newRow("pulse-edge plot") << int(Window::PulseEdgePlot);
  QTest::newRow("Smith chart") << int(Window::SmithChart);
}

}  // namespace

// The temporary folder is shared by the rows, so file names include the window's number, and the
// close flag where there is one, to keep rows apart.
class tst_clsChartFileCommandsJobs : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void writesTheWholeFileInSlices_data() { AddWindows(); }
  void writesTheWholeFileInSlices() {
    QFETCH(int, which);
    clsScriptedDialogService boxes;
    // The braces are needed: with round brackets this would declare a function taking a Window
    // named which.
    Fixture f{Window(which)};
    // One step per slice spreads the job over several slices, so the hook gets to run in mid-save.
    f.commands.SetStepsPerSlice(1);
    int hooks = 0;
    bool waitUp = false;
    f.commands.SetSliceHook([&] {
      // The wait window is hidden again before the call returns, so its visibility can only be
      // sampled from in here.
      ++hooks;
      waitUp = waitUp || f.commands.frmSaveFileWait->isVisible();
    });
    const QString path = m_dir.filePath(QStringLiteral("whole%1.csv").arg(which));
    // Older content is put in place first, so the header check below also shows that the save
    // replaced it.
    WriteFile(path, "old\r\n");
    f.commands.WriteGraphToCsvTxt(path, true);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(waitUp);
    QVERIFY2(f.commands.Slices() >= 3, qPrintable(QString::number(f.commands.Slices())));
    QCOMPARE(hooks, f.commands.Slices());
    QVERIFY(!f.commands.Saving());
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
    const QByteArray file = ReadAll(path);
    QVERIFY(file.startsWith("<HEADER>\r\n" + f.subject.texts.strFileKind.toLatin1() + "\r\n"));
    // The 8 skips the marker itself: six characters of <DATA> plus the line end.
    const QByteArray data = file.mid(file.indexOf("<DATA>\r\n") + 8);
    // One heading line and 300 rows make 301 line ends, so a lost or doubled row at a slice
    // boundary would show.
    QCOMPARE(data.count("\r\n"), 1 + Rows);
    QVERIFY(data.startsWith("Time 1,Relative Time "));
    QVERIFY(f.log->GetErrorLog().isEmpty());
  }

  void cancelAndCloseLeaveTheOldFile_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("close");
    // Two passes over four windows give eight rows.
    for (const bool close : {false, true}) {
      const char* how = close ? "closed" : "canceled";
      QTest::addRow("strip chart %s", how) << int(Window::StripChart) << close;
      QTest::addRow("scatter plot %s", how) << int(Window::ScatterPlot) << close;
      QTest::addRow("pulse-edge plot %s", how) << int(Window::PulseEdgePlot) << close;
      QTest::addRow("Smith chart %s", how) << int(Window::SmithChart) << close;
    }
  }
  void cancelAndCloseLeaveTheOldFile() {
    QFETCH(int, which);
    QFETCH(bool, close);
    clsScriptedDialogService boxes;
    Fixture f{Window(which)};
    f.commands.SetStepsPerSlice(1);
    // Both ways out are taken from inside a running save, as a user's click or a closing window
    // would arrive.
    f.commands.SetSliceHook([&] {
      if (close)
        f.commands.StopSave();
      else
        f.commands.frmSaveFileWait->cmdCancel_Click();
    });
    const QString path = m_dir.filePath(QStringLiteral("kept%1%2.csv").arg(which).arg(close));
    WriteFile(path, "the user's own file\r\n");
    f.commands.WriteGraphToCsvTxt(path, true);
    QCOMPARE(ReadAll(path), QByteArray("the user's own file\r\n"));
    // Closing ends the save with the slice whose hook asked for it, while a cancel is acted on one
    // slice later.
    QCOMPARE(f.commands.Slices(), close ? 1 : 2);
    QVERIFY(!f.commands.Saving());
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
    QVERIFY(boxes.boxes.isEmpty());
    // The comparison with close works both ways: the line must be logged for a closed window and
    // must be absent after a cancel, which is the user's own choice.
    QCOMPARE(f.log->GetErrorLog().contains(QStringLiteral("the window closed during the save; ") + path), close);
    if (!close)
      QCOMPARE(f.commands.frmSaveFileWait->Status(), QStringLiteral("Canceling The Save, Please Wait"));
    // Nothing of the job is left beside the file.
    QCOMPARE(QDir(m_dir.path()).entryList({QFileInfo(path).fileName() + "*"}, QDir::Files).size(), 1);
  }

  void failureShowsTheWindowsBox_data() { AddWindows(); }
  void failureShowsTheWindowsBox() {
    QFETCH(int, which);
    // This object is not passed to anything, yet the box turns up in its list, so it has to exist
    // before the save begins.
    clsScriptedDialogService boxes;
    Fixture f{Window(which)};
    // The folders do not exist, so the file cannot be created.
    f.commands.WriteGraphToCsvTxt(m_dir.filePath("no/such/folder/x.csv"), true);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, modProgram::BoxTitle(f.subject.texts.strDataErrorHeading));
    QCOMPARE(boxes.boxes[0].icon, IDialogService::Icon::Warning);
    QVERIFY(boxes.boxes[0].text.startsWith(f.subject.texts.strDataErrorText));
    // Being longer than the window's own text shows that the box adds some detail of the failure
    // after it.
    QVERIFY(boxes.boxes[0].text.size() > f.subject.texts.strDataErrorText.size());
    QVERIFY(f.log->GetErrorLog().contains(f.subject.texts.strFormName + ": " + f.subject.texts.strDataWriter + " - "));
    QVERIFY(!f.commands.Saving());
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
  }
};

// The fixture creates widgets, so a full application object is required here.
QTEST_MAIN(tst_clsChartFileCommandsJobs)
#include "tst_clsChartFileCommandsJobs.moc"
