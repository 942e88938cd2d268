// The small shared helpers every subsystem leans on: half-to-even rounding,
// twips, the 0x00BBGGRR colour form and the per-user settings store.
#include "common/modColor.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QtTest>
#include <cfenv>
#include <limits>

namespace {
// A file that cannot be opened gives a marker text, so a failed compare tells it apart from a file
// that is there but empty.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of the slot named after it with _data. The settings tests all work on one store, the file at
// modSettings::FilePath(), so each uses section names of its own; a new test should do the same.
class tst_modShared : public QObject {
  Q_OBJECT
 private slots:
  void roundHalfEven_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("result");
    QTest::newRow("0.5") << 0.5 << true << qint64(0);
    QTest::newRow("1.5") << 1.5 << true << qint64(2);
    QTest::newRow("2.5") << 2.5 << true << qint64(2);
    QTest::newRow("3.5") << 3.5 << true << qint64(4);
    QTest::newRow("-0.5") << -0.5 << true << qint64(0);
    QTest::newRow("-1.5") << -1.5 << true << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << true << qint64(-2);
    // Close to a half is not a half: 2.4999999 goes down to 2 and 2.5000001 up to 3, so the even
    // rule may touch exact ties only.
    QTest::newRow("below a half") << 2.4999999 << true << qint64(2);
    QTest::newRow("above a half") << 2.5000001 << true << qint64(3);
    QTest::newRow("12.5 percent") << 12.5 << true << qint64(12);
    QTest::newRow("37.5 percent") << 37.5 << true << qint64(38);
    QTest::newRow("2^53") << 9007199254740992.0 << true << qint64(9007199254740992LL);
    // The largest qint64 is 2^63 - 1, which a double cannot hold; turned into a double it becomes
    // 2^63. A check of x against that maximum with <= would let this value through to an
    // overflowing conversion.
    QTest::newRow("2^63 does not fit") << 9223372036854775808.0 << false << qint64(0);
    // The range is lopsided: -2^63 is exactly the smallest qint64, so it must be accepted although
    // +2^63 is not.
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << true << std::numeric_limits<qint64>::min();
    QTest::newRow("1e300") << 1e300 << false << qint64(0);
    // NaN compares false with every bound, so a test of the form "below low or above high" would
    // not catch it.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << qint64(0);
  }

  void roundHalfEven() {
    QFETCH(double, x);
    QFETCH(bool, fits);
    QFETCH(qint64, result);
    const auto r = modNumeric::RoundHalfEven(x);
    QCOMPARE(r.has_value(), fits);
    // An empty result has no value to read; the 0 in the rows that do not fit is only a filler.
    if (fits) QCOMPARE(*r, result);
  }

  void roundHalfEvenRange_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("fits");
    // The bounds apply to the rounded value: 65535.4 lies above 65535 but rounds to it, so it
    // fits.
    QTest::newRow("top of the range") << 65535.4 << true;
    QTest::newRow("rounds past the top") << 65535.5 << false;  // 65536
    QTest::newRow("bottom") << 0.5 << true;                    // 0
    // -0.6 rounds to -1 and is refused, whereas -0.5 would round to 0 and fit.
    QTest::newRow("rounds below the bottom") << -0.6 << false;
  }

  void roundHalfEvenRange() {
    QFETCH(double, x);
    QFETCH(bool, fits);
    QCOMPARE(modNumeric::RoundHalfEven(x, 0, 65535).has_value(), fits);
  }

  void roundingModeIsRestoredAndIgnored() {
    // Whatever rounding mode a library left set, halves still go to even
    // and the caller's mode is given back.
    const int saved = std::fegetround();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      std::fesetround(mode);
      // value_or(-1) turns an empty result into a number that differs from both expected ones, so
      // a refusal fails the compare. Following FE_UPWARD, 2.5 would give 3 here.
      QCOMPARE(modNumeric::RoundHalfEven(2.5).value_or(-1), qint64(2));
      // Under FE_UPWARD or FE_TOWARDZERO a rounding that followed the caller's mode would give -3.
      QCOMPARE(modNumeric::RoundHalfEven(-3.5).value_or(-1), qint64(-4));
      QCOMPARE(modNumeric::RoundHalfEvenDouble(0.5), 0.0);
      QCOMPARE(std::fegetround(), mode);
    }
    // The mode belongs to the thread and outlives this slot; without this the tests after it would
    // run with FE_TOWARDZERO.
    std::fesetround(saved);
  }

  void twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // A pixel is 15 twips, that is 1440 twips per inch at 96 dots per inch.
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("button width") << 1335 << 89;
    QTest::newRow("button height") << 375 << 25;
    // 7 / 15 is 0.47 and 8 / 15 is 0.53. As 15 is odd, no whole number of twips lands on an exact
    // half.
    QTest::newRow("just under half") << 7 << 0;
    QTest::newRow("just over half") << 8 << 1;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -120 << -8;
  }

  void twips() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(modNumeric::TwipsToPixels(twips), pixels);
    // Only whole pixels survive the way back: 8 twips become 1 pixel, which is 15 twips.
    if (twips % 15 == 0) QCOMPARE(modNumeric::PixelsToTwips(pixels), twips);
  }

  void colorFromBgr_data() {
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << quint32(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("green") << quint32(0x0000FF00) << QColor(0, 255, 0);
    QTest::newRow("blue") << quint32(0x00FF0000) << QColor(0, 0, 255);
    // Three different bytes show up any swap: the lowest, 0x12, is red, then 0x34 green and 0x56
    // blue.
    QTest::newRow("mixed") << quint32(0x00563412) << QColor(0x12, 0x34, 0x56);
    QTest::newRow("program background, flag masked") << quint32(0x02885400) << QColor(0x00, 0x54, 0x88);
    QTest::newRow("separator, flag masked") << quint32(0x0200BC82) << QColor(0x82, 0xBC, 0x00);
    QTest::newRow("white") << quint32(0x00FFFFFF) << QColor(255, 255, 255);
    QTest::newRow("black") << quint32(0x00000000) << QColor(0, 0, 0);
  }

  void colorFromBgr() {
    QFETCH(quint32, bgr);
    QFETCH(QColor, color);
    QCOMPARE(modColor::ToQColor(bgr), color);
    // The way back leaves the top byte zero, so 0x02885400 is expected as 0x00885400.
    QCOMPARE(modColor::FromQColor(color), bgr & 0x00FFFFFFu);
  }

  // With the top bit set the number is no colour triple but selects a palette role; read as a
  // triple, 0x80000005 would be a near-black red.
  void systemColorsFollowThePalette_data() {
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<int>("role");
    QTest::newRow("window") << quint32(0x80000005) << int(QPalette::Base);
    QTest::newRow("window text") << quint32(0x80000008) << int(QPalette::Text);
    QTest::newRow("button face") << quint32(0x8000000F) << int(QPalette::Button);
    QTest::newRow("3-D dark shadow") << quint32(0x80000015) << int(QPalette::Shadow);
  }

  void systemColorsFollowThePalette() {
    QFETCH(quint32, bgr);
    QFETCH(int, role);
    // The expected colour comes from the running palette, so the test holds under whatever theme
    // is active.
    QCOMPARE(modColor::ToQColor(bgr), QGuiApplication::palette().color(QPalette::ColorRole(role)));
  }

  void settingsStoreIsThePerUserIniFile() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // This check and the next come before the first save: a failure ends the test before it has
    // written to a store elsewhere.
    QVERIFY(!config.isEmpty());
    // The tests' own folder, never the user's settings.
    QCOMPARE(QDir::cleanPath(modSettings::FilePath()),
             QDir::cleanPath(config + QStringLiteral("/Tessaline/Tessaline.ini")));
    modSettings::SaveSetting(QStringLiteral("TerminalStartup"), QStringLiteral("ShowAdvanced"), QStringLiteral("True"));
    // Commas matter here: QSettings reads an unquoted comma value as a list, whose toString() is
    // empty, so the compare below also shows that the value was written as one text.
    modSettings::SaveSetting(QStringLiteral("DualPortSettings"), QStringLiteral("Settings0"),
                             QStringLiteral("115200,0,8,0,0"));
    modSettings::Sync();
    const QByteArray file = FileBytes(modSettings::FilePath());
    QVERIFY2(file.contains("[TerminalStartup]"), file.constData());
    QVERIFY2(file.contains("ShowAdvanced=True"), file.constData());
    // Read back by another reader of the same file, as a later run would.
    QSettings other(modSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(other.value(QStringLiteral("DualPortSettings/Settings0")).toString(), QStringLiteral("115200,0,8,0,0"));
    QCOMPARE(modSettings::GetSetting(QStringLiteral("DualPortSettings"), QStringLiteral("Settings0")),
             QStringLiteral("115200,0,8,0,0"));
  }

  void settingsDefaultsKeysAndDeletes() {
    const QString s = QStringLiteral("IpAddress_Test");
    QCOMPARE(modSettings::GetSetting(s, QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    QCOMPARE(modSettings::GetSetting(s, QStringLiteral("Missing")), QString());
    modSettings::SaveSetting(s, QStringLiteral("A"), QStringLiteral("1"));
    modSettings::SaveSetting(s, QStringLiteral("B"), QString());
    // A key saved empty is there, and empty: the default does not replace it.
    QCOMPARE(modSettings::GetSetting(s, QStringLiteral("B"), QStringLiteral("dflt")), QString());
    // Sorted so that the test does not depend on the order in which the keys are returned.
    QStringList keys = modSettings::Keys(s);
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    modSettings::DeleteSetting(s, QStringLiteral("A"));
    QCOMPARE(modSettings::Keys(s), QStringList{QStringLiteral("B")});
    // Without a key the whole section goes; B is still in it at this point, so the empty list
    // below is the work of this call.
    modSettings::DeleteSetting(s);
    QVERIFY(modSettings::Keys(s).isEmpty());
  }

  // A write that the disk cuts short (here a file size limit just above the
  // file's size) fails, says why, and leaves the old file as it was; the
  // change is held and written once the disk takes it. A short value goes
  // through the write buffer, a long one past it.
  void aWriteCutShortKeepsTheOldFile_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("value smaller than the write buffer") << 40;
    QTest::newRow("value larger than the write buffer") << 64 * 1024;
  }
  void aWriteCutShortKeepsTheOldFile() {
    QFETCH(int, size);
    const QString section = QStringLiteral("CutShort");
    modSettings::SaveSetting(section, QStringLiteral("Kept"), QStringLiteral("old value"));
    // The old value must be on disk first, as its bytes are the baseline for both the size limit
    // and the later compare.
    QVERIFY(modSettings::Sync());
    const QByteArray before = FileBytes(modSettings::FilePath());
    const QString value(size, u'n');
    QString error;
    // Starts as true so that the check after the block passes only if Sync itself returned false.
    bool written = true;
    {
      // Eight spare bytes are too few for even the 40-character value. The block ends the limit's
      // life before the later Sync, which has to make the file grow.
      FileSizeLimit limit(before.size() + 8);
      QVERIFY(limit.ok());
      modSettings::SaveSetting(section, QStringLiteral("New"), value);
      // Changing an existing key as well shows that the old file is not updated in part.
      modSettings::SaveSetting(section, QStringLiteral("Kept"), QStringLiteral("new value"));
      written = modSettings::Sync(&error);
    }
    QVERIFY(!written);
    QCOMPARE(FileBytes(modSettings::FilePath()), before);
    QVERIFY2(error.startsWith(QStringLiteral("modSettings: Sync - The settings could not be written to ") +
                              modSettings::FilePath()),
             qPrintable(error));
    // The step that meets the limit can differ with the size of the value, so any of the three
    // reasons will do.
    QVERIFY2(error.contains(QStringLiteral("Cut Short")) || error.contains(QStringLiteral("Write The Temporary")) ||
                 error.contains(QStringLiteral("Writing The Temporary File Failed")),
             qPrintable(error));
    // No temporary file is left beside the store.
    const QFileInfo store(modSettings::FilePath());
    // The store must be the only file listed in its folder, so no other test may leave one there.
    QCOMPARE(store.dir().entryList(QDir::Files), QStringList{store.fileName()});
    // This run still sees its changes, and writes them once it can.
    QCOMPARE(modSettings::GetSetting(section, QStringLiteral("Kept")), QStringLiteral("new value"));
    // Nothing is saved again before this call; what reaches the disk is what the failed Sync held
    // back.
    QVERIFY(modSettings::Sync());
    QSettings onDisk(modSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(section + QStringLiteral("/New")).toString(), value);
    QCOMPARE(onDisk.value(section + QStringLiteral("/Kept")).toString(), QStringLiteral("new value"));
    modSettings::DeleteSetting(section);
    QVERIFY(modSettings::Sync());
  }

  // The store may hold the service password's hash: only the user reads it.
  void theStoreIsPrivate() {
    modSettings::SaveSetting(QStringLiteral("Private"), QStringLiteral("Probe"), QStringLiteral("1"));
    QVERIFY(modSettings::Sync());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask drops the owner's bits: mode 0600 leaves nothing and passes, while 0640 leaves
    // ReadGroup and fails.
    QCOMPARE(QFile::permissions(modSettings::FilePath()) & others, QFileDevice::Permissions());
  }

  void valueWithCommasWrittenByHandReadsAsText() {
    // An INI file edited by hand holds "9600,0,8,0,0" without quotes; it is
    // the same text all the same, not an empty value.
    modSettings::Sync();
    // The Sync above comes first so that no change of this run is still pending when the file is
    // edited behind the store's back.
    QFile f(modSettings::FilePath());
    QVERIFY(f.open(QIODevice::Append));
    // The leading newline keeps the section header on a line of its own even if the file does not
    // end with one.
    f.write("\n[HandEdited]\nSettings0=9600,0,8,0,0\n");
    f.close();
    QSettings reread(modSettings::FilePath(), QSettings::IniFormat);
    // Confirms the premise: plain QSettings splits this value into a list, so GetSetting has to
    // give back the joined text.
    QCOMPARE(reread.value(QStringLiteral("HandEdited/Settings0")).typeId(), int(QMetaType::QStringList));
    modSettings::Sync();  // picks up the file changed on disk
    // The default "x" tells a key that was not found apart from one that was read as empty.
    QCOMPARE(modSettings::GetSetting(QStringLiteral("HandEdited"), QStringLiteral("Settings0"), QStringLiteral("x")),
             QStringLiteral("9600,0,8,0,0"));
  }
};

// The palette test needs a QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(tst_modShared)
#include "tst_modShared.moc"
