/*
 * Tests the shared helpers of modMain: the data folder, reading and saving whole files, file
 * dialogs, text formatting, clipboard actions and window icons. The file cases use a temporary
 * folder and compare the bytes on disk through helpers of their own, so a fault in the module
 * cannot hide itself. A scripted dialog service stands in for the user: it hands out prepared file
 * answers and records message boxes, and it must exist before the call that needs it. Failures are
 * provoked for real, by size limits, full disks and read-only file systems.
 */
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "tests/support/SmallFileSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QPointer>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
// The marker separates a file that cannot be opened from an empty one, since an empty array is a
// correct result in some rows.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}
// WriteOnly cuts an existing file to nothing first. The file is flushed and closed when f goes out
// of scope, so callers can use the path straight away.
void PutBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(b);
}
// Needs owner read and write and none of the group or other bits: mode 0600 passes, 0640 fails.
// Owner execute is not looked at.
bool OwnerOnly(QFileDevice::Permissions p) {
  const auto groupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
  return (p & groupOrOther) == 0 && (p & QFile::ReadOwner) && (p & QFile::WriteOwner);
}
}  // namespace

class tst_modMain : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this before every test function and data row, so a folder remembered by one case
  // cannot reach the next.
  void init() { modMain::ResetDataFolderCache(); }

  void dataFolderCreatedAndKept() {
    const QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // Must come before the removal below: with an empty base the path would start at the root of
    // the file system.
    QVERIFY(!base.isEmpty());
    QDir(base + QStringLiteral("/Ondrea")).removeRecursively();
    const QString folder = modMain::GetDataFolder();
    // The folder ends in a slash, which is why DataFilePath can simply append the file name.
    QCOMPARE(folder, QDir::cleanPath(base) + QStringLiteral("/Ondrea/Orlimbo/"));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(modMain::DataFilePath(QStringLiteral("IpList.txt")), folder + QStringLiteral("IpList.txt"));
    // Kept: a later call does not look at the file system again.
    QDir(base + QStringLiteral("/Ondrea")).removeRecursively();
    QCOMPARE(modMain::GetDataFolder(), folder);
    // The path is still returned although the folder is gone, so the kept value is neither checked
    // nor created again.
    QVERIFY(!QFileInfo::exists(folder));
  }

  void dataFolderFailureIsEmptyAndNotKept() {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir tmp;
    const QString blocker = tmp.filePath(QStringLiteral("afile"));
    PutBytes(blocker, "x");
    // A file where a folder should be: no folder can be made below it.
    qputenv("XDG_DATA_HOME", blocker.toLocal8Bit());
    QCOMPARE(modMain::GetDataFolder(), QString());
    QCOMPARE(modMain::DataFilePath(QStringLiteral("IpList.txt")), QString());
    // An empty base must not turn into a relative path, which would create the folders in the
    // current directory.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("Ondrea"))));
    // Not kept: once the location is usable the next call succeeds.
    qputenv("XDG_DATA_HOME", tmp.path().toLocal8Bit());
    QCOMPARE(modMain::GetDataFolder(), tmp.path() + QStringLiteral("/Ondrea/Orlimbo/"));
    qputenv("XDG_DATA_HOME", saved);
    // The remembered folder lies in tmp, which is deleted at the end of this test.
    modMain::ResetDataFolderCache();
  }

  void allBytesRoundTrip() {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bytes.bin"));
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    all += all;  // and twice, CR LF pairs included
    PutBytes(path, all);
    QString text;
    QVERIFY(modMain::ReadWholeFile(path, text));
    QCOMPARE(text.size(), 512);
    // Each byte becomes the character with the same number, as in Latin-1: byte 0x80 must give
    // U+0080. Decoding as UTF-8 or a Windows code page would change the upper half and break the
    // way back.
    for (int i = 0; i < 256; ++i) QCOMPARE(int(text.at(i).unicode()), i);
    const QString copy = tmp.filePath(QStringLiteral("copy.bin"));
    clsScriptedDialogService dialogs;
    QVERIFY(modMain::WriteWholeFile(copy, text));
    QCOMPARE(ReadBytes(copy), all);
    QVERIFY(dialogs.boxes.isEmpty());
  }

  void writeAddsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three letters") << "abc" << QByteArray("abc");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("line ends kept") << "a\r\nb\n" << QByteArray("a\r\nb\n");
  }

  void writeAddsNothing() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.txt"));
    // The old content is longer than each of the new texts, so a write that failed to shorten the
    // file would leave a visible tail.
    PutBytes(path, "old content that is longer");
    clsScriptedDialogService dialogs;
    QVERIFY(modMain::WriteWholeFile(path, text));
    QCOMPARE(ReadBytes(path), bytes);
  }

  void replacingKeepsLinkAndPermissions() {
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("real.txt"));
    const QString link = tmp.filePath(QStringLiteral("link.txt"));
    PutBytes(target, "old");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(target, link));
    clsScriptedDialogService dialogs;
    // Replacing a file by renaming a new one over it would turn the link into a plain file, so the
    // save has to work on the file the link names.
    QVERIFY(modMain::WriteWholeFile(link, QStringLiteral("new text")));
    // Saved through the link: the link stays a link, the file it names
    // gets the text and keeps its owner-only permissions.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(target), QByteArray("new text"));
    QVERIFY(OwnerOnly(QFile::permissions(target)));
    QVERIFY(modMain::WriteWholeFile(target, QStringLiteral("again")));
    QVERIFY(OwnerOnly(QFile::permissions(target)));
  }

  void readMissingFileFails() {
    QString text = QStringLiteral("unchanged");
    QString error;
    QVERIFY(!modMain::ReadWholeFile(QStringLiteral("/nonexistent/none.txt"), text, &error));
    // The output text is filled only on success, so a caller can keep its earlier content after a
    // failed read.
    QCOMPARE(text, QStringLiteral("unchanged"));
    QVERIFY(!error.isEmpty());
  }

  void failedWriteIsVisibleAndKeepsOldFile_data() {
    QTest::addColumn<bool>("parentIsFile");
    QTest::newRow("parent is a file") << true;
    QTest::newRow("file size limit") << false;
  }

  void failedWriteIsVisibleAndKeepsOldFile() {
    QFETCH(bool, parentIsFile);
    QTemporaryDir tmp;
    const QString old = tmp.filePath(QStringLiteral("old.txt"));
    PutBytes(old, "precious");
    QString target = old;
    // A path below a regular file cannot be opened at all, whereas the other row fails later,
    // while bytes are being written. The old file must survive both.
    if (parentIsFile) target = old + QStringLiteral("/inside.txt");
    clsScriptedDialogService dialogs;
    bool ok = true;
    if (parentIsFile) {
      ok = modMain::WriteWholeFile(target, QStringLiteral("new text"));
    } else {
      // Tests run as root, so folder permissions stop nothing; a file size
      // limit makes the write itself fail, as a full disk would.
      struct rlimit saved {};
      QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
      // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns
      // an error instead.
      auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = saved;
      // Only the soft limit drops, so it can be raised again afterwards. Four bytes are too few
      // for the 22 of the new text, and the limit is lifted before the checks because it holds for
      // the whole process.
      small.rlim_cur = 4;
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
      ok = modMain::WriteWholeFile(target, QStringLiteral("a much longer new text"));
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, oldHandler);
    }
    QVERIFY(!ok);
    QCOMPARE(ReadBytes(old), QByteArray("precious"));
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Save To File Error - Tessaline"));
    QVERIFY(dialogs.boxes[0].text.startsWith(
        QStringLiteral("There was an error saving the data to the file.\r\n\r\n")));
    // The fixed opening takes 51 characters with its line ends, so a longer text means that a
    // reason follows it.
    QVERIFY(dialogs.boxes[0].text.size() > 52);
    // No stray temporary file is left beside the old one.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
  }

  // Every byte value survives a read that passes through several pieces.
  void readWholeFileTakesEveryByteInPieces() {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("big.bin"));
    QByteArray bytes;
    // The factor 7 is odd, so each block of 256 holds every byte value once, and i / 256 shifts
    // the pattern from one block to the next. The 17 extra bytes keep the length off a round size,
    // so the last piece is a short one.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i) bytes.append(char((i * 7 + i / 256) & 0xFF));
    PutBytes(path, bytes);
    QString text;
    QVERIFY(modMain::ReadWholeFile(path, text));
    QCOMPARE(text.size(), bytes.size());
    QCOMPARE(text.toLatin1(), bytes);
  }

  // A reader with a size cap is refused before anything is read.
  void readWholeFileChecksItsCapFirst_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("ok");
    QTest::newRow("below") << 99 << 100 << true;
    QTest::newRow("at the cap") << 100 << 100 << true;
    QTest::newRow("one over") << 101 << 100 << false;
    // The cap is inclusive and -1 switches it off, while 0 is a real cap that only an empty file
    // meets.
    QTest::newRow("no cap") << 5000 << -1 << true;
    QTest::newRow("empty file, cap 0") << 0 << 0 << true;
  }
  void readWholeFileChecksItsCapFirst() {
    QFETCH(int, size);
    QFETCH(int, cap);
    QFETCH(bool, ok);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.txt"));
    PutBytes(path, QByteArray(size, 'a'));
    QString text = QStringLiteral("unchanged");
    QString error;
    QCOMPARE(modMain::ReadWholeFile(path, text, &error, cap), ok);
    if (ok) {
      QCOMPARE(text, QString(size, u'a'));
    } else {
      QCOMPARE(text, QStringLiteral("unchanged"));
      // The numbers can be fixed here because only the row with 101 bytes against 100 fails. The
      // text must stay as it was, just as for a missing file.
      QCOMPARE(error, QStringLiteral("1: The file holds 101 bytes; at most 100 bytes can be read"));
    }
  }

  // A file over the cap moves to the first free "-too-large" name beside it
  // and the note names that; one within the cap, or none, stays put.
  void oversizedFileIsSetAside_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("taken");  // names already beside it
    QTest::addColumn<QString>("aside");      // empty: nothing moved
    QTest::newRow("over the cap") << "list.csv" << 101 << QStringList{} << "list-too-large.csv";
    // The addition goes before the suffix, and a number follows only when the plain name is taken:
    // list-too-large.csv first, then list-too-large-2.csv.
    QTest::newRow("first name taken") << "list.csv" << 101 << QStringList{"list-too-large.csv"}
                                      << "list-too-large-2.csv";
    QTest::newRow("no suffix") << "list" << 101 << QStringList{} << "list-too-large";
    QTest::newRow("at the cap") << "list.csv" << 100 << QStringList{} << QString();
    QTest::newRow("no file") << "list.csv" << -1 << QStringList{} << QString();
  }
  void oversizedFileIsSetAside() {
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QStringList, taken);
    QFETCH(QString, aside);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(name);
    // A size of -1 stands for no file, which is different from an empty one and leaves nothing to
    // move.
    if (size >= 0) PutBytes(path, QByteArray(size, 'a'));
    for (const QString& t : taken) PutBytes(tmp.filePath(t), "kept");
    const QString note = modMain::SetAsideOversizedFile(path, 100);
    if (aside.isEmpty()) {
      QCOMPARE(note, QString());
      QCOMPARE(QFileInfo::exists(path), size >= 0);
      return;
    }
    QCOMPARE(note, QStringLiteral("; Kept As: ") + tmp.filePath(aside));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QFileInfo(tmp.filePath(aside)).size(), qint64(size));
    // The four bytes of "kept" are still there, so the move did not overwrite a file set aside
    // earlier.
    for (const QString& t : taken) QCOMPARE(QFileInfo(tmp.filePath(t)).size(), qint64(4));
  }

  // The text is the only full-size buffer: reading a 96 MiB file raises the
  // peak memory by about its text (two bytes a character), not by a second
  // copy of the bytes on top.
  void readWholeFileNeedsOneBuffer() {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("big.txt"));
    const qint64 size = 96ll * 1024 * 1024;
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Written in blocks of 1 MiB because the figure measured below is a high-water mark.
      // Building all 96 MiB in memory here would raise the mark beforehand and hide what the read
      // adds.
      const QByteArray block(1 << 20, 'z');
      for (qint64 done = 0; done < size; done += block.size()) QCOMPARE(f.write(block), qint64(block.size()));
    }
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    qint64 grown = 0;
    {
      QString text;
      QVERIFY(modMain::ReadWholeFile(path, text));
      QCOMPARE(qint64(text.size()), size);
      struct rusage after {};
      getrusage(RUSAGE_SELF, &after);
      // Linux gives ru_maxrss in kilobytes. The text alone takes 2 x 96 = 192 MiB and a second
      // copy of the bytes would make 288; the limit of 2.6 x 96, about 250 MiB, lies between them
      // with room for other allocations.
      grown = qint64(after.ru_maxrss - before.ru_maxrss) * 1024;  // kB
    }
    qInfo("peak memory grew by %lld MiB for a %lld MiB file", grown >> 20, size >> 20);
    // Text 2 x size; a whole byte copy beside it would make 3 x.
    QVERIFY2(grown < size * 26 / 10, qPrintable(QString::number(grown / (1024 * 1024)) + " MiB"));
  }

  // Saving onto a full disk keeps the old content and tells the user why.
  void saveOntoAFullDiskSaysSo_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("small text") << 100;
    // A small text can fail as late as the final flush, a large one already during the writing;
    // both have to be reported as a full disk.
    QTest::newRow("larger than the write buffer") << 100000;
  }
  void saveOntoAFullDiskSaysSo() {
    QFETCH(int, size);
    SmallFileSystem fs(256);
    // The small file system may not be available on every machine, and why then holds the reason
    // for skipping.
    if (!fs.why().isEmpty()) QSKIP(qPrintable(fs.why()));
    const QString old = fs.path(QStringLiteral("old.txt"));
    PutBytes(old, "precious");
    // Filled only after the old file is in place, so the old content is complete and just the new
    // save runs out of space.
    fs.Fill();
    clsScriptedDialogService dialogs;
    QVERIFY(!modMain::WriteWholeFile(old, QString(size, u'n')));
    QCOMPARE(ReadBytes(old), QByteArray("precious"));
    QCOMPARE(dialogs.boxes.size(), 1);
    const QString text = dialogs.boxes[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("There was an error saving the data to the file.\r\n\r\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("The disk is full.")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Unknown error")), qPrintable(text));
    QString error;
    // The lower-level save shows no box and passes on the system's own wording, while
    // WriteWholeFile gives the user the plainer sentence checked above.
    QVERIFY(!modMain::SaveBytesAtomically(old, QByteArray(size, 'n'), &error));
    QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
  }

  // A folder the program may not write into is named as the reason.
  void saveIntoAReadOnlyFolderSaysSo() {
    SmallFileSystem fs(256);
    if (!fs.why().isEmpty()) QSKIP(qPrintable(fs.why()));
    const QString old = fs.path(QStringLiteral("old.txt"));
    PutBytes(old, "precious");
    // Root passes permission checks, so the file system itself is made
    // read-only.
    QVERIFY(fs.MakeReadOnly(true));
    clsScriptedDialogService dialogs;
    QVERIFY(!modMain::WriteWholeFile(old, QStringLiteral("new")));
    QCOMPARE(ReadBytes(old), QByteArray("precious"));
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY2(dialogs.boxes[0].text.contains(QStringLiteral("The folder is not writable.")),
             qPrintable(dialogs.boxes[0].text));
  }

  void saveDialogNeverEmptiesUpFront_data() {
    QTest::addColumn<bool>("truncate");
    QTest::newRow("truncate flag") << true;
    QTest::newRow("no flag") << false;
  }

  void saveDialogNeverEmptiesUpFront() {
    QFETCH(bool, truncate);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("log.txt"));
    PutBytes(path, "keep me");
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    modMain::DialogState dlg;
    QCOMPARE(modMain::ShowSaveDialog(dlg, QStringLiteral("Save As - Tessaline"), QStringLiteral("All Files (*.*)|*.*"),
                                     truncate),
             modMain::DialogResult::Chosen);
    // Choosing a name must leave the content alone even with the truncate flag, so the old file is
    // still whole if the later save fails or does not happen.
    QCOMPARE(ReadBytes(path), QByteArray("keep me"));
    QCOMPARE(dlg.FileName, path);
    QCOMPARE(dlg.FileTitle, QStringLiteral("log.txt"));
    // A choice also makes the chosen file's folder the current one, which the cancel and Gone
    // cases compare against.
    QCOMPARE(QDir::currentPath(), tmp.path());
    QCOMPARE(dialogs.dialogTitles, QStringList{QStringLiteral("Save As - Tessaline")});
  }

  // An exit while a file dialog is up releases the owner of its state:
  // the dialog answers Gone, writes nothing into the state and leaves the
  // current folder alone.
  void dialogWhoseOwnerGoesMeanwhile_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
  }
  void dialogWhoseOwnerGoesMeanwhile() {
    QFETCH(bool, save);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("chosen.txt"));
    PutBytes(path, "x");
    // The dialog state is a member of the owner, so deleting the owner destroys the state while
    // the dialog function still holds a reference to it. Passing the owner as the last argument
    // lets the function notice this.
    struct Owner : QObject {
      modMain::DialogState dlg;
    };
    auto* owner = new Owner;
    QPointer<QObject> watch = owner;
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    dialogs.whileShown = [owner] { delete owner; };
    // Moved away from the file's folder first, so that a wrong change of folder would show.
    QDir::setCurrent(QDir::rootPath());
    const QString filter = QStringLiteral("Text Files (*.txt)|*.txt");
    const modMain::DialogResult r =
        save ? modMain::ShowSaveDialog(owner->dlg, QStringLiteral("Save"), filter, false, owner)
             : modMain::ShowOpenDialog(owner->dlg, QStringLiteral("Open"), filter, owner);
    QCOMPARE(r, modMain::DialogResult::Gone);
    QVERIFY(watch.isNull());
    QCOMPARE(QDir::currentPath(), QDir::rootPath());
    // The prepared answer was used up, so a file really was chosen and then dropped because its
    // owner had gone.
    QVERIFY(dialogs.fileAnswers.isEmpty());
  }

  void openDialogOutcomes() {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recipe.tsr"));
    PutBytes(path, "x");
    clsScriptedDialogService dialogs;
    // One answer for each call: a file, an empty string for a cancel, and a path ending in a
    // slash, which names a folder but no file.
    dialogs.fileAnswers << path << QString() << tmp.path() + QStringLiteral("/");
    modMain::DialogState dlg;
    const QString filter = QStringLiteral("Recipe Files (*.tsr)|*.tsr");
    QDir::setCurrent(QDir::rootPath());
    QCOMPARE(modMain::ShowOpenDialog(dlg, QStringLiteral("Open"), filter), modMain::DialogResult::Chosen);
    QCOMPARE(QDir::currentPath(), tmp.path());
    QCOMPARE(dlg.FileTitle, QStringLiteral("recipe.tsr"));
    // A cancel is told apart from a choice and changes nothing.
    QDir::setCurrent(QDir::rootPath());
    QCOMPARE(modMain::ShowOpenDialog(dlg, QStringLiteral("Open"), filter), modMain::DialogResult::Canceled);
    QCOMPARE(dlg.FileName, path);
    QCOMPARE(QDir::currentPath(), QDir::rootPath());
    QCOMPARE(modMain::ShowOpenDialog(dlg, QStringLiteral("Open"), filter), modMain::DialogResult::NoFileName);
    // Still the file from the first call: neither the cancel nor the missing name touches the
    // state.
    QCOMPARE(dlg.FileName, path);
    QCOMPARE(dialogs.dialogFilters.size(), 3);
    QCOMPARE(dialogs.dialogFilters[0], filter);
  }

  void browseForFolderGoesThroughService() {
    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << QStringLiteral("/tmp");
    QCOMPARE(modMain::BrowseForFolder(nullptr, QStringLiteral("Pick")), QStringLiteral("/tmp"));
    // Only one answer was prepared, so the second call behaves like a cancel and returns an empty
    // string.
    QCOMPARE(modMain::BrowseForFolder(nullptr, QStringLiteral("Pick")), QString());
    QCOMPARE(dialogs.dialogTitles.size(), 2);
  }

  void padLeft_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pad");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("one digit") << "7" << "0" << 2 << "07";
    QTest::newRow("already wide") << "ABC" << "0" << 2 << "ABC";
    QTest::newRow("exact width") << "AB" << "0" << 2 << "AB";
    // Only the first pad character is used, and 4 - 1 = 3 of them are added. Text at or over the
    // width comes back uncut, and an empty pad adds nothing.
    QTest::newRow("first pad char only") << "5" << "xy" << 4 << "xxx5";
    QTest::newRow("empty pad") << "5" << "" << 4 << "5";
    QTest::newRow("empty text") << "" << "0" << 6 << "000000";
    QTest::newRow("negative width") << "5" << "0" << -3 << "5";
  }

  void padLeft() {
    QFETCH(QString, text);
    QFETCH(QString, pad);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(modMain::PadLeft(text, pad, width), result);
  }

  void countDelimiters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("count");
    QTest::newRow("four fields one empty") << "a,,c,d" << "," << 3;
    QTest::newRow("empty delimiter") << "a,b" << "" << 0;
    QTest::newRow("empty text") << "" << "," << 0;
    // The search goes on behind each match, so aaaa holds two of aa and aaa only one. Without that
    // rule they would count as three and two.
    QTest::newRow("no overlap") << "aaaa" << "aa" << 2;
    QTest::newRow("odd overlap") << "aaa" << "aa" << 1;
    QTest::newRow("case sensitive") << "AbAB" << "ab" << 0;
    QTest::newRow("multi-char") << "x\r\ny\r\n" << "\r\n" << 2;
  }

  void countDelimiters() {
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, count);
    QCOMPARE(modMain::CountDelimiters(text, delimiter), count);
  }

  // Comments add a blank line, a heading and their own lines before the closing tag; without
  // comments none of that appears. The date has no leading zeros, and 14:05:09 is written as
  // 2:05:09 PM.
  void fileHeader_data() {
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QStringList>("lines");
    const QString date = QStringLiteral("3/4/2026 2:05:09 PM");
    QTest::newRow("no comments") << QString()
                                 << QStringList{"<HEADER>", "Data Log File", "Tessaline V6.3.0", date, "</HEADER>",
                                                "", "<DATA>"};
    QTest::newRow("one line") << "bench 3"
                              << QStringList{"<HEADER>", "Data Log File", "Tessaline V6.3.0", date, "", "File Comments:",
                                             "bench 3", "</HEADER>", "", "<DATA>"};
    QTest::newRow("two lines") << "line one\r\nline two"
                               << QStringList{"<HEADER>", "Data Log File", "Tessaline V6.3.0", date, "",
                                              "File Comments:", "line one", "line two", "</HEADER>", "", "<DATA>"};
  }

  void fileHeader() {
    QFETCH(QString, comments);
    QFETCH(QStringList, lines);
    // The header takes its date from this clock, which makes the expected line fixed.
    clsTestClock clock(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)));
    const QString h = modMain::MakeFileHeader(QStringLiteral("Data Log File"), comments);
    QVERIFY(h.endsWith(QStringLiteral("\r\n")));
    // Each line ends in CR LF, the last one too, so the pairs equal the lines. Counting the bare
    // LF characters as well must give the same number.
    QCOMPARE(modMain::CountDelimiters(h, QStringLiteral("\r\n")), lines.size());
    QCOMPARE(h.count(QLatin1Char('\n')), lines.size());  // no bare LF anywhere
    QStringList got = h.split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves one empty element at the end that is not a line.
    got.removeLast();
    QCOMPARE(got, lines);
  }

  // At exactly 0:00:00 the time is left out and the line holds the date alone, so a reader of
  // these files cannot rely on a time being there.
  void fileHeaderAtMidnightHasNoTime() {
    clsTestClock clock(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)));
    QVERIFY(modMain::MakeFileHeader(QStringLiteral("Smith Chart Data File"), QString())
                .contains(QStringLiteral("\r\n12/31/2026\r\n")));
  }

  void engineering_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // The exponent is a multiple of three and is left out when it is zero: 12345 becomes 12.345e+3
    // and 500 stays 500.000.
    QTest::newRow("12345") << 12345.0 << "12.345e+3";
    QTest::newRow("1000") << 1000.0 << "1.000e+3";
    QTest::newRow("1") << 1.0 << "1.000";
    QTest::newRow("500") << 500.0 << "500.000";
    QTest::newRow("-2.5") << -2.5 << "-2.500";
    QTest::newRow("0.5") << 0.5 << "500.000e-3";
    QTest::newRow("0.00001") << 0.00001 << "10.000e-6";
    QTest::newRow("0.0001") << 0.0001 << "100.000e-6";
    QTest::newRow("999999") << 999999.0 << "999.999e+3";
    // The exponent is chosen before rounding. 999.9996 is below 1000 and gets none, then rounds to
    // 1000.000 instead of turning into 1.000e+3.
    QTest::newRow("999.9996") << 999.9996 << "1000.000";
    QTest::newRow("999999.9") << 999999.9 << "1000.000e+3";
    QTest::newRow("0") << 0.0 << "0";
    // Zero has no decimals, and negative zero loses its sign.
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("1e-9") << 1e-9 << "1.000e-9";
    // Exact powers of ten are the edge of each step, where a slightly low logarithm would give
    // 1000.000e-9 instead.
    QTest::newRow("1e-6") << 1e-6 << "1.000e-6";
    QTest::newRow("1e-3") << 1e-3 << "1.000e-3";
    QTest::newRow("1e3") << 1e3 << "1.000e+3";
    QTest::newRow("1e6") << 1e6 << "1.000e+6";
    QTest::newRow("1e9") << 1e9 << "1.000e+9";
    QTest::newRow("-1e-9") << -1e-9 << "-1.000e-9";
    QTest::newRow("-1e6") << -1e6 << "-1.000e+6";
    QTest::newRow("-0.5") << -0.5 << "-500.000e-3";
    QTest::newRow("-12345") << -12345.0 << "-12.345e+3";
    QTest::newRow("1e-12") << 1e-12 << "1.000e-12";
    QTest::newRow("1e12") << 1e12 << "1.000e+12";
  }

  void engineering() {
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(modMain::FormatEngineering(x), text);
    // The desktop's locale never changes the decimal point.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(modMain::FormatEngineering(x), text);
    QLocale::setDefault(saved);
  }

  void editActionsOnFocusedControl_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << "line";
    QTest::newRow("text edit") << "rich";
    QTest::newRow("plain text edit") << "plain";
  }

  void editActionsOnFocusedControl() {
    QFETCH(QString, kind);
    QWidget form;
    QWidget* box = nullptr;
    // The three box types share no base class with these calls, so each is tried in turn. The
    // lambdas capture box by reference because it is filled only below.
    auto text = [&]() -> QString {
      if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
      if (auto* r = qobject_cast<QTextEdit*>(box)) return r->toPlainText();
      return static_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    auto setReadOnly = [&](bool ro) {
      if (auto* l = qobject_cast<QLineEdit*>(box)) l->setReadOnly(ro);
      else if (auto* r = qobject_cast<QTextEdit*>(box)) r->setReadOnly(ro);
      else static_cast<QPlainTextEdit*>(box)->setReadOnly(ro);
    };
    if (kind == QLatin1String("line")) box = new QLineEdit(QStringLiteral("hello world"), &form);
    if (kind == QLatin1String("rich")) box = new QTextEdit(QStringLiteral("hello world"), &form);
    if (kind == QLatin1String("plain")) box = new QPlainTextEdit(QStringLiteral("hello world"), &form);
    auto* other = new QLineEdit(&form);
    other->move(0, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus starts on another control, so SelectAllInTextBox has to move it as well as select.
    other->setFocus();
    modMain::SelectAllInTextBox(&form, box);
    QCOMPARE(QApplication::focusWidget(), box);
    QClipboard* cb = QGuiApplication::clipboard();
    modMain::CopyActiveControl();
    QCOMPARE(cb->text(), QStringLiteral("hello world"));
    // Locked: Cut copies and leaves the text; Paste does nothing.
    setReadOnly(true);
    // Different clipboard content makes the copy done by Cut visible, since the same text is
    // already there from the step before.
    cb->setText(QStringLiteral("zzz"));
    modMain::CutActiveControl();
    QCOMPARE(cb->text(), QStringLiteral("hello world"));
    QCOMPARE(text(), QStringLiteral("hello world"));
    modMain::PasteActiveControl();
    QCOMPARE(text(), QStringLiteral("hello world"));
    setReadOnly(false);
    // Selects anew so that the unlocked Cut covers the full text, and the box has to be empty
    // afterwards.
    modMain::SelectAllActiveControl();
    modMain::CutActiveControl();
    QCOMPARE(text(), QString());
    QCOMPARE(cb->text(), QStringLiteral("hello world"));
    cb->setText(QStringLiteral("pasted"));
    modMain::PasteActiveControl();
    QCOMPARE(text(), QStringLiteral("pasted"));
  }

  void editActionsOnComboBox() {
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("COM3"));
    auto* list = new QComboBox(&form);
    // This second box is not editable, so it has no inner line edit to select, copy or paste in;
    // the actions must deal with both kinds.
    list->addItems({QStringLiteral("9600"), QStringLiteral("19200")});
    list->move(0, 50);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QClipboard* cb = QGuiApplication::clipboard();
    modMain::SelectAllInComboBox(&form, combo);
    QVERIFY(combo->hasFocus());
    QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("COM3"));
    modMain::CopyActiveControl();
    QCOMPARE(cb->text(), QStringLiteral("COM3"));
    // Cut is for text boxes only.
    cb->setText(QStringLiteral("other"));
    modMain::CutActiveControl();
    QCOMPARE(cb->text(), QStringLiteral("other"));
    QCOMPARE(combo->currentText(), QStringLiteral("COM3"));
    modMain::PasteActiveControl();
    QCOMPARE(combo->currentText(), QStringLiteral("other"));
    // A drop-down list takes no pasted text.
    list->setFocus();
    modMain::PasteActiveControl();
    QCOMPARE(list->currentText(), QStringLiteral("9600"));
    // Without a text selection to copy, the chosen entry itself goes to the clipboard.
    modMain::CopyActiveControl();
    QCOMPARE(cb->text(), QStringLiteral("9600"));
  }

  void virtualScreenInTwips() {
    QRect r;
    // The virtual screen is the rectangle around all monitors, and its left or top can be negative
    // when one stands left of or above the main one. The functions give it in twips, 15 to a
    // pixel.
    for (QScreen* s : QGuiApplication::screens()) r = r.united(s->geometry());
    QVERIFY(!r.isEmpty());
    QCOMPARE(modMain::GetVirtualScreenLeft(), float(r.left() * 15));
    QCOMPARE(modMain::GetVirtualScreenTop(), float(r.top() * 15));
    QCOMPARE(modMain::GetVirtualScreenWidth(), float(r.width() * 15));
    QCOMPARE(modMain::GetVirtualScreenHeight(), float(r.height() * 15));
    QVERIFY(modMain::IsWindowsVistaOrLater());
  }

  void windowIcons_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"APPICON", "TS_STRIPCHART", "TS_DATALOGGING", "TS_SMITHCHART", "TS_PULSEEDGEPLOT",
                          "TS_SCATTERPLOT", "TS_ZEPHREL", "TS_MACROADD", "TS_DEBUG", "TS_R5T8"})
      QTest::newRow(n) << QString::fromLatin1(n);
  }

  void windowIcons() {
    QFETCH(QString, name);
    QVERIFY(modMain::HasIconResource(name));
    QWidget owner;
    // The Window flag makes it a window of its own although owner is its parent, so the two can
    // carry different icons.
    QWidget child(&owner, Qt::Window);
    modMain::SetWindowIcon(&child, name, false, true, false);
    QVERIFY(!child.windowIcon().isNull());
    // With only the middle flag set the icon has the single 32 x 32 size and the owner is left
    // alone. With all three set there are two sizes and the owner gets the icon too.
    QCOMPARE(child.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QVERIFY(owner.windowIcon().cacheKey() != child.windowIcon().cacheKey());
    modMain::SetWindowIcon(&child, name, true, true, true);
    QCOMPARE(child.windowIcon().availableSizes().size(), 2);
    // Equal cache keys mean that both windows share the same icon data, not just one that looks
    // alike.
    QCOMPARE(owner.windowIcon().cacheKey(), child.windowIcon().cacheKey());
  }

  void unknownIconChangesNothing() {
    QWidget w;
    const qint64 before = w.windowIcon().cacheKey();
    modMain::SetWindowIcon(&w, QStringLiteral("NO_SUCH_ICON"), true, true, true);
    // An unknown name leaves the present icon in place instead of replacing it with an empty one.
    QCOMPARE(w.windowIcon().cacheKey(), before);
  }
};

QTEST_MAIN(tst_modMain)
#include "tst_modMain.moc"
