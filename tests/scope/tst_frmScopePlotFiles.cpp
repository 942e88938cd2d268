// The scope window's cache walk and its File commands, with answered
// dialogs: Open (a copy into the data folder, a cached file neither copied
// nor taking a second slot, a bad header, a cancel), Save All (oldest
// first, replacing, its failures), the copy that keeps the old target on
// any failure, and the add that cannot delete.
#include "commands/clsCommandSurface.h"
#include "common/clsPrinter.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "scope/core/modScopeFileCopy.h"
#include "scope/frmScopePlot.h"
#include "tests/scope/ScopeViewFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

const QString Section = QStringLiteral("VexaScope");

// Fails on a short write as well as on a failed open, so a test never goes on with a truncated
// fixture. Without a valid time the file keeps the time of the write itself.
bool WriteBytes(const QString& path, const QByteArray& bytes, const QDateTime& modified = {}) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
  // The buffered bytes go to disk before the time is set; written afterwards, on close, they would
  // put the modification time back to now.
  f.flush();
  return !modified.isValid() || f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A file that cannot be opened yields a marker text instead of empty bytes, so a comparison fails
// with a telling value and a lost file is not taken for an empty one.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString Name(int k) { return QStringLiteral("cap%1.sbf").arg(k); }

}  // namespace

// Each test puts its files into the data folder first, then calls Make, which fills the window's
// ring from that folder, then sets up the scripted dialogs and runs a command. Files written after
// Make reach the ring only through a command or AddScopeFileName.
class tst_frmScopePlotFiles : public QObject {
  Q_OBJECT

  std::shared_ptr<clsErrorLog> m_log;
  // One valid small capture, built once. Cache appends a digit or two to it, so a copy can be
  // traced to its source by content.
  QByteArray m_good;
  // File names are appended to this directly, so it has to end in a separator.
  QString m_data;

  // The caller owns the window, and show is not called here.
  std::unique_ptr<frmScopePlot> Make() {
    auto w = std::make_unique<frmScopePlot>();
    w->setWinRegistrySection(Section);
    w->setErrorLogObj(m_log);
    w->Form_Load();
    return w;
  }
  // n cached files, the oldest first, each with its own content.
  void Cache(int n) {
    // The times, not the names, carry the order: by name cap10 would come before cap2. Starting a
    // day back, cap0 is the oldest and each later file is one second newer, all of them older than
    // anything a test writes without a time.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    for (int k = 0; k < n; ++k)
      QVERIFY(WriteBytes(m_data + Name(k), m_good + QByteArray::number(k), t0.addSecs(k)));
  }

 private slots:
  void initTestCase() {
    m_good = SbfFixture::Bytes(ScopeViewFixture::Spec(11, "0.001", {"Time(s)", "Forward Power"}, {"%lu", "%f"},
                                                      [](const QString&, int p) { return double(p); }));
    QVERIFY(!m_good.isEmpty());
    m_data = modMain::GetDataFolder();
    // An empty path must stop the run here: init would otherwise point its recursive removal at
    // the working directory. When initTestCase fails, Qt Test runs none of the tests.
    QVERIFY(!m_data.isEmpty());
  }
  // Ring counts are compared as exact numbers, so every test has to start with no cached file and
  // no stored setting. The removal takes the folder itself too, hence the mkpath.
  void init() {
    m_log = std::make_shared<clsErrorLog>();
    modSettings::DeleteSetting(Section);
    QDir d(m_data);
    d.removeRecursively();
    QDir().mkpath(m_data);
  }

  void previousAndNextReadTheWalkedSlots() {
    Cache(3);
    // Rewrites the three files without the appended digit and dates them about 60, 59 and 58
    // seconds back, which keeps cap0 the oldest.
    for (int k = 0; k < 3; ++k) QVERIFY(WriteBytes(m_data + Name(k), m_good, QDateTime::currentDateTime().addSecs(k - 60)));
    auto w = Make();
    QCOMPARE(w->FileRing().Count(), 3);
    w->PlotTimer()->setEnabled(true);
    // Next has to end on the newest file, cap2, and the following Previous on cap1.
    w->findChild<QPushButton*>("cmdScopeNextFile")->click();
    QCOMPARE(w->Reader().FileName(), m_data + Name(2));
    w->cmdScopePreviousFile_Click();
    QCOMPARE(w->Reader().FileName(), m_data + Name(1));
    // Two steps back from cap1: the first reaches cap0 and the second has to stay there, in slot
    // 0, not wrap round to the newest.
    w->cmdScopePreviousFile_Click();
    w->cmdScopePreviousFile_Click();
    QCOMPARE(w->Reader().FileName(), m_data + Name(0));
    QCOMPARE(w->FileRing().CurrentScopeFile(), 0);
  }

  void openFromAnotherFolderCachesACopy() {
    Cache(2);
    auto w = Make();
    QTemporaryDir other;
    const QString source = other.filePath(QStringLiteral("picked.sbf"));
    QVERIFY(WriteBytes(source, m_good));
    // The service is handed to nobody, so it has to exist before the command runs and outlive it.
    // It answers file dialogs from fileAnswers and records message boxes in boxes.
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << source;
    w->mnuFileScopeOpen_Click();
    QVERIFY(dialogs.boxes.isEmpty());
    // Make did not show the window, so this checks that the command did.
    QVERIFY(w->isVisible());
    QCOMPARE(ReadBytes(m_data + "picked.sbf"), m_good);
    QVERIFY(QFile::exists(source));
    QCOMPARE(w->FileRing().FileName(w->NewestScopeFileIndex()), m_data + "picked.sbf");
    // Two cached files plus the copy.
    QCOMPARE(w->FileRing().Count(), 3);
  }

  // The file already lies in the data folder: no copy onto itself (which
  // would destroy it) and no second slot.
  void openOfACachedFileNeitherCopiesNorTakesASecondSlot() {
    QVERIFY(WriteBytes(m_data + "kept.sbf", m_good));
    auto w = Make();
    QCOMPARE(w->FileRing().Count(), 1);
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << m_data + "kept.sbf";
    w->mnuFileScopeOpen_Click();
    QCOMPARE(ReadBytes(m_data + "kept.sbf"), m_good);
    QCOMPARE(w->FileRing().Count(), 1);
    QVERIFY(!QFile::exists(m_data + "kept.sbf.part"));
  }

  void aBadHeaderShowsTheReadBox() {
    auto w = Make();
    QTemporaryDir other;
    const QString source = other.filePath(QStringLiteral("bad.sbf"));
    QVERIFY(WriteBytes(source, "not a scope file\r\n"));
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << source;
    w->mnuFileScopeOpen_Click();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes.at(0).title, QStringLiteral("Error Reading Scope File - Tessaline"));
    QCOMPARE(dialogs.boxes.at(0).text,
             QStringLiteral("There was an error reading the scope file.  Please check the debug log for details."));
    // The refused file must leave no trace, neither a slot in the ring nor a copy in the data
    // folder.
    QVERIFY(w->FileRing().ScopeFileCacheEmpty());
    QVERIFY(!QFile::exists(m_data + "bad.sbf"));
  }

  // A cancel leaves the plot running as it was.
  void aCancelledOpenLeavesThePlotRunning() {
    auto w = Make();
    // No answer is queued, which the service treats as a cancel; the one recorded title shows that
    // the dialog was really asked for.
    clsScriptedDialogService dialogs;
    w->PlotTimer()->setEnabled(true);
    w->mnuFileScopeOpen_Click();
    QCOMPARE(dialogs.dialogTitles.size(), 1);
    QVERIFY(dialogs.boxes.isEmpty());
    QVERIFY(w->PlotTimer()->Enabled());
    QVERIFY(w->FileRing().ScopeFileCacheEmpty());
  }

  // An exit while the Open, Save As or Save All dialog is up unloads the
  // window (the button's command deletes it from inside the dialog): the
  // click ends touching nothing of it, and nothing is copied.
  void exitDuringAFileDialog_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("open") << "opengraph";
    QTest::newRow("save as") << "savegraphas";
    QTest::newRow("save all") << "saveallfiles";
  }
  void exitDuringAFileDialog() {
    QFETCH(QString, button);
    Cache(2);
    // Ownership is given up here because whileShown deletes the window; a unique_ptr would delete
    // it a second time.
    frmScopePlot* w = Make().release();
    // Save All opens its folder dialog only with files in the ring. With none, whileShown would
    // never run and the window would not be deleted.
    QVERIFY(w->FileRing().Count() > 0 || button != "saveallfiles");
    // QPointer turns null when the window is destroyed, so the outcome can be checked without
    // touching the dangling w.
    QPointer<QWidget> window = w;
    QTemporaryDir other;
    const QString source = other.filePath(QStringLiteral("picked.sbf"));
    QVERIFY(WriteBytes(source, m_good));
    clsScriptedDialogService dialogs;
    // Save All asks for a folder, the other two for a file.
    dialogs.fileAnswers << (button == "saveallfiles" ? other.path() : source);
    dialogs.whileShown = [w] {
      w->Form_Unload();
      delete w;
    };
    QAction* b = w->Commands().Button(button);
    QVERIFY(b);
    // A disabled action ignores trigger, so the button is enabled whatever the window's state.
    b->setEnabled(true);
    b->trigger();
    QVERIFY(window.isNull());
    QVERIFY(!QFile::exists(m_data + "picked.sbf"));
    // The source file alone in the folder shows that Save All copied nothing into it.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("picked.sbf")});
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void saveAllWithAnEmptyRingShowsItsBoxOnly() {
    auto w = Make();
    clsScriptedDialogService dialogs;
    w->mnuFileScopeSaveAll_Click();
    QVERIFY(dialogs.dialogTitles.isEmpty());
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes.at(0).title, QStringLiteral("No Scope Files to Save - Tessaline"));
    QCOMPARE(dialogs.boxes.at(0).text, QStringLiteral("There are no scope files in the buffer to save."));
  }

  void saveAllCopiesOldestFirstAndReplaces() {
    Cache(5);
    auto w = Make();
    QTemporaryDir target;
    // An older file under the name of cap2, so that one of the five copies has to replace
    // something.
    QVERIFY(WriteBytes(target.filePath(Name(2)), "old content"));
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << target.path();
    w->mnuFileScopeSaveAll_Click();
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(dialogs.dialogTitles,
             QStringList{"Please choose the destination folder where would like to save the scope files."});
    QStringList names = QDir(target.path()).entryList(QDir::Files, QDir::Time | QDir::Reversed);
    QCOMPARE(names.size(), 5);
    QDateTime last;
    for (int k = 0; k < 5; ++k) {
      QCOMPARE(ReadBytes(target.filePath(Name(k))), m_good + QByteArray::number(k));
      const QDateTime m = QFileInfo(target.filePath(Name(k))).lastModified();
      // Quick copies may share a time stamp, so equal times pass; on the first round there is no
      // earlier time to compare.
      QVERIFY(!last.isValid() || last <= m);
      last = m;
    }
  }

  // Source and target are the same path for each file here, so each must still hold its own
  // content and digit afterwards.
  void saveAllIntoTheDataFolderCopiesNothingOntoItself() {
    Cache(3);
    auto w = Make();
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << m_data;
    w->mnuFileScopeSaveAll_Click();
    QVERIFY(dialogs.boxes.isEmpty());
    for (int k = 0; k < 3; ++k) QCOMPARE(ReadBytes(m_data + Name(k)), m_good + QByteArray::number(k));
  }

  // A cached file gone from disk, or a target that cannot be written (a
  // folder in the way of one name, or a read-only folder): the box, and
  // what was copied before the failure stays.
  void saveAllStopsAtAFailure_data() {
    QTest::addColumn<int>("fault");
    // The number of files copied before the fault is met. Copying goes oldest first, so a fault at
    // cap2 leaves cap0 and cap1 in the target, while a read-only folder stops the very first copy.
    QTest::addColumn<int>("failAt");
    QTest::newRow("a cached file deleted") << 0 << 2;
    QTest::newRow("a target that cannot be replaced") << 1 << 2;
    QTest::newRow("a read-only target folder") << 2 << 0;
  }
  void saveAllStopsAtAFailure() {
    QFETCH(int, fault);
    QFETCH(int, failAt);
    if (fault == 2 && ::geteuid() == 0) QSKIP("the superuser writes into read-only folders");
    Cache(5);
    auto w = Make();
    QTemporaryDir target;
    // The fault is set up after Make, so the ring still lists cap2 when its file is gone. The
    // folder named cap2.sbf is given a subfolder, since a file cannot be moved over a folder that
    // is not empty.
    if (fault == 0)
      QVERIFY(QFile::remove(m_data + Name(2)));
    else if (fault == 1)
      QVERIFY(QDir(target.path()).mkpath(Name(2) + "/inside"));
    else
      QVERIFY(QFile::setPermissions(target.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << target.path();
    w->mnuFileScopeSaveAll_Click();
    // Write permission comes back before the checks, because a failing check returns at once and
    // the temporary folder could then not be cleaned up.
    QFile::setPermissions(target.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One box, not one per remaining file: the first failure ends the whole run.
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes.at(0).title, QStringLiteral("Save All Scope Files Error - Tessaline"));
    QVERIFY(dialogs.boxes.at(0).text.startsWith(
        "There was an error saving the scope files.  Please check the debug log for details.\n\n"));
    QVERIFY(m_log->GetErrorLog().contains("frmScope: mnuFileScopeSaveAll_Click - "));
    // The check is for a plain file, not for mere existence, because in the second row a folder of
    // that name stands in the target.
    for (int k = 0; k < 5; ++k) {
      if (k < failAt)
        QCOMPARE(ReadBytes(target.filePath(Name(k))), m_good + QByteArray::number(k));
      else
        QVERIFY2(!QFileInfo(target.filePath(Name(k))).isFile(), qPrintable(Name(k)));
    }
  }

  // A copy that fails at any step, the final move into place included,
  // leaves the old target whole and no half-written file beside it.
  void aFailedCopyKeepsTheOldTarget_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("the move into place refused") << "rename";
    QTest::newRow("the source gone") << "source";
    QTest::newRow("the source unreadable") << "unreadable";
  }
  void aFailedCopyKeepsTheOldTarget() {
    QFETCH(QString, fault);
    if (fault == "unreadable" && ::geteuid() == 0) QSKIP("the superuser reads unreadable files");
    QTemporaryDir from, to;
    const QString source = from.filePath("new.sbf"), target = to.filePath("new.sbf");
    QVERIFY(WriteBytes(source, m_good));
    QVERIFY(WriteBytes(target, "the old capture"));
    if (fault == "source") QVERIFY(QFile::remove(source));
    if (fault == "unreadable") QVERIFY(QFile::setPermissions(source, QFileDevice::WriteOwner));
    // Left empty in the other two rows, where the copy has to fail by itself before the commit
    // matters.
    modScopeFileCopy::CommitStep refuse;
    if (fault == "rename")
      refuse = [](QSaveFile& f) {
        // After cancelWriting, commit discards the temporary file, leaves the target alone and
        // returns false.
        f.cancelWriting();
        f.commit();  // drops the new copy, as a refused rename does
        return false;
      };
    int number = 0;
    const QString error = modScopeFileCopy::ReplaceCopy(source, target, number, refuse);
    QVERIFY(!error.isEmpty());
    QVERIFY(number != 0);
    QCOMPARE(ReadBytes(target), QByteArray("the old capture"));
    // Hidden files are listed too, so a leftover temporary copy would show up under any name.
    QCOMPARE(QDir(to.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.sbf"});
    // With nothing in the way the same copy replaces the old target.
    if (fault == "rename") {
      QVERIFY(modScopeFileCopy::ReplaceCopy(source, target, number).isEmpty());
      QCOMPARE(ReadBytes(target), m_good);
    }
  }

  // A PDF printer stands in: two copies are two documents, a cancel prints
  // and shows nothing, and the program's printer choice stays as it was.
  void printSendsOneJobPerCopy_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("2 copies") << true;
    QTest::newRow("cancelled") << false;
  }
  void printSendsOneJobPerCopy() {
    QFETCH(bool, accept);
    auto w = Make();
    w->setWindowTitle("VEXA Scope");
    QTemporaryDir out;
    const QString pdf = out.filePath("scope.pdf");
    const QString before = clsPrinter::CurrentPrinterName();
    QString title;
    w->setPrintDialog([&](QWidget*, QPrinter& printer, const QString& t, int& copies) {
      title = t;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      copies = 2;
      return accept;
    });
    clsScriptedDialogService dialogs;
    w->mnuFileScopePrint_Click();
    QCOMPARE(title, QStringLiteral("Print VEXA Scope - Tessaline"));
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(QFile::exists(pdf), accept);
    // The first copy goes to the chosen name and the second to the numbered one; the missing third
    // shows the count is not exceeded.
    QCOMPARE(QFile::exists(clsPrinter::CopyFileName(pdf, 2)), accept);
    QVERIFY(!QFile::exists(clsPrinter::CopyFileName(pdf, 3)));
    QCOMPARE(clsPrinter::CurrentPrinterName(), before);
  }

  void anAddThatCannotDeleteIsLogged() {
    // Fifty files fill the ring, so one more has to push out the oldest, cap0, and delete its
    // file.
    Cache(50);
    auto w = Make();
    QVERIFY(w->FileRing().RingFull());
    const QString oldest = w->FileRing().FileName(w->FileRing().OldestScopeFileIndex());
    QVERIFY(QFile::remove(oldest));
    // A folder with something in it takes the place of the oldest file. Deleting it as a file
    // fails even for the superuser, so unlike the permission tests this one needs no skip.
    QVERIFY(QDir().mkpath(oldest + "/inside"));
    QVERIFY(WriteBytes(m_data + "new.sbf", m_good));
    QVERIFY(!w->AddScopeFileName("new.sbf"));
    QVERIFY(m_log->GetErrorLog().contains("frmScope: AddScopeFileName - "));
    // The refused add must not move the newest slot on: it still names cap49.
    QCOMPARE(w->FileRing().FileName(w->NewestScopeFileIndex()), m_data + Name(49));
  }
};

QTEST_MAIN(tst_frmScopePlotFiles)
#include "tst_frmScopePlotFiles.moc"
