// The report tool's window: its caption and the controls a closed port
// disables, the checks before a run (serial number, service key), and whole
// runs against the simulated QCL unit over a pty: the report is built from
// the unit's dump and revisions, saved through the Save box and read back,
// and a key the unit refuses stops the run with its box and no key in the
// debug log.
#include "arvelle/frmArvelleGenRep.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "downloads/clsSecretsFile.h"
#include "framectl/Panelry.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "protocols/clsQclHost.h"
#include "tests/support/MadeUpSecrets.h"
#include "tests/support/PeerProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {
constexpr int PtyPortNumber = 12;
// A key made up for the simulated unit; the real one is the user's setting.
const QString DummyKey = MadeUpLetters(3);

QString FixturePath(const QString& name) {
  return qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/arvelle/fixtures/") + name;
}
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An Open box or a key prompt that fails, as a broken dialog would.
class FailingBoxes : public clsScriptedDialogService {
 public:
  explicit FailingBoxes(QString failing) : m_failing(std::move(failing)) {}
  QString GetOpenFileName(QWidget* p, const QString& t, const QString& f, const QString& d) override {
    if (m_failing == "open box") throw std::runtime_error("the open box failed");
    return clsScriptedDialogService::GetOpenFileName(p, t, f, d);
  }
  SecretReply PromptSecret(QWidget* p, const SecretPrompt& prompt) override {
    if (m_failing == "key prompt") throw std::runtime_error("the key prompt failed");
    return clsScriptedDialogService::PromptSecret(p, prompt);
  }

 private:
  QString m_failing;
};
}  // namespace

class tst_frmArvelleGenRep : public QObject {
  Q_OBJECT

  // The window on a pty to a simulated unit.
  struct Live {
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    PeerProcess peer;
    std::unique_ptr<clsMsCommPort> channel;
    frmArvelleGenRep w;

    ~Live() {
      w.QclHost().StopCommand(false);
      if (channel) channel->setPortOpen(false);
      w.setIOChannelObj(nullptr);
      channel.reset();
      peer.stop();
      modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
    }
    bool Start(const QStringList& args) {
      const QString first = peer.startPython(QStringLiteral("qcl_unit.py"), QStringList{"--pty"} + args);
      if (!first.startsWith(QLatin1String("PTY "))) return false;
      modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
      channel = std::make_unique<clsMsCommPort>();
      channel->setErrorLogObj(log);
      channel->setPort(PtyPortNumber);
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return false;
      w.setErrorLogObj(log);
      w.setIOChannelObj(channel.get());
      return true;
    }
  };

  QTemporaryDir m_dir;

  QString Secrets(const QString& key) {
    const QString path = m_dir.filePath("private/Secrets.ini");
    QFile::remove(path);
    if (!key.isNull()) clsSecretsFile(path).Save("ArvelleService", "ServiceKey", key);
    return path;
  }

 private slots:
  void init() { QDir::setCurrent(QDir::tempPath()); }

  void aClosedPortLeavesOnlyClose() {
    frmArvelleGenRep w;
    QCOMPARE(w.windowTitle(), QString("Arvelle Gen Rep - Tessaline - Norvane Devices, Inc."));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.cmdRunGenRep->isEnabled());
    QVERIFY(!w.cmdSaveReportAs->isEnabled());
    QVERIFY(!w.txtUnitSerialNumber->isEnabled());
    QVERIFY(!w.fmeGenRepReport->isEnabled());
    QVERIFY(w.cmdClose->isEnabled());
    QVERIFY(w.txtGenRepReport->isReadOnly());
    // Esc and the close box only hide the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    w.show();
    QVERIFY(!w.close());
    QVERIFY(!w.isVisible());
  }

  void theChecksBeforeARun_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<bool>("openBoxShown");
    QTest::newRow("empty serial") << "" << DummyKey << "Gen Rep - Invalid Unit Serial Number - Tessaline" << false;
    QTest::newRow("blanks are a serial number") << "   " << DummyKey << "" << true;
    // Nothing stored: the key is asked for (and the prompt cancelled here).
    QTest::newRow("no key") << "SN 1" << QString() << "" << false;
    QTest::newRow("key too long") << "SN 1" << DummyKey + "a" << "Gen Rep - Invalid Service Key - Tessaline" << false;
    QTest::newRow("key with CR") << "SN 1" << DummyKey.left(2) + "\r" << "Gen Rep - Invalid Service Key - Tessaline"
                                 << false;
  }
  void theChecksBeforeARun() {
    QFETCH(QString, serial);
    QFETCH(QString, key);
    QFETCH(QString, boxTitle);
    QFETCH(bool, openBoxShown);
    clsScriptedDialogService boxes;
    frmArvelleGenRep w;
    w.setSecretsPath(Secrets(key));
    w.txtUnitSerialNumber->setText(serial);
    w.cmdRunGenRep_Click();  // the Open box is cancelled
    QCOMPARE(boxes.boxes.size(), boxTitle.isEmpty() ? 0 : 1);
    if (!boxTitle.isEmpty()) QCOMPARE(boxes.boxes[0].title, boxTitle);
    if (serial.isEmpty())
      QCOMPARE(boxes.boxes[0].text, QString("The unit serial number is invalid.  Please enter a unit serial number "
                                            "before running Gen Rep."));
    QCOMPARE(boxes.dialogTitles,
             openBoxShown ? QStringList({"Open MCS File To Gen Rep - Tessaline"}) : QStringList());
    if (openBoxShown) QCOMPARE(boxes.dialogFilters.first(), QString("MCS Files (*.mcs)|*.mcs|All Files (*.*)|*.*"));
    QCOMPARE(boxes.secretPrompts.size(), !serial.isEmpty() && key.isNull() ? 1 : 0);
    QVERIFY(!w.Run().RunTimer().Enabled());
  }

  // A failure inside Run Gen Rep gives its box and log line; it never
  // leaves the button's handler. One while choosing the image file is only
  // logged: the run does not start and no box shows.
  void aFailingRunShowsItsBoxAndALogLine_data() {
    QTest::addColumn<QString>("failing");  // "open box" or "key prompt"
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("box");
    QTest::newRow("the key prompt") << "key prompt" << "frmArvelleGenRep: cmdRunGenRep_Click - the key prompt failed"
                                    << true;
    QTest::newRow("the Open box") << "open box" << "frmArvelleGenRep: GetMcsFileName - the open box failed" << false;
  }
  void aFailingRunShowsItsBoxAndALogLine() {
    QFETCH(QString, failing);
    QFETCH(QString, logLine);
    QFETCH(bool, box);
    FailingBoxes boxes(failing);
    frmArvelleGenRep w;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    w.setErrorLogObj(log);
    w.setSecretsPath(Secrets(failing == "key prompt" ? QString() : DummyKey));
    w.txtUnitSerialNumber->setText("SN 1");
    w.cmdRunGenRep_Click();
    QCOMPARE(boxes.boxes.size(), box ? 1 : 0);
    if (box) {
      QCOMPARE(boxes.boxes[0].title, QString("Arvelle Gen Rep Error - Tessaline"));
      QCOMPARE(boxes.boxes[0].text,
               QString("There was an error while running Gen Rep.  Gen Rep has been stopped.\r\n\r\n0: the " +
                       failing + " failed"));
    }
    QVERIFY2(log->GetErrorLog().contains(logLine), qPrintable(log->GetErrorLog()));
    QCOMPARE(log->GetErrorLog().count("frmArvelleGenRep: "), 1);
    QVERIFY(!w.PleaseWait().isVisible());
    QVERIFY(!w.Run().RunTimer().Enabled());
  }

  // Nothing stored: the key is asked for, sent to the unit, and kept only
  // when Save was ticked and the unit took it.
  void anEnteredKey_data() {
    QTest::addColumn<QString>("entry");  // "K": the unit's key, "W": another; null: Cancel
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("boxTitle");  // the only box; empty: none
    QTest::addColumn<bool>("sent");         // the run started
    QTest::addColumn<bool>("stored");
    QTest::newRow("taken, Save ticked") << "K" << true << "" << true << true;
    QTest::newRow("taken, Save unticked") << "K" << false << "" << true << false;
    QTest::newRow("upper case is the same key") << "K^" << true << "" << true << true;
    QTest::newRow("refused by the unit, Save ticked") << "W" << true << "Gen Rep - Key Command Error - Tessaline" << true
                                                      << false;
    QTest::newRow("two letters") << "K-1" << true << "Gen Rep - Invalid Service Key - Tessaline" << false << false;
    QTest::newRow("a digit") << "K-19" << true << "Gen Rep - Invalid Service Key - Tessaline" << false << false;
    QTest::newRow("a CR") << "K-1\r" << true << "Gen Rep - Invalid Service Key - Tessaline" << false << false;
    QTest::newRow("cancelled") << QString() << true << "" << false << false;
  }
  void anEnteredKey() {
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(QString, boxTitle);
    QFETCH(bool, sent);
    QFETCH(bool, stored);
    const QString key = MadeUpLetters(3);
    const QString other = MadeUpOther(key, KeyLetters);
    QString typed = entry;
    if (!typed.isNull()) {
      if (typed.startsWith("K-1")) typed = key.left(2) + typed.mid(3);
      else if (typed == "K^") typed = key.toUpper();
      else typed = typed == "K" ? key : other;
    }
    Live u;
    QVERIFY(u.Start({"--key", key, "--dump-words", FixturePath("genrep_words.txt")}));
    clsScriptedDialogService boxes;
    const QString secrets = Secrets(QString());
    u.w.setSecretsPath(secrets);
    u.w.txtUnitSerialNumber->setText("SN 9");
    boxes.fileAnswers << FixturePath("genrep_image.mcs");
    boxes.secretReplies << IDialogService::SecretReply{typed.isNull(), typed, save};
    u.w.cmdRunGenRep_Click();
    // An entry with a CR is asked for again (and that prompt is cancelled
    // here).
    QCOMPARE(boxes.secretPrompts.size(), entry.contains('\r') ? 2 : 1);
    QCOMPARE(boxes.secretPrompts[0].title, QString("Gen Rep - Enter Service Key - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(boxes.secretPrompts[0].saveText, QString("Save"));
    QStringList titles;
    for (const auto& b : boxes.boxes) titles << b.title;
    QCOMPARE(titles, boxTitle.isEmpty() ? QStringList() : QStringList{boxTitle});
    QCOMPARE(!boxes.dialogTitles.isEmpty(), sent);
    if (sent && boxTitle.isEmpty()) QVERIFY(u.w.txtGenRepReport->toPlainText().contains("Gen Rep Result:"));
    QCOMPARE(clsSecretsFile(secrets).Get("ArvelleService", "ServiceKey"), stored ? typed : QString());
    // Kept where only the user can read it.
    if (stored) QCOMPARE((QFileInfo(secrets).permissions() & 0x0077).toInt(), 0);
    const QString log = u.log->GetErrorLog();
    if (typed.isNull()) QVERIFY2(log.contains("cmdRunGenRep_Click - Service Key prompt cancelled"), qPrintable(log));
    // Neither the entry nor the unit's key in the log, a box or the settings.
    QFile settings(modSettings::FilePath());
    const QByteArray store = settings.open(QIODevice::ReadOnly) ? settings.readAll().toLower() : QByteArray();
    QVERIFY(!store.contains(key.toLatin1()) && !store.contains(other.toLatin1()));
    for (const QString& secret : {key, other}) {
      QVERIFY2(!log.contains(secret, Qt::CaseInsensitive), qPrintable(log));
      for (const auto& b : boxes.boxes) QVERIFY(!b.text.contains(secret, Qt::CaseInsensitive));
    }
  }

  void aWholeRunAgainstTheUnitSavesTheReport() {
    Live u;
    QVERIFY(u.Start({"--key", DummyKey, "--dump-words", FixturePath("genrep_words.txt")}));
    clsScriptedDialogService boxes;
    u.w.setSecretsPath(Secrets(DummyKey));
    u.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&u.w));
    QVERIFY(u.w.cmdRunGenRep->isEnabled());
    u.w.txtUnitSerialNumber->setText("SN 0042");
    QDir(m_dir.path()).mkpath("reports");
    const QString saved = m_dir.filePath("reports/Gen Rep Report - SN 0042.txt");
    boxes.fileAnswers << FixturePath("genrep_image.mcs") << saved;
    u.w.cmdRunGenRep_Click();  // returns when the run is over
    QVERIFY2(boxes.boxes.isEmpty(), boxes.boxes.isEmpty() ? "" : qPrintable(boxes.boxes[0].title));
    QCOMPARE(boxes.dialogTitles,
             QStringList({"Open MCS File To Gen Rep - Tessaline", "Save Gen Rep Report As - Tessaline"}));
    QCOMPARE(boxes.dialogFilters.last(), QString("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    QVERIFY(!u.w.PleaseWait().isVisible());
    QVERIFY(u.w.Run().Stopped());

    // The golden report, with the simulated unit's revision line and the
    // file's one more line end; the date line is masked.
    QString expected = QString::fromLatin1(ReadBytes(FixturePath("genrep_report.txt")));
    expected.replace("Build revision : 12\r\nSoftware memory core revision : 3", "Rev 4.2 FPGA 1.7");
    expected += "\r\n";
    QStringList lines = QString::fromLatin1(ReadBytes(saved)).split("\r\n");
    QVERIFY(lines.size() > 3);
    QVERIFY(QDateTime::fromString(lines[1], "M/d/yyyy h:mm:ss AP").isValid() ||
            QDateTime::fromString(lines[1], "M/d/yyyy").isValid());
    lines[1] = "<DATE>";
    QCOMPARE(lines.join("\r\n"), expected);
    QVERIFY(u.w.txtGenRepReport->toPlainText().contains("Gen Rep Result: Fail!"));
    QCOMPARE(modSettings::GetSetting("ArvelleGenRep", "MCSFileDirectory"),
             QFileInfo(FixturePath("genrep_image.mcs")).absolutePath());
    QCOMPARE(modSettings::GetSetting("ArvelleGenRep", "ReportFileDirectory"), QFileInfo(saved).absolutePath());
    QVERIFY2(!u.log->GetErrorLog().contains("frmArvelleGenRep"), qPrintable(u.log->GetErrorLog()));

    // A Save box cancelled leaves the report; the Save button still saves it.
    const QString again = m_dir.filePath("reports/again.txt");
    boxes.fileAnswers << again;
    u.w.cmdSaveReportAs->click();
    QCOMPARE(ReadBytes(again), ReadBytes(saved));
  }

  void aKeyTheUnitRefusesStopsTheRunWithoutShowingIt() {
    Live u;
    QVERIFY(u.Start({"--key", MadeUpOther(DummyKey, KeyLetters)}));
    clsScriptedDialogService boxes;
    u.w.setSecretsPath(Secrets(DummyKey));
    u.w.txtUnitSerialNumber->setText("SN 7");
    boxes.fileAnswers << FixturePath("genrep_image.mcs");
    u.w.cmdRunGenRep_Click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QString("Gen Rep - Key Command Error - Tessaline"));
    QCOMPARE(boxes.dialogTitles, QStringList({"Open MCS File To Gen Rep - Tessaline"}));  // no Save box
    const QString log = u.log->GetErrorLog();
    QVERIFY2(log.contains("frmArvelleGenRep: objQclHost_CommandFinished - Unsuccessful Command: K"), qPrintable(log));
    QVERIFY2(!log.contains(DummyKey, Qt::CaseInsensitive), qPrintable(log));
    QVERIFY(u.w.txtGenRepReport->toPlainText().isEmpty());
  }
};

QTEST_MAIN(tst_frmArvelleGenRep)
#include "tst_frmArvelleGenRep.moc"
