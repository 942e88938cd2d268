// The status reply decoder: a reply in, the lamps, value labels, faults box
// and the 17 items out, in the order the station sends them; and the
// leading-zero rule of the value labels.
#include "arvelle/modArvelleStatus.h"
#include "tests/arvelle/ArvelleStatusRecorder.h"

#include <QtTest>

using namespace modArvelleStatus;

namespace {
// field 0..10: RF, setpoint, fault word, status word, forward, reflected,
// delivered, controller output, interface, pulse high, pulse low.
QString Reply(const QStringList& f) { return f.join(u' '); }
// The baseline that other tests change one field at a time. Counted from 1 at the left, the status
// word has ones at positions 8, 11, 12 and 15. Changing a value here also changes the expected
// results of the tests that build on it.
QStringList Normal() {
  return {"000001", "001500", "0000000000000000", "0000000100110010", "001480", "000012", "001468",
          "000345", "000003", "3E8", "5DC"};
}
// Turns a lamp colour into a word so that a failed comparison is readable. A colour outside the
// three known ones appears as its hexadecimal value.
QString Colour(quint32 c) {
  if (c == LampGreen) return QStringLiteral("green");
  if (c == LampYellow) return QStringLiteral("yellow");
  if (c == LampOff) return QStringLiteral("off");
  return QString::number(c, 16);
}
}  // namespace

// Gives UpdateT a reply joined from eleven fields and a recorder that keeps the lamps, labels,
// faults text and items it is handed. The recorded items also show how far decoding came, because
// each is sent as soon as its field has been read. The failure tests use this: they count the
// items sent before the exception. Each test has its own recorder, so nothing carries over between
// them.
class tst_modArvelleStatus : public QObject {
  Q_OBJECT

 private slots:
  void stripLeadingZeros_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("some") << "001000" << "1000";
    QTest::newRow("all zeros keeps one") << "000000" << "0";
    QTest::newRow("one zero") << "0" << "0";
    QTest::newRow("none") << "1500" << "1500";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("stops at first other") << "00a0" << "a0";
    // A zero is kept only when the whole text is zeros. The zero before a decimal point gets no
    // special treatment.
    QTest::newRow("zeros before a point") << "000.5" << ".5";
  }
  void stripLeadingZeros() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(StripLeadingZeros(in), out);
  }

  void aNormalReplyInTheSendingOrder() {
    clsArvelleStatusRecorder r;
    UpdateT(Reply(Normal()), r);
    // The items do not follow the field order. The status word is field 3, but its six items (11,
    // 8, 12, 15, 16 and 4) come after those of fields 4 to 7. The fault word gives two items, 13
    // and 14, so eleven fields make 17 items.
    QCOMPARE(r.Items, QStringList({"5=True", "0=1500", "13=False", "14='0000000000000000'", "1=1480", "2=12",
                                   "3=1468", "9=345", "11=True", "8=True", "12=False", "15=False", "16=True",
                                   "4='Load'", "10='RS-232'", "6=1", "7=1.5"}));
    QCOMPARE(Colour(r.Lamps[Lamp::RfOn]), QString("green"));
    QCOMPARE(Colour(r.Lamps[Lamp::CexEnabled]), QString("green"));
    QCOMPARE(Colour(r.Lamps[Lamp::PulsingEnabled]), QString("green"));
    // This lamp works the other way round from its item: position 9 of the status word is 0, so
    // item 12 is False and the lamp is lit.
    QCOMPARE(Colour(r.Lamps[Lamp::InterlockNotOk]), QString("yellow"));
    QCOMPARE(Colour(r.Lamps[Lamp::Fault]), QString("off"));
    QCOMPARE(Colour(r.Lamps[Lamp::OutOfRegulation]), QString("off"));
    QCOMPARE(Colour(r.Lamps[Lamp::PowerLimiting]), QString("yellow"));
    QCOMPARE(r.Faults, QString("No Faults"));
    QCOMPARE(r.Values[Value::Setpoint], QString("1500"));
    QCOMPARE(r.Values[Value::Forward], QString("1480"));
    QCOMPARE(r.Values[Value::Reflected], QString("12"));
    QCOMPARE(r.Values[Value::Delivered], QString("1468"));
    QCOMPARE(r.Values[Value::ControllerOutput], QString("345"));
    QCOMPARE(r.Values[Value::LevelingMode], QString("Load"));
    QCOMPARE(r.Values[Value::Interface], QString("RS-232"));
    QCOMPARE(r.Values[Value::PulseHighTime], QString("1"));
    QCOMPARE(r.Values[Value::PulseLowTime], QString("1.5"));
  }

  // One field changed from the normal reply: what one display element and
  // one item then show.
  void oneField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // "element=text"
    QTest::addColumn<QString>("item");   // one item as sent
    QTest::newRow("rf off") << 0 << "000000" << "RfOn=off" << "5=False";
    // The field is compared as text, so "1" does not count as on although it has the same numeric
    // value as "000001".
    QTest::newRow("rf other text") << 0 << "1" << "RfOn=off" << "5=False";
    QTest::newRow("setpoint zeros") << 1 << "000000" << "Setpoint=0" << "0=0";
    QTest::newRow("setpoint 1500") << 1 << "001500" << "Setpoint=1500" << "0=1500";
    // Positions 1 to 11 of the fault word have no names. They set item 13 but add no line to the
    // faults box; the five names belong to positions 12 to 16.
    QTest::newRow("fault bits 1-11 only") << 2 << "1111111111100000" << "Faults=" << "13=True";
    QTest::newRow("fault word as text") << 2 << "0000100000010001" << "Fault=yellow" << "14='0000100000010001'";
    // Every name ends with CR LF, the last one too, so the expected text has a trailing line end.
    QTest::newRow("faults 16 and 12") << 2 << "0000000000010001" << "Faults=Overheat\r\nRapidlane Board Rebooted\r\n"
                                      << "13=True";
    QTest::newRow("every named fault") << 2 << "0000000000011111"
                                       << "Faults=Overheat\r\nWQF Link Integrity\r\nRapidlane Master Lost\r\n"
                                          "Rapidlane Link Integrity\r\nRapidlane Board Rebooted\r\n"
                                       << "13=True";
    // Positions 10 and 11 from the left choose the mode: 11 is External, 00 Forward, 10 Open Loop,
    // and the 01 of the normal reply Load. These words have 18 characters and the normal one 16;
    // counting from the left makes the extra two harmless.
    QTest::newRow("leveling 11") << 3 << "000000000110000000" << "LevelingMode=External" << "4='External'";
    QTest::newRow("leveling 00") << 3 << "000000000000000000" << "LevelingMode=Forward" << "4='Forward'";
    QTest::newRow("leveling 10") << 3 << "000000000100000000" << "LevelingMode=Open Loop" << "4='Open Loop'";
    // Any other pair shows a question mark and is also sent as one; it does not stop the decoding.
    QTest::newRow("leveling 2x") << 3 << "0000000002x0000000" << "LevelingMode=?" << "4='?'";
    QTest::newRow("interlock 1 lamp off") << 3 << "000000001000000000" << "InterlockNotOk=off" << "12=True";
    QTest::newRow("interlock 0 lamp on") << 3 << "000000000000000000" << "InterlockNotOk=yellow" << "12=False";
    QTest::newRow("out of regulation") << 3 << "000000000000100000" << "OutOfRegulation=yellow" << "15=True";
    QTest::newRow("cex") << 3 << "000000000000001000" << "CexEnabled=green" << "11=True";
    // A position beyond the end of the word reads as not set, so a short status word switches the
    // lamp off and raises no exception.
    QTest::newRow("short status word") << 3 << "0000000" << "PulsingEnabled=off" << "8=False";
    // Only the first six characters decide, so trailing text is ignored. Fewer digits do not
    // match, as the "0003" row shows.
    QTest::newRow("interface with more characters") << 8 << "000003xyz" << "Interface=RS-232" << "10='RS-232'";
    QTest::newRow("interface rapidlane") << 8 << "000000" << "Interface=Rapidlane" << "10='Rapidlane'";
    QTest::newRow("interface none") << 8 << "000005" << "Interface=None" << "10='None'";
    QTest::newRow("interface above 5") << 8 << "000006" << "Interface=?" << "10='?'";
    QTest::newRow("interface short") << 8 << "0003" << "Interface=?" << "10='?'";
    QTest::newRow("pulse 3E8") << 9 << "3E8" << "PulseHighTime=1" << "6=1";
    // Pulse times are hexadecimal and divided by 1000: 5DC is 1500, which gives 1.5. In the same
    // way 000186A0 is 100000 and gives 100.
    QTest::newRow("pulse 5DC") << 9 << "5DC" << "PulseHighTime=1.5" << "6=1.5";
    QTest::newRow("pulse lower-case hex") << 10 << "5dc" << "PulseLowTime=1.5" << "7=1.5";
    QTest::newRow("pulse zero") << 10 << "0" << "PulseLowTime=0" << "7=0";
    QTest::newRow("pulse wide") << 10 << "000186A0" << "PulseLowTime=100" << "7=100";
  }
  void oneField() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, item);
    QStringList f = Normal();
    f[field] = text;
    clsArvelleStatusRecorder r;
    UpdateT(Reply(f), r);
    // This only asks whether the item was sent, not when; the order is fixed by the test of the
    // normal reply.
    QVERIFY2(r.Items.contains(item), qPrintable(r.Items.join(", ")));
    const QString element = shown.section(u'=', 0, 0);
    const QString expected = shown.section(u'=', 1);
    // The position in this list is cast to Lamp, and the next list is used the same way for Value.
    // Both must keep the order of their enums, or a row checks the wrong element.
    static const QStringList lamps{"RfOn", "CexEnabled", "PulsingEnabled", "InterlockNotOk", "Fault",
                                   "OutOfRegulation", "PowerLimiting"};
    static const QStringList values{"Setpoint",     "Forward",       "Reflected",        "Delivered", "LevelingMode",
                                    "PulseHighTime", "PulseLowTime", "ControllerOutput", "Interface"};
    if (element == QLatin1String("Faults"))
      QCOMPARE(r.Faults, expected);
    else if (lamps.contains(element))
      QCOMPARE(Colour(r.Lamps[Lamp(lamps.indexOf(element))]), expected);
    else
      QCOMPARE(r.Values[Value(values.indexOf(element))], expected);
  }

  void aFaultWordWithOnlyUnnamedBitsLightsTheLampWithAnEmptyBox() {
    QStringList f = Normal();
    f[2] = "1000000000000000";
    clsArvelleStatusRecorder r;
    UpdateT(Reply(f), r);
    QCOMPARE(Colour(r.Lamps[Lamp::Fault]), QString("yellow"));
    // The empty box differs from the "No Faults" of a clear fault word, so the lamp is then the
    // only sign on the display.
    QCOMPARE(r.Faults, QString());
  }

  // A reply that stops short: the failure names the field count, and what
  // was sent before the missing field stays sent.
  void fewerThanElevenFields_data() {
    // UBound is the highest index present, so it is one less than the number of fields.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ubound");
    QTest::addColumn<int>("itemsSent");
    QTest::newRow("ten fields") << 10 << 9 << 16;
    QTest::newRow("nine fields") << 9 << 8 << 15;
    // Fields 0, 1 and 2 give the items 5, 0, 13 and 14: three fields, four items.
    QTest::newRow("three fields") << 3 << 2 << 4;
    QTest::newRow("one field") << 1 << 0 << 1;
  }
  void fewerThanElevenFields() {
    QFETCH(int, count);
    QFETCH(int, ubound);
    QFETCH(int, itemsSent);
    clsArvelleStatusRecorder r;
    const QString reply = Reply(Normal().mid(0, count));
    try {
      UpdateT(reply, r);
      QFAIL("no failure");
    } catch (const ArvelleDecodeError& e) {
      QCOMPARE(e.UBound, ubound);
      QCOMPARE(QString::fromStdString(e.what()), QString("Subscript out of range"));
    }
    QCOMPARE(int(r.Items.size()), itemsSent);
  }

  void aDoubleBlankShiftsTheFields() {
    // The empty field becomes the setpoint, which is not a number: the
    // decoding stops after the RF item, with the setpoint label empty.
    clsArvelleStatusRecorder r;
    // The two blanks after the first field leave an empty field between them, because the reply is
    // split at every single blank.
    const QString reply = QStringLiteral("000001  001500 0000000000000000 0000000100110010 1 2 3 4 000003 3E8 5DC");
    QVERIFY_THROWS_EXCEPTION(ArvelleDecodeError, UpdateT(reply, r));
    QCOMPARE(r.Items, QStringList({"5=True"}));
    QCOMPARE(r.Values[Value::Setpoint], QString());
    // With a number in front, every later field reads one place on.
    clsArvelleStatusRecorder s;
    QStringList f = Normal();
    f.insert(4, QString());
    // Dropping the last field keeps the count at eleven, so the shifted reply raises no exception.
    // The old forward value 001480 now stands at index 5 and is shown as reflected.
    f.removeLast();
    f[4] = QStringLiteral("0");
    UpdateT(Reply(f), s);
    QCOMPARE(s.Values[Value::Forward], QString("0"));
    QCOMPARE(s.Values[Value::Reflected], QString("1480"));
  }

  void unreadableNumbersFailAfterTheirLabel_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemsSent");
    QTest::newRow("setpoint letters") << 1 << "00abc0" << 1;
    QTest::newRow("forward empty") << 4 << "" << 4;
    // Field 9 is read after the items of fields 0 to 8 have gone out, which makes 15. A bad field
    // 10 comes one item later.
    QTest::newRow("pulse not hex") << 9 << "XYZ" << 15;
    QTest::newRow("pulse empty") << 10 << "" << 16;
    // Beyond the single range: no infinity reaches the chart or the log.
    QTest::newRow("setpoint beyond single") << 1 << "1e39" << 1;
    QTest::newRow("reflected beyond single") << 5 << "-4e38" << 5;
  }
  void unreadableNumbersFailAfterTheirLabel() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, itemsSent);
    QStringList f = Normal();
    f[field] = text;
    clsArvelleStatusRecorder r;
    try {
      UpdateT(Reply(f), r);
      QFAIL("no failure");
    } catch (const ArvelleDecodeError& e) {
      QCOMPARE(QString::fromStdString(e.what()), QString("Type mismatch"));
      // All eleven fields are present, so UBound stays 10. The message is what sets a bad value
      // apart from a missing field.
      QCOMPARE(e.UBound, 10);
    }
    QCOMPARE(int(r.Items.size()), itemsSent);
  }

  void unknownAndClearedDisplays() {
    clsArvelleStatusRecorder r;
    // A normal reply goes first so that the lamps and labels hold something. Otherwise the checks
    // below could pass on a recorder that was never written to.
    UpdateT(Reply(Normal()), r);
    ShowStatusUnknown(r);
    for (int l = 0; l < LampCount; ++l) QCOMPARE(Colour(r.Lamps[Lamp(l)]), QString("off"));
    for (int v = 0; v < ValueCount; ++v) QCOMPARE(r.Values[Value(v)], QString("?"));
    QCOMPARE(r.Faults, QString("?"));
    ClearStatusDisplay(r);
    // Clearing leaves the labels empty, while the unknown state shows a question mark in each, so
    // the two can be told apart on the display.
    for (int v = 0; v < ValueCount; ++v) QCOMPARE(r.Values[Value(v)], QString());
    QCOMPARE(r.Faults, QString());
    QCOMPARE(int(r.Items.size()), 17);  // neither sends an item
  }
};

QTEST_GUILESS_MAIN(tst_modArvelleStatus)
#include "tst_modArvelleStatus.moc"
