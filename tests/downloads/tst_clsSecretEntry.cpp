// The one way every download and tool gets a key or login: the stored
// value without a question, else the masked prompt; an entry checked
// before use and written to the secrets file only after Save was ticked
// and the unit took it.
#include "common/modDialogs.h"
#include "downloads/clsSecretEntry.h"
#include "downloads/clsSecretsFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MadeUpSecrets.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool FourDigits(const QString& s) {
  if (s.size() != 4) return false;
  for (const QChar c : s)
    if (!c.isDigit()) return false;
  return true;
}
clsSecretEntry::Spec TestSpec() { return {"Section", "Code", "Door Code", "four digits", "Open Door", &FourDigits}; }
}  // namespace

class tst_clsSecretEntry : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString Path() const { return m_dir.filePath("private/Secrets.ini"); }

 private slots:
  void init() { QFile::remove(Path()); }

  void obtain_data() {
    QTest::addColumn<QString>("stored");  // "V": the made-up value; "V-1" its first three characters
    QTest::addColumn<QString>("entry");   // the same; null: Cancel
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accepted");   // the unit took it
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<bool>("storedAfter");
    using R = clsSecretEntry::Result;
    QTest::newRow("stored: used, nothing asked") << "V" << "" << false << true << int(R::Ready) << "" << true;
    QTest::newRow("stored of the wrong form") << "V-1" << "" << false << true << int(R::Refused)
                                              << "Open Door - Invalid Door Code - Tessaline" << false;
    QTest::newRow("entered, Save, taken") << "" << "V" << true << true << int(R::Ready) << "" << true;
    QTest::newRow("entered, Save, refused") << "" << "V" << true << false << int(R::Ready) << "" << false;
    QTest::newRow("entered, no Save, taken") << "" << "V" << false << true << int(R::Ready) << "" << false;
    QTest::newRow("entered of the wrong form") << "" << "V-1" << true << true << int(R::Refused)
                                               << "Open Door - Invalid Door Code - Tessaline" << false;
    QTest::newRow("cancelled") << "" << QString() << true << true << int(R::Canceled) << "" << false;
  }
  void obtain() {
    QFETCH(QString, stored);
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(bool, accepted);
    QFETCH(int, result);
    QFETCH(QString, boxTitle);
    QFETCH(bool, storedAfter);
    const QString value = MadeUpDigits(4);
    auto expand = [&](const QString& p) { return p.isNull() ? p : p == "V" ? value : p == "V-1" ? value.left(3) : p; };
    if (!stored.isEmpty()) QVERIFY(clsSecretsFile(Path()).Save("Section", "Code", expand(stored)));
    clsScriptedDialogService dialogs;
    dialogs.secretReplies << IDialogService::SecretReply{entry.isNull(), expand(entry), save};
    QStringList log;
    const auto sink = [&log](const QString& t) { log << t; };
    clsSecretEntry e(TestSpec(), Path());
    QCOMPARE(int(e.Obtain(nullptr, sink)), result);
    QCOMPARE(dialogs.secretPrompts.size(), stored.isEmpty() ? 1 : 0);
    if (stored.isEmpty()) {
      QCOMPARE(dialogs.secretPrompts[0].title, QString("Open Door - Enter Door Code - Tessaline - Norvane Devices, Inc."));
      QCOMPARE(dialogs.secretPrompts[0].label, QString("Door Code:"));
      QVERIFY(dialogs.secretPrompts[0].instructions.contains("four digits"));
    }
    if (result == int(clsSecretEntry::Result::Ready)) {
      QCOMPARE(e.Value(), value);
      QCOMPARE(e.Entered(), stored.isEmpty());
      if (accepted) e.Accepted(nullptr, sink);
    }
    QStringList titles;
    for (const auto& b : dialogs.boxes) titles << b.title;
    QCOMPARE(titles, boxTitle.isEmpty() ? QStringList() : QStringList{boxTitle});
    if (stored == "V-1") QVERIFY(dialogs.boxes[0].text.contains(Path()));
    QCOMPARE(clsSecretsFile(Path()).Get("Section", "Code") == value, storedAfter);
    if (entry.isNull()) QCOMPARE(log, QStringList{"Door Code prompt cancelled; nothing was sent"});
    for (const QString& secret : {value, value.left(3)}) {
      QVERIFY(!log.join('\n').contains(secret));
      for (const auto& b : dialogs.boxes) QVERIFY(!b.text.contains(secret) && !b.title.contains(secret));
    }
  }

  // Every byte below 0x20, anywhere in a stored value or an entry: the
  // stored one is refused naming its entry and file; an entry is refused
  // and asked for again. Neither is handed on or kept, and the box says
  // why rather than only "not four digits".
  void aControlCharacterIsRefused_data() {
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("at");  // where in the value it stands
    for (int b = 0; b < 0x20; ++b) {
      const int at = b % 3;
      QTest::addRow("file, 0x%02x", b) << true << b << at;
      QTest::addRow("prompt, 0x%02x", b) << false << b << at;
    }
  }
  void aControlCharacterIsRefused() {
    QFETCH(bool, fromFile);
    QFETCH(int, byte);
    QFETCH(int, at);
    const QString value = MadeUpDigits(4);
    // Still four characters with the digits around it: only the control
    // character is wrong.
    QString bad = value.left(3);
    bad.insert(at, QChar(byte));
    clsScriptedDialogService dialogs;
    if (fromFile) {
      QVERIFY(clsSecretsFile(Path()).Save("Section", "Code", bad));
      QCOMPARE(clsSecretsFile(Path()).Get("Section", "Code"), bad);
    } else {
      dialogs.secretReplies << IDialogService::SecretReply{false, bad, true}
                            << IDialogService::SecretReply{false, value, true};
    }
    QStringList log;
    const auto sink = [&log](const QString& t) { log << t; };
    clsSecretEntry e(TestSpec(), Path());
    const auto r = e.Obtain(nullptr, sink);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Open Door - Invalid Door Code - Tessaline"));
    QVERIFY2(dialogs.boxes[0].text.contains("door code") &&
                 dialogs.boxes[0].text.contains("holds a control character (such as CR, LF, TAB or NUL)") &&
                 dialogs.boxes[0].text.contains("Nothing was sent to the unit"),
             qPrintable(dialogs.boxes[0].text));
    if (fromFile) {
      QCOMPARE(int(r), int(clsSecretEntry::Result::Refused));
      QVERIFY(dialogs.boxes[0].text.contains("\"Code\" in section [Section] of " + Path()));
      QVERIFY(dialogs.secretPrompts.isEmpty());
      QVERIFY(e.Value().isEmpty());
    } else {
      QCOMPARE(dialogs.secretPrompts.size(), 2);
      QCOMPARE(int(r), int(clsSecretEntry::Result::Ready));
      QCOMPARE(e.Value(), value);
      e.Accepted(nullptr, sink);
      QCOMPARE(clsSecretsFile(Path()).Get("Section", "Code"), value);
    }
    QCOMPARE(log.size(), 1);
    QVERIFY(log[0].startsWith("Door Code ") && log[0].contains("control character"));
    for (const QString& secret : {value, value.left(3), bad}) {
      QVERIFY(!log.join('\n').contains(secret));
      for (const auto& b : dialogs.boxes) QVERIFY(!b.text.contains(secret));
    }
  }

  // A save that the disk cuts short (a file size limit just above the
  // file's size) fails and keeps the file as it was, so the logins already
  // in it still read in a new run; the user who ticked Save is told which
  // file and why. A short value goes through the write buffer, a long one
  // past it.
  void aSaveCutShortKeepsTheFile_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("value smaller than the write buffer") << 4;
    QTest::newRow("value larger than the write buffer") << 64 * 1024;
  }
  void aSaveCutShortKeepsTheFile() {
    QFETCH(int, size);
    const QString password = MadeUpLetters(10);
    const QString key = MadeUpLetters(3);
    {
      clsSecretsFile file(Path());
      QVERIFY(file.Save("PyranceSystemControllerDownload", "Password", password));
      QVERIFY(file.Save("ArvelleStation", "ServiceKey", key));
    }
    QFile f(Path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QString value = size == 4 ? MadeUpDigits(4) : QString(size, u'7');
    clsScriptedDialogService dialogs;
    dialogs.secretReplies << IDialogService::SecretReply{false, value, true};
    QStringList log;
    clsSecretEntry e({"Section", "Code", "Door Code", "four digits", "Open Door", [](const QString&) { return true; }},
                     Path());
    QCOMPARE(int(e.Obtain(nullptr, [&log](const QString& t) { log << t; })), int(clsSecretEntry::Result::Ready));
    bool saved = true;
    {
      FileSizeLimit limit(before.size() + 8);
      QVERIFY(limit.ok());
      saved = clsSecretsFile(Path()).Save("Probe", "Direct", value);
      e.Accepted(nullptr, [&log](const QString& t) { log << t; });
    }
    QVERIFY(!saved);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    // Nothing left beside it, and a new reader finds the logins.
    QCOMPARE(QDir(QFileInfo(Path()).absolutePath()).entryList(QDir::Files), QStringList{"Secrets.ini"});
    clsSecretsFile fresh(Path());
    QCOMPARE(fresh.Get("PyranceSystemControllerDownload", "Password"), password);
    QCOMPARE(fresh.Get("ArvelleStation", "ServiceKey"), key);
    QVERIFY(fresh.Get("Section", "Code").isEmpty());
    // The user who ticked Save: one line and one box, naming the file and why.
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].startsWith("Door Code could not be saved in " + Path() + ": "), qPrintable(log[0]));
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY2(dialogs.boxes[0].text.contains(Path() + ": The Temporary File Was Cut Short") ||
                 dialogs.boxes[0].text.contains(Path() + ": Writing The Temporary File Failed"),
             qPrintable(dialogs.boxes[0].text));
    for (const QString& secret : {value, password, key}) {
      QVERIFY(!log[0].contains(secret));
      QVERIFY(!dialogs.boxes[0].text.contains(secret));
    }
    // Once the disk takes it, the next save writes.
    QVERIFY(clsSecretsFile(Path()).Save("Section", "Code", value));
    QCOMPARE(clsSecretsFile(Path()).Get("Section", "Code"), value);
    QCOMPARE(clsSecretsFile(Path()).Get("ArvelleStation", "ServiceKey"), key);
  }

  // A file an earlier version left cut short (it reads as a format error)
  // is written whole again by the next save, which says it saved.
  void aSaveMendsAFileLeftCutShort() {
    const QString key = MadeUpLetters(3);
    QVERIFY(QDir().mkpath(QFileInfo(Path()).absolutePath()));
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[ArvelleStation]\nServiceKey=" + key.toLatin1() + "\n\n[PyranceSystemControl");
    f.close();
    const QString code = MadeUpDigits(4);
    QVERIFY(clsSecretsFile(Path()).Save("Section", "Code", code));
    QCOMPARE(clsSecretsFile(Path()).Get("Section", "Code"), code);
    QCOMPARE(clsSecretsFile(Path()).Get("ArvelleStation", "ServiceKey"), key);
    QSettings back(Path(), QSettings::IniFormat);
    QCOMPARE(back.status(), QSettings::NoError);
  }

  // A file that cannot be written: the command goes on, the log and a box
  // say the value was not kept, and neither shows it.
  void aFailedSaveIsReported() {
    QVERIFY(QFile(m_dir.filePath("plain")).open(QIODevice::WriteOnly));
    const QString path = m_dir.filePath("plain/below/Secrets.ini");
    const QString value = MadeUpDigits(4);
    clsScriptedDialogService dialogs;
    dialogs.secretReplies << IDialogService::SecretReply{false, value, true};
    QStringList log;
    clsSecretEntry e(TestSpec(), path);
    QCOMPARE(int(e.Obtain(nullptr, [&log](const QString& t) { log << t; })), int(clsSecretEntry::Result::Ready));
    e.Accepted(nullptr, [&log](const QString& t) { log << t; });
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].title, QString("Open Door - Door Code Not Saved - Tessaline"));
    // The log line and the box name the file and the cause.
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].startsWith("Door Code could not be saved in " + path + ": The folder "), qPrintable(log[0]));
    QVERIFY2(dialogs.boxes[0].text.contains(path + ": The folder "), qPrintable(dialogs.boxes[0].text));
    QVERIFY(!dialogs.boxes[0].text.contains(value));
    // Accepted a second time writes nothing more.
    e.Accepted(nullptr, [&log](const QString& t) { log << t; });
    QCOMPARE(dialogs.boxes.size(), 1);
  }
};

QTEST_GUILESS_MAIN(tst_clsSecretEntry)
#include "tst_clsSecretEntry.moc"
