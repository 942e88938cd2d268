// The Smith chart window's Save and Print: the data file written in steps
// under the wait window (its status texts, cancel), the extension rule,
// the bitmap, failures with their boxes and log lines leaving an old file
// alone, and a print to PDF files, one page per copy.
#include "charts/widgets/clsChartFileCommands.h"
#include "common/clsErrorLog.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened comes back as the marker "<missing>", so a failed comparison tells
// an absent file from an empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

// QVERIFY in a plain helper returns from the helper only: the test is marked failed, yet its next
// line still runs. The file closes when f leaves scope, so the bytes are on disk before the caller
// starts a save over them.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A program that fails to start, or prints nothing, gives an empty string, so the contains()
// checks of the callers fail instead of hanging. Standard error is not part of the result.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The log is declared before the window that is given its address, so it is destroyed after it.
// The status hook captures this, which ties the fixture to its place in memory: it must not be
// copied or moved.
struct Fixture {
  clsErrorLog log;
  frmSmithChartMulti w;
  QStringList status;
  explicit Fixture(int points = 200) {
    w.Load();
    w.ErrorLogObj(&log);
    w.resize(400, 500);
    // Points alternate between channels 0 and 1, so each channel gets half of them: 400 points
    // make 200 rows, the default 200 make 100.
    for (int i = 0; i < points; ++i) w.AppendGammaPoint(qint16(i % 2), PolarNumber{0.4, 0.01 * i});
    // A test that sets its own hook replaces this one and has to append to status itself if it
    // counts the texts later.
    w.FileCommands().SetStatusHook([this](const QString& s) { status << s; });
  }
  clsChartFileCommands& files() { return w.FileCommands(); }
};

}  // namespace

// The temporary folder is shared by every test function and data row of the run, so tests keep to
// file names of their own and one test's output cannot pass for another's.
class tst_frmSmithChartMultiFiles : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void saveShowsRecordStatusAndWritesTheFile() {
    clsScriptedDialogService boxes;
    Fixture f(400);  // 200 rows per channel
    const QString path = m_dir.filePath("smith.csv");
    f.files().WriteGraphToCsvTxt(path, true);
    // The first text names the file, then a record text comes every 64 rows, counted from 1: 1,
    // 65, 129, 193. The next would be 257, past the 200 rows.
    QCOMPARE(f.status, QStringList({"Saving To File: smith.csv", "Saving To File: Record 1 of 200",
                                    "Saving To File: Record 65 of 200", "Saving To File: Record 129 of 200",
                                    "Saving To File: Record 193 of 200"}));
    // The title is read after the save has ended, so the wait window has to be hidden at the end
    // and not deleted.
    QCOMPARE(f.files().frmSaveFileWait->windowTitle(),
             QString("Save To File - smith.csv - Tessaline - ") + modProgram::CompanyName);
    QVERIFY(!f.files().frmSaveFileWait->isVisible());
    QVERIFY(boxes.boxes.isEmpty());
    const QByteArray b = ReadAll(path);
    QVERIFY(b.startsWith("<HEADER>\r\nSmith Chart Data File\r\n"));
    // The 400 points give 200 data lines and not 400, because rows are counted per channel. A
    // stray or missing line end anywhere in the header or the data changes the total of 208.
    QCOMPARE(b.count("\r\n"), 7 + 1 + 200);
  }

  // Cancel arrives while WriteGraphToCsvTxt is still on the call stack, as it would from a button
  // press handled between two slices.
  void cancelLeavesTheOldFile() {
    clsScriptedDialogService boxes;
    Fixture f(400);
    const QString path = m_dir.filePath("old.csv");
    WriteFile(path, "the user's own file\r\n");
    f.files().SetStatusHook([&f](const QString& s) {
      f.status << s;
      // Cancel pressed while the first rows' events run.
      if (s.contains("Record 65 ")) emit f.files().frmSaveFileWait->Canceled();
    });
    f.files().WriteGraphToCsvTxt(path, true);
    QCOMPARE(f.status.last(), QString("Canceling The Save, Please Wait"));
    // Records 1 and 65 were announced and 129 was not, so the writer stopped at the slice in which
    // the cancel came.
    QCOMPARE(f.status.filter("Record").size(), 2);
    QVERIFY(!f.files().frmSaveFileWait->isVisible());
    // The old bytes survive only if the chosen file is neither truncated nor replaced before all
    // rows are written.
    QCOMPARE(ReadAll(path), QByteArray("the user's own file\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
  }

  // Esc in the wait window cancels the save and leaves the chart shown;
  // closing the chart while it saves stops the writer. Either way the
  // file keeps what it held.
  void escapeOrCloseDuringTheSave_data() {
    QTest::addColumn<bool>("closeChart");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<int>("closings");
    QTest::newRow("Esc in the wait window") << false << true << 0;
    QTest::newRow("the chart's close box") << true << false << 1;
  }
  // The hook acts from inside the running save. WriteGraphToCsvTxt returns only when the writer
  // has stopped, so the checks after it need no waiting.
  void escapeOrCloseDuringTheSave() {
    QFETCH(bool, closeChart);
    QFETCH(bool, shownAfter);
    QFETCH(int, closings);
    clsScriptedDialogService boxes;
    Fixture f(400);
    f.w.show();
    // The chart has to be really on screen, or the later isVisible() and Closing checks would say
    // nothing about what Esc or the close box did.
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QSignalSpy closing(&f.w.Events(), &clsChildWindowEvents::Closing);
    const QString path = m_dir.filePath(closeChart ? "closed.csv" : "escaped.csv");
    WriteFile(path, "the user's own file\r\n");
    f.files().SetStatusHook([&](const QString& s) {
      f.status << s;
      if (!s.contains("Record 65 ")) return;
      if (closeChart)
        f.w.close();
      else
        QTest::keyClick(f.files().frmSaveFileWait, Qt::Key_Escape);
    });
    f.files().WriteGraphToCsvTxt(path, true);
    QCOMPARE(f.w.isVisible(), shownAfter);
    // Esc goes to the wait window alone, so the chart raises no Closing; its own close box raises
    // exactly one.
    QCOMPARE(closing.count(), closings);
    QCOMPARE(f.status.filter("Record").size(), 2);
    QVERIFY(!f.files().frmSaveFileWait->isVisible());
    QCOMPARE(ReadAll(path), QByteArray("the user's own file\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
  }

  // Unloading the chart while it saves stops the writer: the chosen file
  // keeps what it held and the stop is logged.
  void unloadDuringTheSaveStopsIt() {
    clsScriptedDialogService boxes;
    Fixture f(400);
    const QString path = m_dir.filePath("unloaded.csv");
    WriteFile(path, "the user's own file\r\n");
    f.files().SetStatusHook([&](const QString& s) {
      f.status << s;
      // Unload runs nested in the save, but the window object itself lives on as a member of the
      // fixture, so its file commands can still be asked afterwards.
      if (s.contains("Record 65 ")) f.w.Unload();
    });
    f.files().WriteGraphToCsvTxt(path, true);
    // The saving state has to be cleared on this early way out too, not only when the last row is
    // written.
    QVERIFY(!f.files().Saving());
    QCOMPARE(f.status.filter("Record").size(), 2);
    QVERIFY(!f.files().frmSaveFileWait->isVisible());
    QCOMPARE(ReadAll(path), QByteArray("the user's own file\r\n"));
    // The log line names the window, the method, the reason and the full path, while the user gets
    // no box.
    QVERIFY(f.log.GetErrorLog().contains(
        QStringLiteral("frmSmithChartMulti: WriteGraphToCsv - the window closed during the save; ") + path));
    QVERIFY(boxes.boxes.isEmpty());
  }

  // The owner unloads and releases the chart from inside its own save (as
  // an exit asked for meanwhile does): Save As returns without touching the
  // freed window and the chosen file keeps what it held.
  void releasedFromInsideItsOwnSave() {
    clsScriptedDialogService boxes;
    clsErrorLog log;
    // The window is on the heap because the test deletes it in the middle of its own call; the
    // QPointer turns null at that moment and so shows that the deletion took place.
    QPointer<frmSmithChartMulti> w = new frmSmithChartMulti;
    w->Load();
    w->ErrorLogObj(&log);
    // Enough rows that the save takes many slices.
    for (int i = 0; i < 40000; ++i) w->AppendGammaPoint(qint16(i % 2), PolarNumber{0.4, 0.01 * (i % 500)});
    const QString path = m_dir.filePath("released.csv");
    WriteFile(path, "the user's own file\r\n");
    bool asked = false;
    w->FileCommands().SetStatusHook([&](const QString& s) {
      // The space after 65 keeps a later count such as 6529 (1 + 64 × 102) from matching, and
      // asked keeps a second timer from being started.
      if (asked || !s.contains("Record 65 ")) return;
      asked = true;
      // The hook is held by the window's file commands, so deleting the window right here would
      // destroy the hook while it runs. The zero timer puts the deletion off until the save next
      // handles events, after the hook has returned.
      QTimer::singleShot(0, [&w] {
        w->Unload();
        delete w.data();
      });
    });
    // The scripted dialog service hands this path to Save As in place of a real file dialog.
    boxes.fileAnswers << path;
    w->mnuFileSaveGraphAs_Click();
    // Without these two checks the test could pass on a save that simply ended before the timer
    // fired.
    QVERIFY(asked);
    QVERIFY(w.isNull());
    QCOMPARE(ReadAll(path), QByteArray("the user's own file\r\n"));
    // The pattern would also list a partly written file left beside the target under a name that
    // begins with "released".
    QCOMPARE(QDir(m_dir.path()).entryList({"released*"}, QDir::Files), QStringList{"released.csv"});
    QVERIFY(boxes.boxes.isEmpty());
  }

  void extensionDecides_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("csv") << "a.csv" << false;
    // The extension is matched without regard to case; any other ending, or none, gives the data
    // file.
    QTest::newRow("upper-case BMP") << "b.BMP" << true;
    QTest::newRow("txt") << "c.txt" << false;
    QTest::newRow("none") << "d" << false;
  }
  void extensionDecides() {
    QFETCH(QString, name);
    QFETCH(bool, bitmap);
    clsScriptedDialogService boxes;
    Fixture f;
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QString path = m_dir.filePath(name);
    boxes.fileAnswers << path;
    f.files().mnuFileSaveGraphAs_Click();
    QVERIFY(boxes.boxes.isEmpty());
    const QByteArray b = ReadAll(path);
    if (bitmap) {
      // A BMP file starts with the two letters BM, so this looks at the content and not at the
      // name.
      QVERIFY(b.startsWith("BM"));
      const QImage img(path, "BMP");
      // The picture of the whole window, as the capture gives it.
      frmCapture capture;
      QCOMPARE(img.size(), capture.CaptureForm(&f.w).size());
      // A widget's width and height leave out the window frame, so a picture of the whole window
      // may be larger but never smaller.
      QVERIFY(img.width() >= f.w.width() && img.height() >= f.w.height());
      if (!QStandardPaths::findExecutable("file").isEmpty())
        QVERIFY(Run("file", {path}).contains("PC bitmap"));
    } else {
      QVERIFY(b.startsWith("<HEADER>\r\nSmith Chart Data File\r\n"));
    }
  }

  void failuresShowTheirBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("data file") << "blocker/x.csv" << "Save Graph As .CSV Error - Tessaline"
                               << "There was an error saving the graph data to the .csv file.\r\n\r\n"
                               << "frmSmithChartMulti: WriteGraphToCsv - ";
    QTest::newRow("bitmap") << "blocker/x.bmp" << "Save Graph As .BMP Error - Tessaline"
                            << "There was an error saving the graph picture to the .bmp file.\r\n\r\n"
                            << "frmSmithChartMulti: WriteGraphToBmp - ";
  }
  void failuresShowTheirBoxes() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    // A file where the folder should be: nothing can be created under it.
    WriteFile(m_dir.filePath("blocker"), "kept\r\n");
    clsScriptedDialogService boxes;
    Fixture f;
    boxes.fileAnswers << m_dir.filePath(name);
    f.files().mnuFileSaveGraphAs_Click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    QCOMPARE(boxes.boxes[0].icon, IDialogService::Icon::Warning);
    QVERIFY(boxes.boxes[0].text.startsWith(text));
    // What follows the fixed text is the reason for the failure, which varies with the system, so
    // only its presence and its form are checked.
    const QString rest = boxes.boxes[0].text.mid(text.size());
    QVERIFY(!rest.isEmpty());
    // Only the bitmap's text carries an error number.
    QCOMPARE(QRegularExpression("^\\d+: ").match(rest).hasMatch(), name.endsWith(".bmp"));
    QVERIFY(f.log.GetErrorLog().contains(logged));
    QVERIFY(!f.files().frmSaveFileWait->isVisible());
    QCOMPARE(ReadAll(m_dir.filePath("blocker")), QByteArray("kept\r\n"));
  }

  void printOnePagePerCopy() {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("poppler-utils are not installed");
    clsScriptedDialogService boxes;
    Fixture f;
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QString pdf = m_dir.filePath("print.pdf");
    QString title;
    // This stands in for the print dialog: it sends the printer to a PDF file, asks for two copies
    // through the reference, and returns true as an accepted dialog does.
    f.files().SetPrintDialog([&](QWidget*, QPrinter& printer, const QString& t, int& copies) {
      title = t;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      copies = 2;
      return true;
    });
    f.w.mnuFilePrintGraph_Click();
    QCOMPARE(title, QString("Print Graph"));
    QVERIFY(boxes.boxes.isEmpty());
    // Two copies become two files, the second with -2 before the extension, and each holds a
    // single page. One file with two pages would fail here.
    for (const QString& file : {pdf, m_dir.filePath("print-2.pdf")})
      QVERIFY2(Run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(file));
    // No override cursor may remain, so every one set while printing has to be restored, or the
    // pointer would stay changed for the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void cancelledPrintDialogPrintsNothing() {
    clsScriptedDialogService boxes;
    Fixture f;
    // Returning false means the dialog was cancelled, which is not an error: no box, no log line
    // and no cursor left behind.
    f.files().SetPrintDialog([](QWidget*, QPrinter&, const QString&, int&) { return false; });
    f.w.mnuFilePrintGraph_Click();
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(f.log.GetErrorLog().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

QTEST_MAIN(tst_frmSmithChartMultiFiles)
#include "tst_frmSmithChartMultiFiles.moc"
