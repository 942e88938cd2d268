/*
 * Checks the chart window's Save Graph As and Print Graph commands by their results: the files on
 * disk, the message boxes, the error log and the wait window. A scripted dialog service answers
 * the file dialogs, and a function passed to the commands replaces the print dialog. Each save
 * takes its data from a strip chart model through a job function, and a hook called between the
 * slices of a save lets a test cancel it, add points or delete the window while the save is still
 * on the call stack. Answers and hooks must therefore be in place before the command is called,
 * since the checks follow directly on its return.
 */
#include "ChartTestSupport.h"
#include "charts/clsStripChartModel.h"
#include "charts/clsStripChartExport.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "common/clsErrorLog.h"
#include "common/clsTerminationRequest.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// A bare window standing in for the strip chart window, one solid colour
// so a print shows whether the picture fills the page, with the strip
// chart's texts and job.
struct Fixture {
  // The member order matters. watch is declared before model, so its null initialiser has run by
  // the time MakeTestStopwatch stores the pointer; declared later, it would be reset to null.
  // commands comes after model and window, so it is destroyed before the two objects it works on.
  Fixture()
      : model(MakeTestStopwatch(watch)),
        commands(
            ChartFileTexts::StripChart(),
            [this](const QString& path, bool csv) {
              // The snapshot is taken when the commands ask for the job, not when the fixture is
              // built, so points a test adds beforehand are part of the export.
              return clsStripChartExport::MakeJob(clsStripChartExport::TakeSnapshot(model), path, csv);
            },
            &window) {
    window.setWindowTitle(QStringLiteral("Strip Chart"));
    window.resize(320, 200);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, Qt::red);
    window.setPalette(p);
    window.setAutoFillBackground(true);
    window.show();
    log = std::make_shared<clsErrorLog>();
    commands.SetErrorLogObj(log);
    model.LoadList({"Fwd Power", "Rev Power", ""}, {false, false, false}, {false, false, false});
    // Only axis 0 is ticked, which is why the expected headings name Fwd Power and not Rev Power.
    model.SetAxisTicked(0, true);
    // The stopwatch is set before each append, giving the points (0.0 s, 10), (0.5 s, 11) and (1.0
    // s, 12).
    for (int i = 0; i < 3; ++i) {
      watch->reading = 0.5 * i;
      model.AppendSinglePoint(0, float(10 + i));
    }
  }
  clsTestStopwatch* watch = nullptr;
  clsStripChartModel model;
  QWidget window;
  clsChartFileCommands commands;
  ErrorLogPtr log;
};

// A file that cannot be opened reads as empty, so comparing with known content also fails when the
// file is missing.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The marker is 8 bytes long: six for <DATA> and two for the line end. Without the marker the
// result is empty, and a check for a heading then fails.
QByteArray AfterHeader(const QByteArray& file) {
  const qsizetype at = file.indexOf("<DATA>\r\n");
  return at < 0 ? QByteArray() : file.mid(at + 8);
}

// Returns the program's standard output, or an empty string when it cannot start, takes longer
// than 30 seconds or exits with a code other than 0. Callers look for expected text in the result,
// so each of these cases fails their check.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace

// The temporary folder is shared by the tests of this class, so each uses file names of its own.
class tst_clsChartFileCommands : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void saveChoosesTheFormatByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("headingStart");
    QTest::newRow("csv") << "a.csv" << QByteArray("Time 1,Relative Time (sec) X1,Fwd Power Y1\r\n");
    // The upper-case extension shows that case is ignored. Text files separate columns with
    // semicolons and pad them, while a name with no extension or an unknown one gets the comma
    // format.
    QTest::newRow("txt") << "b.TXT" << QByteArray("Time 1;                        Relative");
    QTest::newRow("no dot") << "c" << QByteArray("Time 1,Relative Time (sec) X1,Fwd Power Y1\r\n");
    QTest::newRow(".dat") << "d.dat" << QByteArray("Time 1,Relative Time (sec) X1,Fwd Power Y1\r\n");
  }
  void saveChoosesTheFormatByExtension() {
    QFETCH(QString, name);
    QFETCH(QByteArray, headingStart);
    // Declared before the fixture, so that it outlives the commands that ask it for answers.
    clsScriptedDialogService boxes;
    Fixture f;
    const QString path = m_dir.filePath(name);
    boxes.fileAnswers << path;
    f.commands.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.dialogTitles, QStringList{"Save Graph As - Tessaline"});
    QCOMPARE(boxes.dialogFilters,
             QStringList{"Comma Separated Value (*.csv)|*.csv|Text File (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp|All Files "
                         "(*.*)|*.*"});
    const QByteArray file = ReadAll(path);
    QVERIFY(file.startsWith("<HEADER>\r\nStrip Chart Data File\r\n"));
    QVERIFY2(AfterHeader(file).startsWith(headingStart), AfterHeader(file).constData());
    // Four line ends are the heading and the fixture's three points; the last row is terminated
    // too.
    QCOMPARE(AfterHeader(file).count("\r\n"), 4);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
    QCOMPARE(f.commands.frmSaveFileWait->windowTitle(),
             QStringLiteral("Save To File - Tessaline - Norvane Devices, Inc."));
  }

  void bitmapOfTheWindow() {
    clsScriptedDialogService boxes;
    Fixture f;
    const QString path = m_dir.filePath("shot.bmp");
    boxes.fileAnswers << path;
    f.commands.mnuFileSaveGraphAs_Click();
    QVERIFY(boxes.boxes.isEmpty());
    // The file tool judges by content, so a wrong format under a .bmp name would be noticed. Where
    // the tool is not installed, Run returns an empty string and the test fails rather than skips.
    QVERIFY(Run("file", {"-b", path}).startsWith("PC bitmap"));
    QImageReader r(path);
    QCOMPARE(r.size(), f.window.grab().size());
    QCOMPARE(QImage(path).pixelColor(5, 5), QColor(Qt::red));
  }

  void cancelledSaveDialogWritesNothing() {
    // No file answer is queued, which the scripted dialog treats as Cancel. The title count below
    // shows that the dialog was still asked for.
    clsScriptedDialogService boxes;
    Fixture f;
    QSignalSpy shown(f.commands.tmrSave, &clsXTimer::Tick);
    f.commands.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.dialogTitles.size(), 1);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(shown.size(), 0);
  }

  // A big export cancelled from the wait window: the old file stays.
  void cancelKeepsTheOldFile() {
    clsScriptedDialogService boxes;
    Fixture f;
    for (int i = 0; i < 99999; ++i) f.model.AppendSinglePoint(0, float(i));
    const QString path = m_dir.filePath("cancel.csv");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    bool waitUp = false;
    // The wait window is up only while the save runs and is hidden again on return, so its
    // visibility has to be read from inside the hook.
    f.commands.SetSliceHook([&] {
      waitUp = f.commands.frmSaveFileWait->isVisible();
      f.commands.frmSaveFileWait->cmdCancel_Click();
    });
    f.commands.WriteGraphToCsvTxt(path, true);
    QVERIFY(waitUp);
    // The slice after the Cancel is the last.
    QCOMPARE(f.commands.Slices(), 2);
    QCOMPARE(f.commands.frmSaveFileWait->Status(), QStringLiteral("Canceling The Save, Please Wait"));
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
  }

  // The owner releases the window, and with it the file commands, while
  // the save waits (an exit asked for meanwhile, by SIGTERM or by the
  // owner itself): Save As returns without touching what was freed, the
  // chosen file keeps what it held and no temporary file is left.
  void releasedFromInsideItsOwnSave_data() {
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("the owner releases it") << false;
    QTest::newRow("SIGTERM during Save As") << true;
  }
  void releasedFromInsideItsOwnSave() {
    QFETCH(bool, bySignal);
    clsScriptedDialogService boxes;
    clsTestStopwatch* watch = nullptr;
    clsStripChartModel model(MakeTestStopwatch(watch));
    model.LoadList({"Fwd Power", "", ""}, {false, false, false}, {false, false, false});
    model.SetAxisTicked(0, true);
    for (int i = 0; i < 99999; ++i) model.AppendSinglePoint(0, float(i));
    // A folder of its own, so that the listing at the end can show that nothing but the chosen
    // file is there.
    QTemporaryDir dir;
    const QString path = dir.filePath("released.csv");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    QPointer<QWidget> window = new QWidget;
    window->show();
    // The window is passed a second time as the parent, so deleting it deletes the commands as
    // well. The QPointers turn null at that moment, which is how the test sees both releases after
    // the call returns.
    QPointer<clsChartFileCommands> commands = new clsChartFileCommands(
        ChartFileTexts::StripChart(),
        [&model](const QString& p, bool csv) {
          return clsStripChartExport::MakeJob(clsStripChartExport::TakeSnapshot(model), p, csv);
        },
        window, window);
    clsTerminationRequest request;
    // The watch must be in place before the hook raises SIGTERM, whose default action would end
    // the test program.
    if (bySignal) QVERIFY(request.WatchSignals());
    connect(&request, &clsTerminationRequest::Requested, window, [&window] { delete window.data(); });
    int slices = 0;
    commands->SetSliceHook([&] {
      // Only the first slice asks for the exit. The count of 1 checked below means that no further
      // slice ran once the window was gone.
      if (++slices != 1) return;
      if (bySignal)
        ::raise(SIGTERM);
      else
        QTimer::singleShot(0, &request, &clsTerminationRequest::Request);
    });
    boxes.fileAnswers << path;
    commands->mnuFileSaveGraphAs_Click();
    QVERIFY(window.isNull());
    QVERIFY(commands.isNull());
    QVERIFY(request.IsRequested());
    QCOMPARE(slices, 1);
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"released.csv"});
    QVERIFY(boxes.boxes.isEmpty());
  }

  // Points keep arriving while the file is written: the export holds the
  // rows of the moment it started, and it ends.
  void appendsDuringTheSave() {
    clsScriptedDialogService boxes;
    Fixture f;
    // With the fixture's three points this makes 100002 appended, yet 99999 rows are expected
    // below: the axis keeps no more than that.
    for (int i = 0; i < 99999; ++i) f.model.AppendSinglePoint(0, float(i));
    int hooks = 0;
    f.commands.SetSliceHook([&] {
      ++hooks;
      // The values appended before the save run from 0 to 99998, so a row with -1 can only be a
      // point that arrived during it.
      for (int i = 0; i < 5000; ++i) f.model.AppendSinglePoint(0, -1.0f);
      if (hooks == 2) f.model.mnuViewClearAllAxes_Click();
    });
    const QString path = m_dir.filePath("appends.csv");
    f.commands.WriteGraphToCsvTxt(path, true);
    QVERIFY(hooks >= 1);
    const QList<QByteArray> lines = AfterHeader(ReadAll(path)).split('\n');
    // The heading, 99999 rows and the empty piece that split leaves after the last line feed.
    QCOMPARE(lines.size(), 1 + 99999 + 1);
    // Splitting at the line feed leaves the carriage return on each row, hence the \r in the
    // pattern.
    for (const QByteArray& l : lines) QVERIFY(!l.endsWith(",-1\r"));
  }

  void failuresShowTheirBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("data file") << "no/such/folder/x.csv" << "Save Graph As Error - Tessaline"
                               << "There was an error saving the graph data to the file.\r\n\r\n"
                               << "frmStripChart: WriteGraphToCsvTxt - ";
    QTest::newRow("bitmap") << "no/such/folder/x.bmp" << "Save Graph As .BMP Error - Tessaline"
                            << "There was an error saving the graph picture to the .bmp file.\r\n\r\n"
                            << "frmStripChart: WriteGraphToBMP - ";
  }
  void failuresShowTheirBoxes() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    clsScriptedDialogService boxes;
    Fixture f;
    boxes.fileAnswers << m_dir.filePath(name);
    f.commands.mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    QCOMPARE(boxes.boxes[0].icon, IDialogService::Icon::Warning);
    QVERIFY(boxes.boxes[0].text.startsWith(text));
    // The box must say more than its fixed opening: the reason for the failure follows it.
    QVERIFY(boxes.boxes[0].text.size() > text.size());
    QVERIFY(f.log->GetErrorLog().contains(logged));
    QVERIFY(!f.commands.frmSaveFileWait->isVisible());
  }

  void printFillsOnePagePerCopy() {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
      QSKIP("poppler-utils are not installed");
    clsScriptedDialogService boxes;
    Fixture f;
    const QString pdf = m_dir.filePath("print.pdf");
    QString title;
    // Stands in for the print dialog: it directs the printer to a PDF file, sets the number of
    // copies and returns true for accepted.
    f.commands.SetPrintDialog([&](QWidget*, QPrinter& printer, const QString& t, int& copies) {
      title = t;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      copies = 2;
      return true;
    });
    f.commands.mnuFilePrintGraph_Click();
    QCOMPARE(title, QStringLiteral("Print Strip Chart - Tessaline"));
    QVERIFY(boxes.boxes.isEmpty());
    // Each copy is a file of its own with a single page. The second takes the suffix -2, and the
    // check after the loop makes sure there is no third.
    for (const QString& file : {pdf, m_dir.filePath("print-2.pdf")}) {
      QVERIFY2(Run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(file));
      // pdftoppm adds .png to the name it is given, so the picture is read from
      // print.pdf.page.png.
      const QString png = file + ".page";
      QCOMPARE(QProcess::execute("pdftoppm", {"-r", "30", "-png", "-singlefile", file, png}), 0);
      const QImage page(png + ".png");
      QVERIFY(!page.isNull());
      // The red picture covers the page up to the printer's margins.
      int left = page.width(), right = -1, top = page.height(), bottom = -1;
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
          const QColor c = page.pixelColor(x, y);
          if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
        }
      // On a page 250 pixels wide the red must span more than 200. If no red is found, right is
      // still -1 and left the page width, so the difference is negative and the check fails.
      QVERIFY(right - left > page.width() * 8 / 10);
      QVERIFY(bottom - top > page.height() * 8 / 10);
    }
    QVERIFY(!QFile::exists(m_dir.filePath("print-3.pdf")));
  }

  void cancelledPrintDialogPrintsNothing() {
    clsScriptedDialogService boxes;
    Fixture f;
    const QString pdf = m_dir.filePath("never.pdf");
    // The printer is set up as for a real print before the dialog is refused, so a print that went
    // ahead anyway would leave never.pdf behind.
    f.commands.SetPrintDialog([&](QWidget*, QPrinter& printer, const QString&, int&) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return false;
    });
    f.commands.mnuFilePrintGraph_Click();
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(boxes.boxes.isEmpty());
  }
};

// Supplies a main with a QApplication, which the windows here need, and runs the private slots; a
// slot whose name ends in _data provides the rows for the test it is named after.
QTEST_MAIN(tst_clsChartFileCommands)
#include "tst_clsChartFileCommands.moc"
