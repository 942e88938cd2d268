// The terminal options model: the load with its checks, the validation in
// order with its normalisation, the save and the line-header mode.
#include "common/modSettings.h"
#include "terminaltools/clsTerminalOptions.h"

#include <QSignalSpy>
#include <QtTest>

using O = clsTerminalOptions;

namespace {
// Drives clsTerminalOptions with no dialog or window. Load reads the settings store into the
// applied values and the control values, replacing bad entries and logging them. The tests then
// edit ControlValues as a user would and call ValidateAndSave, which returns a failure describing
// the message, tab and focus, or an empty result once the values are normalised, applied and
// stored. Restore drops edits that were not applied. Anything a load should see must be stored
// before the object loads.
const QString Section = QStringLiteral("TerminalOptions");

void Store(const QString& key, const QString& value) { modSettings::SaveSetting(Section, key, value); }
// The fallback text makes a key that was never written differ from one stored as an empty string.
QString Stored(const QString& key) { return modSettings::GetSetting(Section, key, QStringLiteral("<none>")); }

// A freshly loaded model with its own log. The log is attached before Load, so that complaints
// about stored values end up in it.
struct Loaded {
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  O o;
  Loaded() {
    o.setErrorLogObj(log);
    o.Load();
  }
};
}  // namespace

class tst_clsTerminalOptions : public QObject {
  Q_OBJECT
 private slots:
  // Each test and each data row starts from an empty section.
  void init() { modSettings::DeleteSetting(Section); }

  void emptyStoreGivesDefaults() {
    O o;
    // The spy is connected before Load because the load itself emits Applied once.
    QSignalSpy applied(&o, &O::Applied);
    o.Load();
    QCOMPARE(applied.count(), 1);
    const O::AppliedSet& a = o.AppliedValues();
    QCOMPARE(a.fontColor, 0x0000FFFFu);
    QCOMPARE(a.backColor, 0u);
    QCOMPARE(a.fontSize, 8);
    // The flags follow the order of StartupKeys; only the first, the terminal, is on by default.
    QCOMPARE(a.startup, (std::array<bool, 9>{true, false, false, false, false, false, false, false, false}));
    // With print modes disabled, both mode getters below read 0 whatever mode is chosen.
    QVERIFY(!o.AsciiPrintModesEnabled());
    QCOMPARE(o.TerminalCharacterPrintMode(), 0);
    QCOMPARE(o.HistoryCharacterPrintMode(), 0);
    QVERIFY(a.printLineFeed);
    QCOMPARE(o.AsciiPrintLineFeedByte(), quint8(0x0A));
    QCOMPARE(a.delayMsec, 1);
    QCOMPARE(a.delayBytes, 8);
    QVERIFY(a.sendLineFeeds);
    QCOMPARE(a.timeout, 5.0f);
    QCOMPARE(o.LineHeaderMode(), 0);
    // Loading writes nothing.
    QVERIFY(modSettings::Keys(Section).isEmpty());
  }

  // Two rules are covered. Equal colours would make text invisible, so both go back to the default
  // pair, 65535 on 0. A value that is no swatch, or no number, becomes white (0x00FFFFFF) on its
  // own side only: a background of 7 turns white while the font keeps 65535.
  void storedColors_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("back");
    QTest::addColumn<uint>("wantFont");
    QTest::addColumn<uint>("wantBack");
    QTest::newRow("both black") << "0" << "0" << 0x0000FFFFu << 0u;
    QTest::newRow("both yellow") << "65535" << "65535" << 0x0000FFFFu << 0u;
    QTest::newRow("font no swatch") << "1234567" << "0" << 0x00FFFFFFu << 0u;
    QTest::newRow("back no swatch") << "65535" << "7" << 0x0000FFFFu << 0x00FFFFFFu;
    QTest::newRow("letters") << "red" << "0" << 0x00FFFFFFu << 0u;
  }
  void storedColors() {
    QFETCH(QString, font);
    QFETCH(QString, back);
    Store(QStringLiteral("FontColor"), font);
    Store(QStringLiteral("BackgroundColor"), back);
    Loaded l;
    QFETCH(uint, wantFont);
    QFETCH(uint, wantBack);
    // The cast matches the uint column, since QCOMPARE wants the same type on both sides.
    QCOMPARE(uint(l.o.AppliedValues().fontColor), wantFont);
    QCOMPARE(uint(l.o.AppliedValues().backColor), wantBack);
  }

  // A stored value that would do harm live takes its default, and says so.
  // (Texts that no key reads as a number are fed to every key in
  // tst_StoredSettings.)
  void badStoredValueTakesDefault_data() {
    // Most rows sit just outside a limit: 2049 for a chunk that may be 2048, 3600001 for a delay
    // that may be 3600000. Others have the wrong form, such as a prefix or a third digit in the
    // line feed byte.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("print mode 3") << "TerminalCharPrintMode" << "3";
    QTest::newRow("print mode -1") << "HistoryCharPrintMode" << "-1";
    QTest::newRow("font size 11") << "FontSize" << "11";
    QTest::newRow("font size beyond int") << "FontSize" << "3000000000";
    // Cut to 32 bits this would be 8, a valid size and also the default, so only the log line
    // proves that it was refused.
    QTest::newRow("font size 2^32 + 8") << "FontSize" << "4294967304";
    QTest::newRow("font size -1e300") << "FontSize" << "-1e300";
    QTest::newRow("delay too long") << "TransmitDelayMsec" << "3600001";
    QTest::newRow("delay letters") << "TransmitDelayMsec" << "x";
    QTest::newRow("chunk 0") << "TransmitDelayBytes" << "0";
    QTest::newRow("chunk 2049") << "TransmitDelayBytes" << "2049";
    QTest::newRow("timeout 0") << "VexaProtocolTimeout" << "0";
    QTest::newRow("timeout 11") << "VexaProtocolTimeout" << "11";
    QTest::newRow("line feed 3 digits") << "PrintLineFeedByte" << "10A";
    QTest::newRow("line feed prefix") << "PrintLineFeedByte" << "0x0A";
    QTest::newRow("line feed G") << "PrintLineFeedByte" << "G";
    QTest::newRow("box 2") << "SendLineFeeds" << "2";
  }
  // Loads once with the bad value and once from an emptied section; equal control values mean that
  // the bad entry fell back to its default and disturbed no other option.
  void badStoredValueTakesDefault() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    Store(key, value);
    Loaded bad;
    modSettings::DeleteSetting(Section);
    Loaded good;
    QCOMPARE(bad.o.ControlValues(), good.o.ControlValues());
    QCOMPARE(bad.o.AsciiPrintLineFeedByte(), quint8(0x0A));
    // Exactly one entry is expected, naming both the key and the rejected text, so one bad value
    // must not be reported twice.
    const QStringList lines = bad.log->GetErrorLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(key) && lines[0].contains(value), qPrintable(lines[0]));
  }

  void goodStoredValuesLoad() {
    Store(QStringLiteral("TerminalCharPrintMode"), QStringLiteral("2"));
    Store(QStringLiteral("DisableCharPrintMode"), QStringLiteral("0"));
    Store(QStringLiteral("FontSize"), QStringLiteral("24"));
    Store(QStringLiteral("VexaProtocolTimeout"), QStringLiteral("2.5"));
    // A single lower-case hex digit is accepted: "d" is 13.
    Store(QStringLiteral("PrintLineFeedByte"), QStringLiteral("d"));
    Loaded l;
    QCOMPARE(l.o.TerminalCharacterPrintMode(), 2);
    QCOMPARE(l.o.AppliedValues().fontSize, 24);
    QCOMPARE(l.o.AppliedValues().timeout, 2.5f);
    QCOMPARE(l.o.AsciiPrintLineFeedByte(), quint8(13));
    QVERIFY(l.log->GetErrorLog().trimmed().isEmpty());
  }

  // Fractions are cut towards zero before the range check. So -0.5 becomes 0 and passes, 3600000.9
  // becomes 3600000 and passes, but a chunk of 0.9 becomes 0 and fails, as its minimum is 1.
  // Exponents are read too: "1e3" is shown as 1000.
  void delayAndChunk_data() {
    QTest::addColumn<bool>("delayBox");  // else the chunk box
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // empty: the check fails
    QTest::addColumn<QString>("failure");
    QTest::newRow("2.9") << true << "2.9" << "2" << "";
    QTest::newRow("-0.5") << true << "-0.5" << "0" << "";
    QTest::newRow("leading zeros") << true << "007" << "7" << "";
    QTest::newRow("3600000.9") << true << "3600000.9" << "3600000" << "";
    QTest::newRow("3600001") << true << "3600001" << "" << "out of range";
    QTest::newRow("letters") << true << "abc" << "" << "not a number";
    QTest::newRow("empty") << true << "" << "" << "not a number";
    QTest::newRow("chunk 0.9") << false << "0.9" << "" << "out of range";
    QTest::newRow("chunk 2048") << false << "2048" << "2048" << "";
    QTest::newRow("chunk 2049") << false << "2049" << "" << "out of range";
    QTest::newRow("chunk exponent") << false << "1e3" << "1000" << "";
  }
  // One body serves both boxes; delayBox picks the text to edit and the focus, title, applied
  // value and key to check.
  void delayAndChunk() {
    QFETCH(bool, delayBox);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, failure);
    Loaded l;
    // Created after the load, so the signal from Load is not counted.
    QSignalSpy applied(&l.o, &O::Applied);
    (delayBox ? l.o.ControlValues().delayText : l.o.ControlValues().bytesText) = text;
    const auto f = l.o.ValidateAndSave();
    if (shown.isEmpty()) {
      QVERIFY(f);
      QCOMPARE(f->tab, 1);
      QCOMPARE(f->icon, O::Icon::Warning);
      QCOMPARE(f->focus, delayBox ? O::Focus::DelayBox : O::Focus::BytesBox);
      QCOMPARE(f->title, delayBox ? QStringLiteral("Invalid Transmit Delay Option - Tessaline")
                                  : QStringLiteral("Invalid Transmit Delay Number Of Bytes Option - Tessaline"));
      QVERIFY2(f->text.contains(failure), qPrintable(f->text));
      // A refused check must leave no trace: no signal, and no key in the section, which was empty
      // before.
      QCOMPARE(applied.count(), 0);
      QVERIFY(modSettings::Keys(Section).isEmpty());
      return;
    }
    QVERIFY(!f);
    QCOMPARE(applied.count(), 1);
    // The cleaned number must agree in three places: the control text, the applied value and the
    // store.
    QCOMPARE(delayBox ? l.o.ControlValues().delayText : l.o.ControlValues().bytesText, shown);
    QCOMPARE(QString::number(delayBox ? l.o.AppliedValues().delayMsec : l.o.AppliedValues().delayBytes), shown);
    QCOMPARE(Stored(delayBox ? QStringLiteral("TransmitDelayMsec") : QStringLiteral("TransmitDelayBytes")), shown);
  }

  // Each row names one failure and gives its exact title and text; the row names are used as
  // selectors in the test, so renaming one here means renaming it there.
  void failureTexts_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("delay range") << "Invalid Transmit Delay Option - Tessaline"
                                 << "The transmit delay option is out of range.  It must be between 0 and 3600000 "
                                    "milliseconds.  Please try again.";
    QTest::newRow("chunk number") << "Invalid Transmit Delay Number Of Bytes Option - Tessaline"
                                  << "The transmit delay number of bytes option is not a number.  Please try again.";
    QTest::newRow("chunk range") << "Invalid Transmit Delay Number Of Bytes Option - Tessaline"
                                 << "The transmit delay number of bytes option is out of range.  It must be between "
                                    "1 and 2048 bytes.  Please try again.";
    QTest::newRow("timeout number") << "Invalid VEXA Protocol Timeout Option - Tessaline"
                                    << "The VEXA protocol timeout option is not a number.  Please try again.";
    QTest::newRow("timeout range") << "Invalid VEXA Protocol Timeout Option - Tessaline"
                                   << "The VEXA protocol timeout option is out of range.  It must be between 1 and "
                                      "10 seconds.  Please try again.";
    QTest::newRow("line feed") << "ASCII Character Code Invalid Or Out Of Range - Tessaline"
                               << "The print line feed ASCII character code byte is invalid or not in the available "
                                  "range of 0x00 to 0xFF.  Please enter a valid ASCII character code and try again.";
    QTest::newRow("startup") << "Invalid Startup Window Option - Tessaline"
                             << "At least one of the main program windows must be selected to show on startup.  "
                                "These windows include:\r\n\r\nTerminal\r\nRF Work Station\r\nVEXA Work "
                                "Station\r\n\r\nPlease try again.";
  }
  void failureTexts() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    Loaded l;
    O::Controls& c = l.o.ControlValues();
    // The row's name decides which control is spoiled. All other controls keep valid defaults, so
    // the failure returned can only come from that one.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    // These three start values fit the timeout rows, and the branches change only what differs.
    O::Focus focus = O::Focus::TimeoutBox;
    int tab = 1;
    O::Icon icon = O::Icon::Warning;
    if (row == QLatin1String("delay range")) {
      c.delayText = QStringLiteral("-1");
      focus = O::Focus::DelayBox;
    } else if (row == QLatin1String("chunk number")) {
      // Two dots make it no number at all, whereas "0" in the next branch is a number below the
      // minimum of 1.
      c.bytesText = QStringLiteral("1..2");
      focus = O::Focus::BytesBox;
    } else if (row == QLatin1String("chunk range")) {
      c.bytesText = QStringLiteral("0");
      focus = O::Focus::BytesBox;
    } else if (row == QLatin1String("timeout number")) {
      c.timeoutText = QStringLiteral("five");
    } else if (row == QLatin1String("timeout range")) {
      c.timeoutText = QStringLiteral("0.5");
    } else if (row == QLatin1String("line feed")) {
      // An empty code is refused because the line feed box is ticked by default. This is the one
      // failure shown with an information icon.
      c.lineFeedText = QStringLiteral("");
      tab = 0;
      icon = O::Icon::Information;
      focus = O::Focus::LineFeedCombo;
    } else {
      // Ticks the six windows that are not main ones. They do not satisfy the rule, and the focus
      // goes to the terminal box.
      c.startup.fill(false);
      for (int i = 3; i < 9; ++i) c.startup[size_t(i)] = true;
      tab = 2;
      focus = O::Focus::StartupTerminal;
    }
    const auto f = l.o.ValidateAndSave();
    QVERIFY(f);
    QCOMPARE(f->title, title);
    QCOMPARE(f->text, text);
    QCOMPARE(f->tab, tab);
    QCOMPARE(f->icon, icon);
    QCOMPARE(f->focus, focus);
  }

  // Both limits, 1 and 10, are allowed. Unlike the delay, a fraction is kept and not cut: 0.99
  // fails and 10.01 fails. Trailing zeros go, so "5.50" is saved as "5.5".
  void timeout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");  // empty: out of range
    QTest::newRow("1") << "1" << "1";
    QTest::newRow("10") << "10" << "10";
    QTest::newRow("0.99") << "0.99" << "";
    QTest::newRow("10.01") << "10.01" << "";
    QTest::newRow("5.50") << "5.50" << "5.5";
    // 1.1 has no exact float form; the saved text must still be "1.1" and not the longer digits
    // that widening the float would give.
    QTest::newRow("1.1") << "1.1" << "1.1";
  }
  void timeout() {
    QFETCH(QString, text);
    QFETCH(QString, saved);
    Loaded l;
    l.o.ControlValues().timeoutText = text;
    const auto f = l.o.ValidateAndSave();
    // An empty saved column stands for a row that has to fail.
    QCOMPARE(bool(f), saved.isEmpty());
    if (f) return;
    QCOMPARE(Stored(QStringLiteral("VexaProtocolTimeout")), saved);
    QCOMPARE(l.o.ControlValues().timeoutText, saved);
    QCOMPARE(l.o.AppliedValues().timeout, saved.toFloat());
  }

  // The timeout is written and read with "." whatever the desktop locale.
  void timeoutIgnoresLocale() {
    // The default locale is process-wide, so the one in force is kept to be put back at the end.
    const QLocale saved;
    // German writes the decimal sign as a comma, so a conversion that followed the locale would
    // misread "2.5" or store "2,5".
    QLocale::setDefault(QLocale(QLocale::German));
    Loaded l;
    l.o.ControlValues().timeoutText = QStringLiteral("2.5");
    QVERIFY(!l.o.ValidateAndSave());
    QCOMPARE(Stored(QStringLiteral("VexaProtocolTimeout")), QStringLiteral("2.5"));
    // A second load under the same locale covers the reading side.
    Loaded again;
    QCOMPARE(again.o.AppliedValues().timeout, 2.5f);
    QLocale::setDefault(saved);
  }

  // Item -1 means typed text, which must be one or two hex digits with nothing around them. With
  // an item picked, the text also carries a description, and only the code in front is used: "9F
  // (VEXA Escape)" stores "9F", byte 159. The case typed is kept, so "1b" is stored as "1b".
  void lineFeed_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("stored");  // empty: invalid
    QTest::addColumn<int>("byte");
    QTest::newRow("two digits") << true << "1b" << -1 << "1b" << 27;
    QTest::newRow("one digit") << true << "F" << -1 << "F" << 15;
    QTest::newRow("upper") << true << "FF" << -1 << "FF" << 255;
    QTest::newRow("empty") << true << "" << -1 << "" << 0;
    QTest::newRow("leading blank") << true << " 0A" << -1 << "" << 0;
    QTest::newRow("prefix") << true << "0x0A" << -1 << "" << 0;
    QTest::newRow("three digits") << true << "00A" << -1 << "" << 0;
    QTest::newRow("beyond F") << true << "G1" << -1 << "" << 0;
    QTest::newRow("picked 9F") << true << "9F (VEXA Escape)" << 14 << "9F" << 159;
    QTest::newRow("picked 0D") << true << "0D (Carriage Return)" << 3 << "0D" << 13;
    // With the box unticked the text is not checked but replaced by the default, so junk cannot
    // block the save.
    QTest::newRow("unticked junk") << false << "zz" << -1 << "0A" << 10;
  }
  void lineFeed() {
    QFETCH(bool, ticked);
    QFETCH(QString, text);
    QFETCH(int, item);
    QFETCH(QString, stored);
    QFETCH(int, byte);
    Loaded l;
    O::Controls& c = l.o.ControlValues();
    c.printLineFeed = ticked;
    c.lineFeedText = text;
    c.lineFeedItem = item;
    const auto f = l.o.ValidateAndSave();
    // The rows with an empty stored column must be refused, and the focus sent to the combo.
    if (stored.isEmpty()) {
      QVERIFY(f);
      QCOMPARE(f->focus, O::Focus::LineFeedCombo);
      return;
    }
    QVERIFY(!f);
    QCOMPARE(Stored(QStringLiteral("PrintLineFeedByte")), stored);
    QCOMPARE(int(l.o.AsciiPrintLineFeedByte()), byte);
    // The junk is also replaced in the control, so that what is shown matches what was stored.
    if (!ticked) QCOMPARE(l.o.ControlValues().lineFeedText, QStringLiteral("0A"));
  }

  // One row per start-up window, named after its key. The first three flags are the main windows,
  // and just one of them is enough for a valid set; any other window alone is refused.
  void startupRule_data() {
    QTest::addColumn<int>("only");  // the one box ticked
    QTest::addColumn<bool>("valid");
    for (int i = 0; i < 9; ++i) QTest::addRow("%s", O::StartupKeys[size_t(i)]) << i << (i < 3);
  }
  void startupRule() {
    QFETCH(int, only);
    Loaded l;
    l.o.ControlValues().startup.fill(false);
    l.o.ControlValues().startup[size_t(only)] = true;
    const auto f = l.o.ValidateAndSave();
    QFETCH(bool, valid);
    QCOMPARE(!f, valid);
    if (f) QCOMPARE(f->focus, O::Focus::StartupTerminal);
  }

  // A file the dialog would refuse (no main window at start-up) still
  // starts the terminal, and says so; a main window stored alone stays.
  void storedStartupWindows_data() {
    // A load cannot ask the user, so it repairs the set: with no main window on, "000111111"
    // becomes "100111111". The terminal is added, the others are kept, and one line is logged.
    // "001100000" has a main window already and is left as it is.
    QTest::addColumn<QString>("flags");  // the nine stored flags in key order
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("logLines");
    QTest::newRow("all zero") << "000000000" << "100000000" << 1;
    QTest::newRow("only children") << "000111111" << "100111111" << 1;
    QTest::newRow("RF alone") << "010000000" << "010000000" << 0;
    QTest::newRow("VEXA alone") << "001100000" << "001100000" << 0;
  }
  void storedStartupWindows() {
    QFETCH(QString, flags);
    // Writes the nth character under the nth key, so the strings read in the order of the applied
    // array.
    for (int i = 0; i < O::StartupCount; ++i) Store(QLatin1String(O::StartupKeys[size_t(i)]), flags.mid(i, 1));
    Loaded l;
    QString got;
    for (bool b : l.o.AppliedValues().startup) got += b ? u'1' : u'0';
    QFETCH(QString, want);
    QCOMPARE(got, want);
    QFETCH(int, logLines);
    const QStringList lines = l.log->GetErrorLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), logLines);
    if (logLines) QVERIFY2(lines[0].contains(QStringLiteral("Load - ")), qPrintable(lines[0]));
    // What the load gave passes the dialog's own check.
    QVERIFY(!l.o.ValidateAndSave());
  }

  // The delay is checked before the timeout. "0025.7" is therefore already rewritten to "25" when
  // the timeout of 20, above the limit of 10, stops the save.
  void laterFailureKeepsEarlierNormalisation() {
    Loaded l;
    // This reference is used across ValidateAndSave and Restore, so both must change the control
    // values in place.
    O::Controls& c = l.o.ControlValues();
    c.delayText = QStringLiteral("0025.7");
    c.timeoutText = QStringLiteral("20");
    QVERIFY(l.o.ValidateAndSave());
    QCOMPARE(c.delayText, QStringLiteral("25"));
    QCOMPARE(l.o.AppliedValues().delayMsec, 1);  // nothing applied
    // Restore goes back to the applied values, undoing the rewritten delay as well as the bad
    // timeout.
    l.o.Restore();
    QCOMPARE(c.delayText, QStringLiteral("1"));
    QCOMPARE(c.timeoutText, QStringLiteral("5"));
    // The pending delay went back too: a valid timeout now applies 1.
    c.timeoutText = QStringLiteral("6");
    QVERIFY(!l.o.ValidateAndSave());
    QCOMPARE(l.o.AppliedValues().delayMsec, 1);
  }

  // Saving without an edit writes every option, defaults included, where loading alone writes
  // none. A new stored option changes the expected count.
  void saveWritesAllKeys() {
    Loaded l;
    QVERIFY(!l.o.ValidateAndSave());
    QStringList keys = modSettings::Keys(Section);
    QCOMPARE(keys.size(), 28);
    // Colours are stored as decimal numbers and boxes as "1" or "0".
    QCOMPARE(Stored(QStringLiteral("FontColor")), QStringLiteral("65535"));
    QCOMPARE(Stored(QStringLiteral("DisableCharPrintMode")), QStringLiteral("1"));
    QCOMPARE(Stored(QStringLiteral("StartupWindowTerminal")), QStringLiteral("1"));
    QCOMPARE(Stored(QStringLiteral("VexaProtocolTimeout")), QStringLiteral("5"));
  }

  // Disabling masks the chosen mode without forgetting it: the getter goes from 1 to 0 while "1"
  // stays stored, and clearing the box brings 1 back without choosing it again.
  void disabledModesReadZeroAndComeBack() {
    Store(QStringLiteral("DisableCharPrintMode"), QStringLiteral("0"));
    Store(QStringLiteral("HistoryCharPrintMode"), QStringLiteral("1"));
    Loaded l;
    QCOMPARE(l.o.HistoryCharacterPrintMode(), 1);
    l.o.ControlValues().disablePrintModes = true;
    QVERIFY(!l.o.ValidateAndSave());
    QCOMPARE(l.o.HistoryCharacterPrintMode(), 0);
    QCOMPARE(Stored(QStringLiteral("HistoryCharPrintMode")), QStringLiteral("1"));
    l.o.ControlValues().disablePrintModes = false;
    QVERIFY(!l.o.ValidateAndSave());
    QCOMPARE(l.o.HistoryCharacterPrintMode(), 1);
  }

  // The mode numbers the combinations and is not a sum of bits: date is 1 and time is 2, but both
  // together are 4, since 3 means the tick alone. Single stamps take 1 to 3, pairs 4 to 6, and all
  // three 7.
  void lineHeaderMode_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << false << false << false << 0;
    QTest::newRow("date") << true << false << false << 1;
    QTest::newRow("time") << false << true << false << 2;
    QTest::newRow("tick") << false << false << true << 3;
    QTest::newRow("date time") << true << true << false << 4;
    QTest::newRow("date tick") << true << false << true << 5;
    QTest::newRow("time tick") << false << true << true << 6;
    QTest::newRow("all") << true << true << true << 7;
  }
  void lineHeaderMode() {
    QFETCH(bool, date);
    QFETCH(bool, time);
    QFETCH(bool, tick);
    Loaded l;
    l.o.ControlValues().dateStamp = date;
    l.o.ControlValues().timeStamp = time;
    l.o.ControlValues().timerTick = tick;
    // The mode is read after a successful save, as edits to the controls count only once they are
    // applied.
    QVERIFY(!l.o.ValidateAndSave());
    QFETCH(int, mode);
    QCOMPARE(l.o.LineHeaderMode(), mode);
  }
};

// The model needs no widgets, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(tst_clsTerminalOptions)
#include "tst_clsTerminalOptions.moc"
