// Data logging end to end, built as the program builds it: the terminal
// window with the real VEXA work station and its real data logging window,
// the VEXA port on a pty or on loopback TCP to the simulated unit. The
// station connects and polls get list 0 with three items, which its list
// file ticks for logging. A manual start and stop give a CSV file of the
// unit's values; a threshold trigger on "RF On", set True and False by puts
// from the station's put panel, writes one file per triggered period with
// the cached records first and the post-trigger records last, then re-arms;
// a 1 KB limit rolls over to numbered files; the state text the station
// shows follows the file name; a disconnection stops logging. Every file
// is read back by Python's csv module.
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "tests/datalog/PythonCsv.h"
#include "tests/support/PeerProcess.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {
constexpr int PtyPortNumber = 13;
constexpr int WaitMs = 60000;
const QString kSection = QStringLiteral("VexaDataLogging");
// The three items of get list 0, in list order (ascending command index).
const QStringList kItems{"Forward Power", "RF On", "Temperature"};

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool WriteText(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toLatin1()) == text.size();
}

// A log file as Python's csv module reads it: the header block checked,
// then the column header and the records, all with one field count.
struct CsvFile {
  QString Error;
  QStringList Columns;
  QList<QStringList> Records;
};

CsvFile ReadCsv(const QString& path) {
  const QStringList rows = PythonCsvRows(path);
  CsvFile out;
  if (rows.value(0).startsWith(QLatin1String("python failed: "))) {
    out.Error = rows.value(0);
    return out;
  }
  out.Columns = rows.value(0).split('|');
  for (int i = 1; i < rows.size(); ++i) out.Records << rows.at(i).split('|');
  if (out.Records.isEmpty()) out.Error = path + QStringLiteral(": no records");
  return out;
}

QStringList Files(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
}

// The relative time of a record (the second column).
double Time(const QStringList& r) { return r.value(1).toDouble(); }
QString RfOn(const QStringList& r) { return r.value(3); }

// The texts as a status bar shows them in turn (a Stop that also applies
// the manual trigger raises its state twice).
QStringList Shown(const QStringList& texts) {
  QStringList out;
  for (const QString& t : texts)
    if (out.isEmpty() || out.last() != t) out << t;
  return out;
}
}  // namespace

class tst_VexaDataLoggingEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3"))); }
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void logsThroughTheProgram_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("pty") << "pty";
    QTest::newRow("tcp") << "tcp";
  }

  void logsThroughTheProgram() {
    QFETCH(QString, transport);
    ResetTerminalStore();
    VexaStationFixture::ClearSection();
    modSettings::DeleteSetting(kSection);
    modSettings::Sync();
    QTemporaryDir dir;
    // The collection list puts the three items into get list 0; the graph
    // list file ticks them for logging.
    QVERIFY(WriteText(modMain::DataFilePath(QStringLiteral("CollectionList.txt")), kItems.join("\r\n") + "\r\n"));
    QString graph;
    for (const QString& item : kItems)
      graph += item + QStringLiteral(",0,False,-1,True") +
               QStringLiteral(",False,-1,-1").repeated(5) + QStringLiteral("\r\n");
    QVERIFY(WriteText(modMain::DataFilePath(QStringLiteral("GraphDataLogListV3.csv")), graph));

    const QString transcript = dir.filePath(QStringLiteral("unit.txt"));
    PeerProcess unit;
    const QString first = unit.startPython(QStringLiteral("vexa_unit.py"),
                                           {"--" + transport, "--ramp", "--transcript", transcript});
    QString commandLine;
    if (transport == QLatin1String("pty")) {
      QVERIFY2(first.startsWith("PTY "), qPrintable(first));
      modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
      commandLine = QStringLiteral("/VEXAPORT=%1").arg(PtyPortNumber);
    } else {
      QVERIFY2(first.startsWith("PORT "), qPrintable(first));
      commandLine = QStringLiteral("/VEXAHOST=127.0.0.1:") + first.mid(5);
    }
    auto lists = [&] { return int(ReadLines(transcript).count(QStringLiteral("GETLIST 0"))); };
    auto waitLists = [&](int more) {
      const int target = lists() + more;
      return QTest::qWaitFor([&] { return lists() >= target; }, WaitMs);
    };

    clsScriptedDialogService boxes;
    TerminalFixture f;
    f.vexaStation = [] {
      clsVexaStationChildren children = FakeChildren();
      children.CreateDataLogging = [] { return std::make_unique<clsVexaDataLoggingChild>(); };
      return std::make_unique<frmVexaWorkStation>(std::move(children));
    };
    f.Load(commandLine);
    auto* v = dynamic_cast<frmVexaWorkStation*>(f.w->VexaStation());
    QVERIFY(v);
    QVERIFY2(QTest::qWaitFor([&] { return v->ConnectState() == clsVexaConnection::csConnected; }, WaitMs),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    IVexaChildWindow* child = v->Child(frmVexaWorkStation::DataLogging);
    frmDataLogging* w = dynamic_cast<clsVexaDataLoggingChild*>(child)->Logging();
    frmDataLoggingOptions& o = w->Options();
    // Polling list 0 with the three items (and the fault and warning
    // vectors' words, which the station always reads), the three ticked
    // from the list file.
    QVERIFY2(QTest::qWaitFor([&] { return o.ListCount() >= 3 && lists() >= 3; }, WaitMs),
             qPrintable(QStringLiteral("%1 items, %2 lists: ").arg(o.ListCount()).arg(lists()) +
                        f.w->ErrorLogObj()->GetErrorLog()));
    QStringList described, ticked;
    for (int i = 0; i < o.ListCount(); ++i) {
      described << o.ItemDescription(i);
      if (o.ItemChecked(i)) ticked << o.ItemDescription(i);
    }
    QVERIFY2(described.mid(0, 3) == kItems, qPrintable(described.join(", ")));
    QCOMPARE(ticked, kItems);
    // The list file written back after the load mirrors the logger's ticks.
    QStringList logged;
    for (const QString& line : ReadLines(modMain::DataFilePath(QStringLiteral("GraphDataLogListV3.csv"))))
      logged << line.section(',', 0, 0) + '=' + line.section(',', 4, 4);
    QCOMPARE(logged.size(), o.ListCount());
    QCOMPARE(logged.filter(QStringLiteral("=True")), QStringList({"Forward Power=True", "RF On=True", "Temperature=True"}));
    // The port status the station hands on: the VEXA port's menus and caption.
    child->SetVexaPortStatus(*f.Ports(), QStringLiteral("VEXA Data Logging"));
    QCOMPARE(w->windowTitle(), f.Ports()->ShortPortStatusString(frmDualPortSettings::VexaPortIndex) + " - " +
                                   modProgram::Caption(QStringLiteral("VEXA Data Logging")));
    QVERIFY(w->Commands().isEnabled("mnuVexaPortClose"));
    QVERIFY(!w->Commands().isEnabled("mnuVexaPortOpen"));
    QVERIFY(child->CommandEnabled(VexaChildCommand::StartLogging));
    QVERIFY(!child->CommandEnabled(VexaChildCommand::StopLogging));

    // What the station shows at each state notice, and the states.
    QStringList shown;
    QList<int> states;
    connect(child->Notices(), &clsChildWindowNotices::LoggingStateChanged, this, [&](int s) {
      states << s;
      shown << child->StatusText();
    });

    // ---- A manual start and stop ----
    const QString manual = dir.filePath(QStringLiteral("manual"));
    QVERIFY(QDir().mkpath(manual));
    o.SelectFolder(manual);
    o.SelectFileNaming(0);
    o.SelectFileExtension(0);
    o.SelectSamplingRate(0);
    o.SelectFileCreation(1);
    QVERIFY(o.ApplyOptions(false));
    shown.clear();
    v->mnuFileStartDataLogging_Click();
    QCOMPARE(w->LoggingState(), dlLogging);
    QVERIFY(!child->CommandEnabled(VexaChildCommand::StartLogging));
    QVERIFY(child->CommandEnabled(VexaChildCommand::StopLogging));
    QCOMPARE(Files(manual), QStringList{"LogFile_1.csv"});
    const QString manualFile = QDir(manual).filePath(QStringLiteral("LogFile_1.csv"));
    QVERIFY2(QTest::qWaitFor([&] { return ReadLines(manualFile).size() >= 12 + 50; }, WaitMs),
             qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    v->mnuFileStopDataLogging_Click();
    QCOMPARE(w->LoggingState(), dlStopped);
    QCOMPARE(Shown(shown), (QStringList{"Logging: LogFile_1.csv", "Logging Stopped"}));
    {
      const CsvFile csv = ReadCsv(manualFile);
      QVERIFY2(csv.Error.isEmpty(), qPrintable(csv.Error));
      QCOMPARE(csv.Columns, (QStringList{"Time", "Relative Time (sec)"} + kItems));
      QVERIFY(csv.Records.size() >= 50);
      for (int k = 0; k < csv.Records.size(); ++k) {
        const QStringList& r = csv.Records.at(k);
        // One reply per record: the ramped values of one reply, True never.
        const double power = r.at(2).toDouble(), temperature = r.at(4).toDouble();
        QVERIFY2(power - temperature == 52.5, qPrintable(r.join('|')));
        QCOMPARE(RfOn(r), QStringLiteral("False"));
        QVERIFY2(power >= 12.5 && power == std::floor(power) + 0.5, qPrintable(r.join('|')));
        if (k == 0) {
          QVERIFY2(Time(r) >= 0.0, qPrintable(r.join('|')));
          continue;
        }
        const QStringList& p = csv.Records.at(k - 1);
        QVERIFY2(power == p.at(2).toDouble() + 1.0, qPrintable(p.join('|') + " / " + r.join('|')));
        QVERIFY2(Time(r) >= Time(p), qPrintable(p.join('|') + " / " + r.join('|')));
      }
      QVERIFY(Time(csv.Records.last()) > Time(csv.Records.first()));
    }

    // ---- A threshold trigger on "RF On" ----
    const QString threshold = dir.filePath(QStringLiteral("threshold"));
    QVERIFY(QDir().mkpath(threshold));
    o.SelectFolder(threshold);
    o.SelectTriggerType(1);
    const int rfOnPos = int(o.W().TriggerEntries.indexOf(1));
    QVERIFY(rfOnPos >= 0);
    o.SelectTriggerDescription(rfOnPos);
    o.SelectBooleanThreshold(0);  // True
    o.setText(frmDataLoggingOptions::Text::TriggerDelay, QStringLiteral("0"));
    o.setPreTriggerEnabled(1);
    o.setText(frmDataLoggingOptions::Text::PreTriggerSize, QStringLiteral("10"));
    o.setPostTriggerEnabled(1);
    o.setText(frmDataLoggingOptions::Text::PostTriggerSize, QStringLiteral("5"));
    shown.clear();
    states.clear();
    QVERIFY(o.ApplyOptions(false));
    QCOMPARE(w->LoggingState(), dlArmed);
    QCOMPARE(shown.last(), QStringLiteral("Logging Armed"));
    QCOMPARE(o.TriggerDescription(), QStringLiteral("RF On"));

    const int rfOnPut = v->CommandTable()->SearchPutTableForIndex(QStringLiteral("RF On"));
    auto putRfOn = [&](bool on) {
      const auto found = v->PutPanel().lstPutList->findItems(QStringLiteral("RF On"), Qt::MatchExactly);
      if (found.isEmpty()) return false;
      v->PutPanel().lstPutList->setCurrentItem(found.first());
      v->PutPanel().cboControl.at(0)->setCurrentText(on ? QStringLiteral("True") : QStringLiteral("False"));
      const QString line = QStringLiteral("PUT %1 RF On %2").arg(rfOnPut).arg(on ? "a5" : "5a");
      const int before = int(ReadLines(transcript).count(line));
      v->PutPanel().cmdSend_Click();
      return QTest::qWaitFor([&] { return ReadLines(transcript).count(line) > before; }, WaitMs);
    };
    for (int period = 1; period <= 2; ++period) {
      // The cache fills while armed; the put sets the trigger, read back.
      QVERIFY(waitLists(15));
      states.clear();
      QVERIFY(putRfOn(true));
      QVERIFY2(QTest::qWaitFor([&] { return states.contains(int(dlLogging)); }, WaitMs),
               qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
      const QString name = QStringLiteral("LogFile_%1.csv").arg(period);
      QCOMPARE(Files(threshold).size(), period);
      QCOMPARE(child->StatusText(), QStringLiteral("Logging: ") + name);
      QVERIFY(waitLists(10));
      QVERIFY(putRfOn(false));
      // Five post-trigger records, then armed again with the file closed.
      QVERIFY(QTest::qWaitFor([&] { return states.size() >= 3; }, WaitMs));
      QCOMPARE(states, (QList<int>{dlLogging, dlPostTrigger, dlArmed}));
      QCOMPARE(shown.mid(shown.size() - 3),
               (QStringList{"Logging: " + name, "Logging Post-Trigger: " + name, "Logging Armed"}));
      QCOMPARE(w->LoggingState(), dlArmed);

      const CsvFile csv = ReadCsv(QDir(threshold).filePath(name));
      QVERIFY2(csv.Error.isEmpty(), qPrintable(csv.Error));
      QCOMPARE(csv.Columns, (QStringList{"Time", "Relative Time (sec)"} + kItems));
      const QList<QStringList>& r = csv.Records;
      QString all;
      for (const QStringList& x : r) all += x.join('|') + '\n';
      // Nine cached records (a cache of ten), oldest first, the newest at 0.
      QVERIFY2(r.size() > 9 + 5, qPrintable(all));
      for (int k = 0; k < 9; ++k) {
        QCOMPARE(RfOn(r.at(k)), QStringLiteral("False"));
        QVERIFY2(Time(r.at(k)) <= 0.0 && (k == 0 || Time(r.at(k)) >= Time(r.at(k - 1))), qPrintable(all));
      }
      QVERIFY2(Time(r.at(0)) < 0.0, qPrintable(all));
      QCOMPARE(r.at(8).at(1), QStringLiteral("0.000"));
      // The triggered period, then exactly five post-trigger records.
      for (int k = 9; k < r.size() - 5; ++k) {
        QVERIFY2(RfOn(r.at(k)) == QLatin1String("True"), qPrintable(all));
        QVERIFY2(Time(r.at(k)) >= 0.0 && (k == 9 || Time(r.at(k)) >= Time(r.at(k - 1))), qPrintable(all));
      }
      for (int k = int(r.size()) - 5; k < r.size(); ++k) {
        QVERIFY2(RfOn(r.at(k)) == QLatin1String("False"), qPrintable(all));
        QVERIFY2(Time(r.at(k)) >= Time(r.at(k - 1)), qPrintable(all));
      }
    }
    QCOMPARE(Files(threshold), (QStringList{"LogFile_1.csv", "LogFile_2.csv"}));
    // Stop disarms and leaves the manual trigger.
    v->mnuFileStopDataLogging_Click();
    QCOMPARE(w->LoggingState(), dlStopped);
    QCOMPARE(o.TriggerType(), 0);
    QCOMPARE(child->StatusText(), QStringLiteral("Logging Stopped"));

    // ---- A 1 KB limit with the new-file action ----
    const QString limit = dir.filePath(QStringLiteral("limit"));
    QVERIFY(QDir().mkpath(limit));
    o.SelectFolder(limit);
    o.setText(frmDataLoggingOptions::Text::MaxFileSize, QStringLiteral("1"));
    o.SelectMaxFileSizeReached(1);
    QVERIFY(o.ApplyOptions(false));
    shown.clear();
    v->mnuFileStartDataLogging_Click();
    QVERIFY2(QTest::qWaitFor([&] { return shown.contains(QStringLiteral("Logging: LogFile_4.csv")); }, WaitMs),
             qPrintable(shown.join(", ")));
    v->mnuFileStopDataLogging_Click();
    const QStringList numbered = Files(limit);
    QVERIFY(numbered.size() >= 4);
    QStringList want;
    for (int n = 1; n <= numbered.size(); ++n) {
      const QString name = QStringLiteral("LogFile_%1.csv").arg(n);
      QVERIFY2(numbered.contains(name), qPrintable(numbered.join(", ")));
      want << QStringLiteral("Logging: ") + name;
      const QString path = QDir(limit).filePath(name);
      const CsvFile csv = ReadCsv(path);
      QVERIFY2(csv.Error.isEmpty(), qPrintable(csv.Error));
      QCOMPARE(csv.Columns, (QStringList{"Time", "Relative Time (sec)"} + kItems));
      if (n == numbered.size()) continue;
      // At or past the limit, by less than its last record.
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      const qsizetype lastLine = bytes.size() - bytes.lastIndexOf("\r\n", bytes.size() - 3) - 2;
      QVERIFY2(bytes.size() >= 1024 && bytes.size() - lastLine < 1024, qPrintable(name));
    }
    QCOMPARE(Shown(shown), want + QStringList{"Logging Stopped"});

    // ---- A disconnection stops logging ----
    o.setText(frmDataLoggingOptions::Text::MaxFileSize, QStringLiteral("10240"));
    QVERIFY(o.ApplyOptions(false));
    v->mnuFileStartDataLogging_Click();
    QCOMPARE(w->LoggingState(), dlLogging);
    f.Ports()->setPortOpen(frmDualPortSettings::VexaPortIndex, false);
    QVERIFY(QTest::qWaitFor([&] { return v->ConnectState() == clsVexaConnection::csDisconnected; }, WaitMs));
    QCOMPARE(w->LoggingState(), dlStopped);
    QCOMPARE(child->StatusText(), QStringLiteral("Logging Stopped"));
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));

    f.w->mnuFileExit_Click();
    QVERIFY(QTest::qWaitFor([&] { return f.w->Unloaded(); }, WaitMs));
  }
};

QTEST_MAIN(tst_VexaDataLoggingEndToEnd)
#include "tst_VexaDataLoggingEndToEnd.moc"
