// Value entry of the Pyrance panel over its field tables: Enter and every
// step button raise exactly one put with the box's Tag, the value in its
// type and save True; the warning boxes; the failures that send nothing.
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "pyrance/clsPyranceEntry.h"
#include "pyrance/clsPyrancePanel.h"

#include <QtTest>
#include <cfloat>

namespace {

// One raised SendVexaPutCommand. The value is kept as a copy, because the signal hands it over by
// reference.
struct Put {
  int index;
  QVariant value;
  bool save;
};

// A loaded panel with its surroundings replaced: time moves when a test advances the clock, boxes
// are recorded by the scripted dialogs, and puts are collected in the order raised. The clock and
// the dialogs are declared before the panel, so they are built first and outlive it.
struct Fixture {
  clsTestClock clock;
  clsScriptedDialogService dialogs;
  clsPyrancePanel panel;
  std::vector<Put> puts;
  QList<int> selected;  // boxes given the focus with their text selected

  Fixture() {
    // Stored settings would carry over from one test to the next, so they are removed before the
    // panel loads.
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    QObject::connect(&panel, &clsPyrancePanel::SendVexaPutCommand, &panel,
                     [this](int index, QVariant& value, bool save) { puts.push_back({index, value, save}); });
    panel.setSelectAllHook([this](int id) { selected << id; });
    panel.Form_Load();
    // This is the lamp that the display test lights for Has Control. It is set after Form_Load, so
    // that loading cannot put it back.
    panel.Controls().SetFillColor(panel.Id("shpStatus", 1), modPyranceColors::Green);
  }
  int id(const QString& a, int i) { return panel.Id(a, i); }
  // The check on the key returns from this helper only. A test with a wrong key is marked as
  // failed but still runs on, so look at the first message.
  void set(const QString& key, const QString& text, const QString& tag) {
    const int b = panel.Controls().FindKey(key);
    QVERIFY(b >= 0);
    panel.Controls().SetText(b, text);
    panel.Controls().SetTag(b, tag);
  }
  QString text(const QString& key) { return panel.Controls().At(panel.Controls().FindKey(key)).text; }
  QString log() { return panel.ErrorLog().GetErrorLog(); }
};

QString Key(const QString& array, int index) { return QStringLiteral("%1(%2)").arg(array).arg(index); }

// Every box with its Enter action, and the type its put carries.
struct Box {
  const char* array;
  int index;
  QMetaType::Type type;
};

// Three boxes are left out on purpose and tested elsewhere: txtControl 47 and 104 have no adjust
// and only log, and txtControlMatch(3) sends with the Tag of its recall button and not with its
// own.
std::vector<Box> AllBoxes() {
  std::vector<Box> boxes;
  const auto add = [&](const char* a, std::initializer_list<int> ids, QMetaType::Type t) {
    for (int i : ids) boxes.push_back({a, i, t});
  };
  const auto I = QMetaType::Int, F = QMetaType::Float;
  add("txtControl", {7, 8, 9, 10, 11, 39, 14, 40, 41, 42, 43, 99, 100, 101, 102, 103}, I);
  add("txtControl", {12, 13, 44, 45, 46, 96}, F);
  add("txtControl", {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}, I);
  add("txtControl", {60, 61, 62, 63, 97, 98, 82, 83, 84, 85, 88, 89, 90, 94, 109, 110, 111, 112}, I);
  add("txtControl", {91}, F);
  add("txtControlFrequency", {0, 1, 2, 3, 6}, I);
  add("txtControlFrequency", {4, 5}, F);
  // Box 7 shows a decimal number, yet its put is a whole number, because it is sent in tenths.
  add("txtControlArc", {2, 5, 6, 7}, I);
  add("txtControlMatch", {0, 1, 2}, I);
  return boxes;
}

}  // namespace

class tst_clsPyranceEntry : public QObject {
  Q_OBJECT

 private slots:
  void enterSendsOnePut_data() {
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    for (const Box& b : AllBoxes())
      QTest::newRow(qPrintable(Key(b.array, b.index))) << QString(b.array) << b.index << int(b.type);
  }

  void enterSendsOnePut() {
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(int, type);
    Fixture f;
    // The Tag is made different from the box's own index, so a put that carried the box index by
    // mistake would be noticed.
    const int tag = 200 + index;
    f.set(Key(array, index), "1", QString::number(tag));
    QVERIFY(f.panel.PressEnter(f.id(array, index)));
    QCOMPARE(int(f.puts.size()), 1);
    QCOMPARE(f.puts[0].index, tag);
    QCOMPARE(f.puts[0].value.typeId(), type);
    QVERIFY(f.puts[0].save);
    QVERIFY(f.dialogs.boxes.isEmpty());
    // Enter selects the text once when the value is accepted. A refused text is selected twice, as
    // warningBoxes checks.
    QCOMPARE(f.selected, QList<int>{f.id(array, index)});
    // Enter again with the same text sends the same value again.
    QVERIFY(f.panel.PressEnter(f.id(array, index)));
    QCOMPARE(int(f.puts.size()), 2);
    QCOMPARE(f.puts[1].value, f.puts[0].value);
  }

  // The four buttons are pressed one after the other on the same box, so an entry in "after" is
  // the starting point of the next step. A row therefore shows both step sizes and, where the
  // start is low enough, the lower limit.
  void stepButtonsSendOnePutEach_data() {
    QTest::addColumn<QString>("stem");  // "Control", "ControlFrequency" ...
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("after");  // box text after fast down, slow down, slow up, fast up
    QTest::addColumn<QVariantList>("sent");
    const auto I = [](std::initializer_list<int> v) {
      QVariantList l;
      for (int x : v) l << QVariant(x);
      return l;
    };
    const auto F = [](std::initializer_list<float> v) {
      QVariantList l;
      for (float x : v) l << QVariant(x);
      return l;
    };
    // Fast is 500 and slow is 50: 1000 - 500 = 500, 500 - 50 = 450, 450 + 50 = 500, 500 + 500 =
    // 1000.
    for (int i : {99, 100, 101, 102, 103})
      QTest::newRow(qPrintable(Key("txtControl", i))) << "Control" << i << "1000"
                                                      << QStringList{"500", "450", "500", "1000"}
                                                      << I({500, 450, 500, 1000});
    QTest::newRow("txtControl(7)") << "Control" << 7 << "2000" << QStringList{"1000", "900", "1000", "2000"}
                                   << I({1000, 900, 1000, 2000});
    // Fast is 1000 and slow is 100. 50 - 1000 is held at 0, and the slow step down from 0 stays
    // there. A put is still sent although the value did not change.
    QTest::newRow("txtControl(8)") << "Control" << 8 << "50" << QStringList{"0", "0", "100", "1100"}
                                   << I({0, 0, 100, 1100});
    for (int i : {9, 10, 11, 14})
      QTest::newRow(qPrintable(Key("txtControl", i))) << "Control" << i << "500"
                                                      << QStringList{"400", "390", "400", "500"}
                                                      << I({400, 390, 400, 500});
    QTest::newRow("txtControl(12)") << "Control" << 12 << "50.00" << QStringList{"40", "35", "40", "50"}
                                    << F({40, 35, 40, 50});
    // Here the fast step is 45 and the slow one 10, so the way up reads 0, 10, 55.
    QTest::newRow("txtControl(13)") << "Control" << 13 << "0.00" << QStringList{"0", "0", "10", "55"}
                                    << F({0, 0, 10, 55});
    for (int i : {0, 1, 2, 3, 6})
      QTest::newRow(qPrintable(Key("txtControlFrequency", i)))
          << "ControlFrequency" << i << "50000" << QStringList{"0", "0", "10000", "110000"}
          << I({0, 0, 10000, 110000});
    // The last value is written as a sum of singles because that is how the step gets it. A typed
    // 1.1f need not have the same bits.
    QTest::newRow("txtControlFrequency(4)") << "ControlFrequency" << 4 << "0.05"
                                            << QStringList{"0", "0", "0.1", "1.1"}
                                            << F({0.0f, 0.0f, 0.1f, 0.1f + 1.0f});
    QTest::newRow("txtControlFrequency(5)") << "ControlFrequency" << 5 << "0.05"
                                            << QStringList{"0", "0", "0.01", "0.11"}
                                            << F({0.0f, 0.0f, 0.01f, 0.01f + 0.1f});
    // 99999999 is above 2^24, where single precision no longer holds every whole number and would
    // give 100000000. The row fails if the steps are made in singles.
    QTest::newRow("txtControlArc(2)") << "ControlArc" << 2 << "99999999"
                                      << QStringList{"99989999", "99988999", "99989999", "99999999"}
                                      << I({99989999, 99988999, 99989999, 99999999});
    QTest::newRow("txtControlArc(5)") << "ControlArc" << 5 << "3800" << QStringList{"2800", "2700", "2800", "3800"}
                                      << I({2800, 2700, 2800, 3800});
    // The floor is 500 and not 0: 600 - 1000 and then 500 - 100 both end at 500.
    QTest::newRow("txtControlArc(6)") << "ControlArc" << 6 << "600" << QStringList{"500", "500", "600", "1600"}
                                      << I({500, 500, 600, 1600});
    // The floor is 1 and the steps are 1 and 0.1. The box shows the scale itself while ten times
    // that is sent: 1.1 goes out as 11.
    QTest::newRow("txtControlArc(7)") << "ControlArc" << 7 << "1.5" << QStringList{"1", "1", "1.1", "2.1"}
                                      << I({10, 10, 11, 21});
    for (int i : {0, 1, 2})
      QTest::newRow(qPrintable(Key("txtControlMatch", i)))
          << "ControlMatch" << i << "30" << QStringList{"0", "0", "1", "51"} << I({0, 0, 1, 51});
  }

  void stepButtonsSendOnePutEach() {
    QFETCH(QString, stem);
    QFETCH(int, index);
    QFETCH(QString, start);
    QFETCH(QStringList, after);
    QFETCH(QVariantList, sent);
    Fixture f;
    f.set(Key("txt" + stem, index), start, "77");
    int n = 0;
    for (const char* kind : {"FastDown", "SlowDown", "SlowUp", "FastUp"}) {
      f.panel.PressButton(f.id("cmd" + stem + kind, index));
      // The count is checked before puts is read at n: a failed comparison leaves the test, so a
      // missing put cannot lead to a read past the end.
      QCOMPARE(int(f.puts.size()), n + 1);
      QCOMPARE(f.text(Key("txt" + stem, index)), after[n]);
      QCOMPARE(f.puts[size_t(n)].index, 77);
      // The type has a check of its own because two variants of different number types can still
      // compare as equal.
      QCOMPARE(f.puts[size_t(n)].value.typeId(), sent[n].typeId());
      QCOMPARE(f.puts[size_t(n)].value, sent[n]);
      QVERIFY(f.puts[size_t(n)].save);
      ++n;
    }
  }

  void warningBoxes_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("setpoint, empty") << "txtControl(99)" << "" << "Invalid Setpoint - Tessaline"
                                     << "The setpoint is not numeric.  Please enter a new setpoint and try again.";
    QTest::newRow("tune delay, abc") << "txtControl(91)" << "abc" << "Invalid RF On Tune Delay - Tessaline"
                                     << "The RF on tune delay is not numeric.  Please enter a new RF on tune delay "
                                        "and try again.";
    // A comma is not taken as a decimal mark, so "0,5" is refused and not read as 0 or 5.
    QTest::newRow("decimal comma") << "txtControl(44)" << "0,5" << "Invalid Pulse Duty Factor - Tessaline"
                                   << "The pulse duty factor is not numeric.  Please enter a new pulse duty factor "
                                      "and try again.";
    QTest::newRow("AFT lower limit, empty")
        << "txtControlFrequency(2)" << "" << "Invalid AFT Frequency Lower Limit - Tessaline"
        << "The AFT frequency lower limit is not numeric.  Please enter a new AFT frequency lower limit and try again.";
    QTest::newRow("mitigation duration, abc")
        << "txtControlArc(5)" << "abc" << "Invalid Arc Mitigation Duration - Tessaline"
        << "The arc mitigation duration is not numeric.  Please enter a new arc mitigation duration and try again.";
    QTest::newRow("auxiliary cap, abc")
        << "txtControlMatch(2)" << "abc" << "Invalid Auxiliary Cap Position - Tessaline"
        << "The auxiliary cap position is not numeric.  Please enter a new auxiliary cap position and try again.";
    QTest::newRow("preset number, Enter recalls")
        << "txtControlMatch(3)" << "x" << "Invalid Cap Preset Number - Tessaline"
        << "The cap preset number is not numeric.  Please enter a new cap preset number and try again.";
  }

  void warningBoxes() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, message);
    Fixture f;
    f.set(key, text, "5");
    // Enter in the preset box sends with this button's Tag. With a valid number here and in the
    // box, the unreadable text is the only reason left for sending nothing.
    f.panel.Controls().SetTag(f.id("cmdControlMatch", 3), "6");
    const int box = f.panel.Controls().FindKey(key);
    QVERIFY(f.panel.PressEnter(box));
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(f.dialogs.boxes[0].title, title);
    QCOMPARE(f.dialogs.boxes[0].text, message);
    QVERIFY(f.puts.empty());
    // The refused text stays in the box and is selected, ready to be typed over.
    QCOMPARE(f.text(key), text);
    // Selected after the box, and again after Enter.
    QCOMPARE(f.selected, (QList<int>{box, box}));
  }

  void noAdjustRowsOnlyLog_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("RF on time") << 104;
    QTest::newRow("state-4 duty factor") << 47;
  }

  void noAdjustRowsOnlyLog() {
    QFETCH(int, index);
    Fixture f;
    // Text and Tag are both valid, so the missing field row is the only thing that can stop the
    // put. PressEnter still returns true: the key was handled, though nothing was sent.
    f.set(Key("txtControl", index), "1", "9");
    QVERIFY(f.panel.PressEnter(f.id("txtControl", index)));
    QVERIFY(f.puts.empty());
    QVERIFY(f.dialogs.boxes.isEmpty());
    QVERIFY(f.log().contains("frmPyranceWorkStation: ControlAdjust - No Adjust For Control Index: " +
                             QString::number(index)));
  }

  void outOfRangeSendsNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("logged");  // empty: nothing logged
    // 2147483648 is one more than a 32-bit whole number can hold. For a setpoint that is a logged
    // failure and not a value pulled back to the limit.
    QTest::newRow("setpoint above 2^31") << "txtControl(99)" << "2147483648" << "5"
                                         << "frmPyranceWorkStation: ControlAdjust - Control Index: 99 - Overflow";
    // 1e308 still fits a double, but this box multiplies by 1000 and the product does not. The
    // failure comes from the scaling and not from reading the text.
    QTest::newRow("frequency beyond a double in Hz") << "txtControl(82)" << "1e308" << "5"
                                          << "frmPyranceWorkStation: ControlAdjust - Control Index: 82 - Overflow";
    QTest::newRow("unbound box, no number in its Tag")
        << "txtControl(7)" << "5" << "" << "frmPyranceWorkStation: ControlAdjust - Control Index: 7 - Type mismatch";
    // The frequency, arc and match boxes fail without a log line, unlike the txtControl boxes
    // above. An empty "logged" column demands exactly that silence.
    QTest::newRow("AFT frequency above 2^31, silent") << "txtControlFrequency(1)" << "3000000000" << "5" << "";
    QTest::newRow("arc scale beyond a single, silent") << "txtControlArc(7)" << "1e40" << "5" << "";
    QTest::newRow("cap position above 2^31, silent") << "txtControlMatch(0)" << "9e9" << "5" << "";
  }

  void outOfRangeSendsNothing() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, logged);
    Fixture f;
    f.set(key, text, tag);
    // The log may already hold lines from loading the panel, so silence is tested as "unchanged"
    // and not as "empty".
    const QString before = f.log();
    QVERIFY(f.panel.PressEnter(f.panel.Controls().FindKey(key)));
    QVERIFY(f.puts.empty());
    QVERIFY(f.dialogs.boxes.isEmpty());
    QCOMPARE(f.text(key), text);
    if (logged.isEmpty())
      QCOMPARE(f.log(), before);
    else
      QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
  }

  // One row per kind of txtControl field: the text typed, the button
  // pressed ("" for Enter), what the box then shows and what is sent.
  void controlAdjustKinds_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("sent");
    // 100 - 500 is below the range, so 0 is shown and sent. Passing a limit by a step is no
    // failure here; the value is moved to the limit and the put goes out.
    QTest::newRow("setpoint 100, fast down") << 99 << "100" << "cmdControlFastDown" << "0" << QVariant(0);
    QTest::newRow("duty cycle 95, fast up") << 12 << "95" << "cmdControlFastUp" << "100" << QVariant(100.0f);
    // Together with the next row this tells rounding to even from the other rules: 12.5 goes down
    // to 12 and 13.5 goes up to 14.
    QTest::newRow("integer 12.5 rounds to even") << 7 << "12.5" << "" << "12" << QVariant(12);
    QTest::newRow("integer 13.5 rounds to even") << 7 << "13.5" << "" << "14" << QVariant(14);
    QTest::newRow("offset phase 350, fast up") << 13 << "350" << "cmdControlFastUp" << "360" << QVariant(360.0f);
    QTest::newRow("kHz box 13.56") << 82 << "13.56" << "" << "13.56" << QVariant(13560);
    // 3000000 x 1000 is beyond the 32-bit range, so 2147483647 is sent and the box is rewritten to
    // match: 2147483.647. In the two rows around it the typed text is within range and stays.
    QTest::newRow("kHz box over 2^31 Hz") << 88 << "3000000" << "" << "2147483.647" << QVariant(2147483647);
    QTest::newRow("usec box to nsec") << 48 << "2.5" << "" << "2.5" << QVariant(2500);
    // Milliseconds are typed and seconds are sent: 250 x 0.001 = 0.25.
    QTest::newRow("RF on tune delay 250 ms") << 91 << "250" << "" << "250" << QVariant(0.25f);
    QTest::newRow("DFT gain 5") << 96 << "5" << "" << "0" << QVariant(0.0f);
    // The typed number lies just below the lowest value allowed, so the floor itself is sent. Its
    // text is rounded to seven digits and still reads back as the same single.
    QTest::newRow("DFT gain below its floor") << 96 << "-3.4028234e38" << "" << "-3.402823E+38"
                                              << QVariant(modPyranceValueAdjust::SingleFromBits(0xFF7FFFFD));
    QTest::newRow("duty factor 1.2") << 45 << "1.2" << "" << "1" << QVariant(1.0f);
    QTest::newRow("setpoint -5") << 40 << "-5" << "" << "0" << QVariant(0);
  }

  void controlAdjustKinds() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QVariant, sent);
    Fixture f;
    f.set(Key("txtControl", index), typed, "21");
    if (button.isEmpty())
      QVERIFY(f.panel.PressEnter(f.id("txtControl", index)));
    else
      f.panel.PressButton(f.id(button, index));
    QVERIFY2(f.dialogs.boxes.isEmpty(), qPrintable(f.log()));
    QCOMPARE(int(f.puts.size()), 1);
    QCOMPARE(f.puts[0].index, 21);
    QVERIFY(f.puts[0].save);
    QCOMPARE(f.puts[0].value.typeId(), sent.typeId());
    QCOMPARE(f.puts[0].value, sent);
    // A leading minus occurs in the DFT floor row alone. There the text is compared as a number,
    // so its spelling with the exponent is not pinned.
    if (shown.startsWith('-'))
      QCOMPARE(f.text(Key("txtControl", index)).toFloat(), sent.toFloat());
    else
      QCOMPARE(f.text(Key("txtControl", index)), shown);
  }

  // The odd bounds and scales are the unit's single-precision numbers, bit
  // for bit, and every field of the table has its row.
  void controlFieldTable() {
    using modPyranceValueAdjust::SingleFromBits;
    const auto* dft = clsPyranceEntry::ControlField(96);
    QVERIFY(dft);
    QCOMPARE(float(dft->min), SingleFromBits(0xFF7FFFFD));
    // QCOMPARE on floats allows a small relative difference and would accept -FLT_MAX, which is
    // just two steps of single precision away. This exact test is what tells the two apart.
    QVERIFY(float(dft->min) != -FLT_MAX);
    QCOMPARE(dft->max, 0.0);
    const auto* delay = clsPyranceEntry::ControlField(91);
    QVERIFY(delay);
    QCOMPARE(delay->max, 2147483648.0);
    // The factor is the single nearest to 0.001, widened to a double. The double 0.001 has other
    // bits, so writing it in the table would change the number slightly.
    QCOMPARE(delay->factor, double(SingleFromBits(0x3A83126F)));
    QCOMPARE(clsPyranceEntry::ControlField(82)->factor, 1000.0);
    QList<int> rows;
    for (int i = 0; i < clsPyrancePanel::StepRows; ++i)
      if (clsPyranceEntry::ControlField(i)) rows << i;
    // The list must stay in rising order, because rows is filled by counting up. An index added to
    // the table or taken from it has to be changed here too; 47 is missing since that box has no
    // adjust.
    QList<int> expected{7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 39; i <= 46; ++i) expected << i;
    for (int i = 48; i <= 63; ++i) expected << i;
    expected << 82 << 83 << 84 << 85 << 88 << 89 << 90 << 91 << 94 << 96 << 97 << 98;
    for (int i = 99; i <= 103; ++i) expected << i;
    for (int i = 109; i <= 112; ++i) expected << i;
    QCOMPARE(rows, expected);
  }

  // The sum is checked before it is made: the box at the top of the 32-bit
  // range plus a step fails, is logged and sends nothing.
  void topOfRangePlusStepFails_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("button");
    // 2147483647 + 100 does not fit 32 bits. Unlike the duty cycle, which stops at its limit of
    // 100, this step fails as a whole: the box keeps its text and no put goes out.
    QTest::newRow("ramp up time, slow up") << 7 << "cmdControlSlowUp";
    QTest::newRow("setpoint, fast up") << 103 << "cmdControlFastUp";
  }

  void topOfRangePlusStepFails() {
    QFETCH(int, index);
    QFETCH(QString, button);
    Fixture f;
    f.set(Key("txtControl", index), "2147483647", "21");
    f.panel.PressButton(f.id(button, index));
    QVERIFY(f.puts.empty());
    QVERIFY(f.dialogs.boxes.isEmpty());
    QCOMPARE(f.text(Key("txtControl", index)), QStringLiteral("2147483647"));
    QVERIFY2(f.log().contains("frmPyranceWorkStation: ControlAdjust - Control Index: " + QString::number(index) +
                              " - Overflow"),
             qPrintable(f.log()));
  }

  void presetRecallAndStore() {
    Fixture f;
    // The box gets -1 so that a put with its own Tag would show up. The indexes 30 and 31 can come
    // only from the buttons.
    f.set("txtControlMatch(3)", "12", "-1");
    f.panel.Controls().SetTag(f.id("cmdControlMatch", 3), "30");
    f.panel.Controls().SetTag(f.id("cmdControlMatchSlowUp", 3), "30");
    f.panel.Controls().SetTag(f.id("cmdControlMatch", 4), "31");
    f.panel.PressButton(f.id("cmdControlMatch", 3));
    // Enter does the same as the recall button, so the first two puts both carry 30. The store
    // button then sends the same number under 31.
    QVERIFY(f.panel.PressEnter(f.id("txtControlMatch", 3)));
    f.panel.PressButton(f.id("cmdControlMatch", 4));
    QCOMPARE(int(f.puts.size()), 3);
    QCOMPARE(f.puts[0].index, 30);
    QCOMPARE(f.puts[1].index, 30);
    QCOMPARE(f.puts[2].index, 31);
    for (const Put& p : f.puts) QCOMPARE(p.value, QVariant(12));
    // The preset steps change the number and send nothing.
    f.panel.Controls().SetText(f.id("txtControlMatch", 3), "255");
    // The slow up button has a valid Tag, so it could send. The count of 3 checked below shows
    // that the steps stay local and keep within 0 to 255.
    f.panel.PressButton(f.id("cmdControlMatchSlowUp", 3));
    QCOMPARE(f.text("txtControlMatch(3)"), QStringLiteral("255"));
    f.panel.Controls().SetText(f.id("txtControlMatch", 3), "0");
    f.panel.PressButton(f.id("cmdControlMatchSlowDown", 3));
    QCOMPARE(f.text("txtControlMatch(3)"), QStringLiteral("0"));
    f.panel.PressButton(f.id("cmdControlMatchSlowUp", 3));
    QCOMPARE(f.text("txtControlMatch(3)"), QStringLiteral("1"));
    QCOMPARE(int(f.puts.size()), 3);
    // Store of 300 limits the number first.
    f.panel.Controls().SetText(f.id("txtControlMatch", 3), "300");
    f.panel.PressButton(f.id("cmdControlMatch", 4));
    QCOMPARE(f.text("txtControlMatch(3)"), QStringLiteral("255"));
    QCOMPARE(f.puts.back().value, QVariant(255));
  }

  void frequencyBoxesAreIndependent() {
    Fixture f;
    f.set("txtControlFrequency(0)", "1000", "40");
    f.set("txtControlFrequency(6)", "2000", "41");
    // 2000 + 100000 = 102000 goes out under the Tag of box 6. Box 0 has the same steps and a text
    // of its own, which must not follow.
    f.panel.PressButton(f.id("cmdControlFrequencyFastUp", 6));
    QCOMPARE(int(f.puts.size()), 1);
    QCOMPARE(f.puts[0].index, 41);
    QCOMPARE(f.puts[0].value, QVariant(102000));
    QCOMPARE(f.text("txtControlFrequency(0)"), QStringLiteral("1000"));
  }

  void heldStepButtonSendsOnePutPerRepeat() {
    Fixture f;
    // The double-click time is fixed at 500 ms because the repeat is timed by it, and the
    // machine's own setting would change the number of puts.
    f.panel.setDoubleClickTime([] { return 500; });
    f.set("txtControl(99)", "0", "12");
    const int fastUp = f.id("cmdControlFastUp", 99);
    f.panel.StartButtonRepeat(1, fastUp);
    f.clock.Advance(2200);
    f.panel.StopButtonRepeat();
    // Five puts come from the timer within the 2200 ms and the click on release adds the sixth.
    // Since the values rise by 500 each time, no step is lost or sent twice.
    f.panel.PressButton(fastUp);  // the click of the release
    QCOMPARE(int(f.puts.size()), 6);
    for (int n = 0; n < 6; ++n) QCOMPARE(f.puts[size_t(n)].value, QVariant(500 * (n + 1)));
    QCOMPARE(f.text("txtControl(99)"), QStringLiteral("3000"));
  }

  void warningDuringRepeatStopsIt() {
    Fixture f;
    f.panel.setDoubleClickTime([] { return 500; });
    f.set("txtControl(12)", "95", "12");
    const int fastUp = f.id("cmdControlFastUp", 12);
    f.panel.StartButtonRepeat(1, fastUp);
    f.clock.Advance(500);
    QCOMPARE(int(f.puts.size()), 1);
    // The text is spoiled between two repeats, so the next one meets a value that is not numeric.
    // Had the timer gone on, the following 2000 ms would have brought further boxes; one box and a
    // stopped timer are expected.
    f.panel.Controls().SetText(f.id("txtControl", 12), "x");
    f.clock.Advance(2000);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(int(f.puts.size()), 1);
    QVERIFY(!f.panel.tmrTimer(0)->Enabled());
  }
};

// The guiless main starts a core application only, so these tests run without a display. The panel
// is driven through its methods and no window is opened.
QTEST_GUILESS_MAIN(tst_clsPyranceEntry)
#include "tst_clsPyranceEntry.moc"
