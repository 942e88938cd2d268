// A table of settings rows over the store: what each row reads as for an
// absent key and for stored texts, the rows kept on a fault, and the write
// in the table's order.
#include "common/clsSettingsTable.h"
#include "common/modSettings.h"

#include <QtTest>

namespace {
// The tests that touch the store share this one section, so each relies on init having emptied it.
const QString Section = QStringLiteral("SettingsTableTest");
// Marks a key that is not stored at all. An empty string cannot do that job, because empty is
// itself a stored text in two of the rows below.
const QString Absent = QStringLiteral("<absent>");
using R = SettingsRow;

// A kind other than the three named, even a misspelt one, gives a text row. The whole row defaults
// to 3 within 1 to 5, the number row to 2.5 within 0 to 10.
SettingsRow MakeRow(const QString& kind, bool keep) {
  SettingsRow r = kind == "whole"     ? R::Whole(QStringLiteral("K"), 3, 1, 5)
                  : kind == "number"  ? R::Number(QStringLiteral("K"), 2.5, {0, 10})
                  : kind == "boolean" ? R::Boolean(QStringLiteral("K"), true)
                                      : R::Text(QStringLiteral("K"), QStringLiteral("def"));
  return keep ? r.KeepingOnFault() : r;
}
}  // namespace

class tst_clsSettingsTable : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and again before each data row, so a key saved by
  // one row cannot be read by the next.
  void init() { modSettings::DeleteSetting(Section); }

  // A fault reads as the default, and the text becomes the default's text too. On a row that keeps
  // on fault the key is left out instead, and the number and text columns are then only fillers.
  void rowsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("reads");  // false: left out of the values
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole absent") << "whole" << false << Absent << true << 3.0 << "3";
    // An absent key is no fault, so keeping changes nothing here.
    QTest::newRow("whole kept, absent: the default") << "whole" << true << Absent << true << 3.0 << "3";
    // Only the number is rounded, 4.5 to 4; the text stays as stored.
    QTest::newRow("whole rounds halves to even") << "whole" << false << "4.5" << true << 4.0 << "4.5";
    // 6 lies above the bound of 5 and falls back to the default 3; it is not cut to 5.
    QTest::newRow("whole above its bounds") << "whole" << false << "6" << true << 3.0 << "3";
    QTest::newRow("whole kept, above its bounds") << "whole" << true << "6" << false << 0.0 << "";
    QTest::newRow("whole kept, empty") << "whole" << true << "" << false << 0.0 << "";
    QTest::newRow("number as stored") << "number" << false << " 7.25 " << true << 7.25 << " 7.25 ";
    // 1e999 is beyond the range of a double, so it counts as a fault although it is written like a
    // number.
    QTest::newRow("number not finite") << "number" << false << "1e999" << true << 2.5 << "2.5";
    QTest::newRow("number kept, letters") << "number" << true << "x" << false << 0.0 << "";
    QTest::newRow("Boolean from a number") << "boolean" << false << "0" << true << 0.0 << "0";
    QTest::newRow("Boolean with a blank") << "boolean" << false << "false " << true << 0.0 << "false ";
    // Unlike "0" and "false ", this is not understood as a Boolean, so the default True comes
    // back.
    QTest::newRow("Boolean letters") << "boolean" << false << "no" << true << 1.0 << "True";
    // Empty is a fault for a whole row but a proper value for a text row, so it is read even with
    // keeping on.
    QTest::newRow("text is itself") << "text" << true << "" << true << 0.0 << "";
    QTest::newRow("text absent") << "text" << false << Absent << true << 0.0 << "def";
  }
  void rowsRead() {
    QFETCH(QString, kind);
    QFETCH(bool, keep);
    QFETCH(QString, stored);
    QFETCH(bool, reads);
    if (stored != Absent) modSettings::SaveSetting(Section, QStringLiteral("K"), stored);
    const clsSettingsTable::Values v = clsSettingsTable(Section, {MakeRow(kind, keep)}).Read();
    QCOMPARE(v.contains(QStringLiteral("K")), reads);
    if (!reads) return;
    QTEST(v.value(QStringLiteral("K")).number, "number");
    QTEST(v.value(QStringLiteral("K")).text, "text");
  }

  void writeFollowsTheRowOrder() {
    // A is a row of the table but is missing from the values written first, so it must not turn up
    // in the recorded order.
    const clsSettingsTable t(Section, {R::Text(QStringLiteral("B"), {}), R::Whole(QStringLiteral("A"), 0, 0, 9),
                                       R::Boolean(QStringLiteral("C"), false)});
    QStringList order;
    t.Write({{QStringLiteral("C"), QStringLiteral("True")},
             {QStringLiteral("Stray"), QStringLiteral("1")},
             {QStringLiteral("B"), QStringLiteral("b")}},
            [&order](const QString& key, const QString& text) { order << key + QLatin1Char('=') + text; });
    // A key the table lacks comes last and is not lost.
    QCOMPARE(order, QStringList({"B=b", "C=True", "Stray=1"}));
    // Without a callback the texts go to the store. Finding A alone there shows that rows without
    // a value are not filled in with defaults, and that the write through the callback stored
    // nothing.
    t.Write({{QStringLiteral("A"), QStringLiteral("7")}});
    QCOMPARE(modSettings::Keys(Section), QStringList({"A"}));
    QCOMPARE(modSettings::GetSetting(Section, QStringLiteral("A")), QStringLiteral("7"));
  }

  void writtenTexts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "whole" << 3.0 << "3";
    QTest::newRow("Boolean") << "boolean" << 0.0 << "False";
    // Nine significant digits are written, so a third is cut to 0.333333333.
    QTest::newRow("number, nine digits") << "number" << 1.0 / 3.0 << "0.333333333";
  }
  void writtenTexts() {
    QFETCH(QString, kind);
    QFETCH(double, value);
    QTEST(clsSettingsTable::TextOf(MakeRow(kind, false), value), "text");
  }
};

QTEST_GUILESS_MAIN(tst_clsSettingsTable)
#include "tst_clsSettingsTable.moc"
