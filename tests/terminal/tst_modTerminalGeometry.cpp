// Where the terminal window starts and what its exit saves: instance
// count and offset, the on-screen correction (monitors left of or above the
// primary included), stored values that are not numbers, and the save
// rules for normal, maximised and minimised windows; the instance lock.
#include "common/modSettings.h"
#include "terminal/clsInstanceLock.h"
#include "terminal/modTerminalGeometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace G = modTerminalGeometry;

namespace {
const QString S = QStringLiteral("TerminalStartup");
QString Get(const char* key) { return modSettings::GetSetting(S, QString::fromLatin1(key), QStringLiteral("<none>")); }
void Set(const char* key, const QString& v) { modSettings::SaveSetting(S, QString::fromLatin1(key), v); }
// One 1920x1080 monitor at the origin, in twips.
G::ScreenRect Primary() { return {0, 0, 1920 * 15, 1080 * 15, true}; }
}  // namespace

Q_DECLARE_METATYPE(modTerminalGeometry::ScreenRect)

class tst_modTerminalGeometry : public QObject {
  Q_OBJECT
 private slots:
  void init() { modSettings::DeleteSetting(S); }

  void instanceCounts() {
    // The first instance: offset 0, and the count starts again at 1.
    QCOMPARE(G::InstanceCount(false), 0);
    QCOMPARE(Get("AppInstanceCount"), QString("1"));
    // Started while it runs: 1, then 2.
    QCOMPARE(G::InstanceCount(true), 1);
    QCOMPARE(Get("AppInstanceCount"), QString("2"));
    QCOMPARE(G::InstanceCount(true), 2);
    QCOMPARE(Get("AppInstanceCount"), QString("3"));
    // After all exited, the next start is at offset 0 again.
    QCOMPARE(G::InstanceCount(false), 0);
    QCOMPARE(Get("AppInstanceCount"), QString("1"));
  }

  void instanceCountNotANumber() {
    // An unreadable count is the default, as nothing stored.
    Set("AppInstanceCount", "many");
    QCOMPARE(G::InstanceCount(true), 1);
    QCOMPARE(Get("AppInstanceCount"), QString("2"));
    modSettings::DeleteSetting(S);
    QCOMPARE(G::InstanceCount(true), 1);  // nothing stored reads as 1
  }

  void startPosition_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("count");
    QTest::addColumn<G::ScreenRect>("screen");
    QTest::addColumn<float>("wantLeft");
    QTest::addColumn<float>("wantTop");
    QTest::newRow("defaults") << "" << "" << 0 << Primary() << 330.f << 330.f;
    QTest::newRow("stored") << "1500" << "2000" << 0 << Primary() << 1500.f << 2000.f;
    QTest::newRow("instance 1") << "1500" << "2000" << 1 << Primary() << 1830.f << 2330.f;
    QTest::newRow("instance 2") << "1500" << "2000" << 2 << Primary() << 2160.f << 2660.f;
    QTest::newRow("left of the screen") << "-15" << "2000" << 0 << Primary() << 330.f << 2000.f;
    QTest::newRow("too near the right edge") << QString::number(1920 * 15 - 989) << "2000" << 0 << Primary() << 330.f
                                             << 2000.f;
    QTest::newRow("just enough before the right edge")
        << QString::number(1920 * 15 - 990) << "2000" << 0 << Primary() << float(1920 * 15 - 990) << 2000.f;
    QTest::newRow("too near the bottom") << "1500" << QString::number(1080 * 15 - 500) << 0 << Primary() << 1500.f
                                         << 330.f;
    QTest::newRow("above the screen") << "1500" << "-1" << 0 << Primary() << 1500.f << 330.f;
    // A monitor left of the primary: the virtual screen starts at -1920 px.
    const G::ScreenRect twoWide{-1920 * 15, 0, 3840 * 15, 1080 * 15, true};
    QTest::newRow("on a monitor left of the primary") << QString::number(-1000 * 15) << "2000" << 0 << twoWide
                                                      << float(-1000 * 15) << 2000.f;
    QTest::newRow("right edge of a screen that starts left of 0")
        << QString::number(1920 * 15 - 100 * 15) << "2000" << 0 << twoWide << float(1820 * 15) << 2000.f;
    QTest::newRow("beyond its right edge") << QString::number(1920 * 15) << "2000" << 0 << twoWide << 330.f << 2000.f;
    const G::ScreenRect above{0, -1080 * 15, 1920 * 15, 2160 * 15, true};
    QTest::newRow("on a monitor above the primary") << "1500" << QString::number(-500 * 15) << 0 << above << 1500.f
                                                    << float(-500 * 15);
    QTest::newRow("screen query failed") << "1500" << "2000" << 0 << G::ScreenRect{0, 0, 0, 0, false} << 330.f << 330.f;
    // A position that is not a number is the default, with the offset.
    QTest::newRow("left not a number") << "abc" << "2000" << 2 << Primary() << 990.f << 2660.f;
  }
  void startPosition() {
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(int, count);
    QFETCH(G::ScreenRect, screen);
    QFETCH(float, wantLeft);
    QFETCH(float, wantTop);
    if (!left.isEmpty()) Set("WindowLeft", left);
    if (!top.isEmpty()) Set("WindowTop", top);
    const G::StartGeometry g = G::ReadStartGeometry(count, screen, 9270, 7890);
    QCOMPARE(g.Left, wantLeft);
    QCOMPARE(g.Top, wantTop);
  }

  void sizeAndState_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("state");
    QTest::addColumn<float>("wantWidth");
    QTest::addColumn<int>("wantState");
    QTest::newRow("defaults") << "" << "" << 9270.f << 0;
    QTest::newRow("maximised") << "9000" << "2" << 9000.f << 2;
    QTest::newRow("minimised starts normal") << "9000" << "1" << 9000.f << 0;
    QTest::newRow("state not a number") << "9000" << "big" << 9000.f << 0;
    QTest::newRow("state 3 is none") << "9000" << "3" << 9000.f << 0;
    QTest::newRow("width not a number: the initial width") << "wide" << "0" << 9270.f << 0;
  }
  void sizeAndState() {
    QFETCH(QString, width);
    QFETCH(QString, state);
    QFETCH(float, wantWidth);
    QFETCH(int, wantState);
    if (!width.isEmpty()) Set("WindowWidth", width);
    if (!state.isEmpty()) Set("WindowState", state);
    const G::StartGeometry g = G::ReadStartGeometry(0, Primary(), 9270, 7890);
    QCOMPARE(g.Width, wantWidth);
    QCOMPARE(g.WindowState, wantState);
  }

  // A size outside the window's smallest and a few screens gives the
  // initial size; one within stays.
  void storedSizeRange_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<float>("want");
    QTest::newRow("1e12") << "1e12" << 9270.f;
    QTest::newRow("-3000") << "-3000" << 9270.f;
    QTest::newRow("1e300") << "1e300" << 9270.f;
    QTest::newRow("a pixel") << "15" << 9270.f;
    QTest::newRow("small but usable") << "1500" << 1500.f;
    QTest::newRow("a few screens") << "150000" << 150000.f;
  }
  void storedSizeRange() {
    QFETCH(QString, width);
    Set("WindowWidth", width);
    Set("WindowHeight", width);
    const G::StartGeometry g = G::ReadStartGeometry(0, Primary(), 9270, 7890);
    QFETCH(float, want);
    QCOMPARE(g.Width, want);
    QCOMPARE(g.Height, want == 9270.f ? 7890.f : want);
  }

  void saveRules_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("want");  // left, top, width, height, state
    QTest::newRow("normal") << 0 << QStringList({"1200", "1350", "9000", "8000", "0"});
    QTest::newRow("maximised keeps the stored size") << 2 << QStringList({"1200", "1350", "111", "222", "2"});
    QTest::newRow("minimised saves nothing") << 1 << QStringList({"5", "6", "111", "222", "0"});
  }
  void saveRules() {
    QFETCH(int, state);
    QFETCH(QStringList, want);
    Set("WindowLeft", "5");
    Set("WindowTop", "6");
    Set("WindowWidth", "111");
    Set("WindowHeight", "222");
    Set("WindowState", "0");
    G::SaveGeometry(state, 1200, 1350, 9000, 8000);
    G::SaveHistory(true, 1234);
    QCOMPARE(QStringList({Get("WindowLeft"), Get("WindowTop"), Get("WindowWidth"), Get("WindowHeight"),
                          Get("WindowState")}),
             want);
    // The history pane's state is saved whatever the window state.
    QCOMPARE(Get("HistoryOpen"), QString("True"));
    QCOMPARE(Get("HistoryHeight"), QString("1234"));
  }

  void instanceLockSeesAnotherInstance() {
    QTemporaryDir dir;
    clsInstanceLock first(dir.path());
    QVERIFY(!first.Acquire());
    QVERIFY(first.Held());
    {
      clsInstanceLock second(dir.path());
      QVERIFY(second.Acquire());
      QVERIFY(second.Held());
      clsInstanceLock third(dir.path());
      QVERIFY(third.Acquire());
    }
    // With the first gone too, a new start is alone again.
    clsInstanceLock alone(dir.path());
    QVERIFY(alone.Acquire());  // the first still runs
  }

  void instanceLockSeesHolderBehindFreeSlots() {
    // Three starts hold slots 0, 1 and 2; with the first two gone, their
    // slots have no file, yet a new start (taking slot 0) must still see the
    // third behind the free slot 1.
    QTemporaryDir dir;
    auto first = std::make_unique<clsInstanceLock>(dir.path());
    QVERIFY(!first->Acquire());
    auto second = std::make_unique<clsInstanceLock>(dir.path());
    QVERIFY(second->Acquire());
    clsInstanceLock third(dir.path());
    QVERIFY(third.Acquire());
    first.reset();
    second.reset();
    for (const char* free : {"tessaline-instance-0.lock", "tessaline-instance-1.lock"})
      QVERIFY2(!QFileInfo::exists(dir.filePath(QLatin1String(free))), free);
    clsInstanceLock next(dir.path());
    QVERIFY(next.Acquire());
    QVERIFY(next.Held());
    // Only the two holders' files are left: no free slot got a file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
  }

  void instanceLockTakesOverStaleSlot() {
    // A lock file left by an instance that died: its process is gone.
    QProcess gone;
    gone.start(QStringLiteral("cat"), QStringList());
    QVERIFY(gone.waitForStarted(10000));
    const qint64 deadPid = gone.processId();
    gone.closeWriteChannel();
    QVERIFY(gone.waitForFinished(10000));
    QVERIFY(deadPid > 0);
    QTemporaryDir dir;
    const QString stale = dir.filePath(QStringLiteral("tessaline-instance-0.lock"));
    {
      QFile f(stale);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QStringLiteral("%1\ntessaline\n%2\n")
                  .arg(deadPid)
                  .arg(QSysInfo::machineHostName())
                  .toUtf8());
    }
    clsInstanceLock next(dir.path());
    QVERIFY(!next.Acquire());
    QVERIFY(next.Held());
    // It holds that slot now: another start sees it there.
    clsInstanceLock other(dir.path());
    QVERIFY(other.Acquire());
  }

  void instanceLockAloneAfterAllExited() {
    QTemporaryDir dir;
    { clsInstanceLock a(dir.path()); a.Acquire(); clsInstanceLock b(dir.path()); b.Acquire(); }
    clsInstanceLock next(dir.path());
    QVERIFY(!next.Acquire());
  }
};

QTEST_GUILESS_MAIN(tst_modTerminalGeometry)
#include "tst_modTerminalGeometry.moc"
