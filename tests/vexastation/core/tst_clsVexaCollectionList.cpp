// The collection list's saved ticks: what a saved text brings back when
// records share a description or a description holds a line end, and how
// opening a long damaged text stays linear and reports in a few lines.
#include "protocols/clsVexaCommandTable.h"
#include "tests/protocols/VexaImages.h"
#include "vexastation/core/clsVexaCollectionList.h"

#include <QtTest>

namespace {
// A get table of the given descriptions, every entry for end users.
clsVexaCommandTable Table(const QList<QByteArray>& descriptions) {
  QList<VexaImages::Command> gets;
  for (qsizetype i = 0; i < descriptions.size(); ++i) gets.append({quint16(i), 2, 1, 0, 0, 1, descriptions.at(i)});
  clsVexaCommandTable t;
  if (!t.LoadGetPutTables(VexaImages::CommandImage(gets, {{0, 2, 1, 0, 0, 1, "Put"}}))) qFatal("table refused");
  return t;
}

QList<bool> Ticks(const clsVexaCollectionList& l) {
  QList<bool> out;
  for (const VexaCollectionEntry& e : l.Entries()) out.append(e.Checked);
  return out;
}
}  // namespace

class tst_clsVexaCollectionList : public QObject {
  Q_OBJECT
 private slots:
  // Ticked, saved and opened again into a fresh list from the same table:
  // the same records come back.
  void savedTicksComeBack_data() {
    QTest::addColumn<QList<QByteArray>>("descriptions");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::newRow("both of a shared name") << QList<QByteArray>{"Level", "Other", "Level"}
                                           << QList<bool>{true, false, true};
    QTest::newRow("first of a shared name") << QList<QByteArray>{"Level", "Other", "Level"}
                                            << QList<bool>{true, true, false};
    QTest::newRow("three of a name, two ticked") << QList<QByteArray>{"Level", "Level", "Level", "Other"}
                                                 << QList<bool>{true, true, false, true};
    QTest::newRow("a line end in the description")
        << QList<QByteArray>{"Arc\r\nCount", "Arc", "Count"} << QList<bool>{true, false, false};
    QTest::newRow("line-end description beside its pieces")
        << QList<QByteArray>{"Arc\r\nCount", "Arc", "Count"} << QList<bool>{true, true, true};
  }
  void savedTicksComeBack() {
    QFETCH(QList<QByteArray>, descriptions);
    QFETCH(QList<bool>, ticks);
    const clsVexaCommandTable table = Table(descriptions);
    clsVexaCollectionList saved;
    saved.LoadFromTable(table, true, QString());
    for (qsizetype i = 0; i < ticks.size(); ++i)
      if (ticks.at(i)) saved.Tick(int(i));
    QVERIFY(saved.TicksReopenedElsewhere().isEmpty());
    clsVexaCollectionList opened;
    opened.LoadFromTable(table, true, QString());
    const VexaCollectionOpen r = opened.OpenText(saved.SavedText());
    QVERIFY(r.Matched);
    QCOMPARE(r.NotFound, QStringList());
    QCOMPARE(r.Surplus, QStringList());
    QCOMPARE(Ticks(opened), ticks);
    QCOMPARE(opened.SavedText(), saved.SavedText());
  }

  // What the file cannot hold: a later record ticked while an earlier one
  // of its name is not; pieces that read as one description over lines.
  // They are named, so the save can say so.
  void whatTheFileCannotHold_data() {
    QTest::addColumn<QList<QByteArray>>("descriptions");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("a later record alone") << QList<QByteArray>{"Level", "Other", "Level"}
                                          << QList<bool>{false, true, true} << QStringList{"Level"};
    QTest::newRow("the pieces alone") << QList<QByteArray>{"Arc\r\nCount", "Arc", "Count"}
                                      << QList<bool>{false, true, true} << QStringList{"Arc", "Count"};
  }
  void whatTheFileCannotHold() {
    QFETCH(QList<QByteArray>, descriptions);
    QFETCH(QList<bool>, ticks);
    clsVexaCollectionList l;
    l.LoadFromTable(Table(descriptions), true, QString());
    for (qsizetype i = 0; i < ticks.size(); ++i)
      if (ticks.at(i)) l.Tick(int(i));
    QFETCH(QStringList, named);
    QCOMPARE(l.TicksReopenedElsewhere(), named);
  }

  // More lines of a name than records: the records tick, the rest is
  // reported once.
  void moreLinesThanRecords() {
    const clsVexaCommandTable table = Table({"Level", "Level"});
    clsVexaCollectionList l;
    l.LoadFromTable(table, true, QString());
    const VexaCollectionOpen r = l.OpenText(QStringLiteral("Level\r\nLevel\r\nLevel\r\nLevel\r\n"));
    QCOMPARE(Ticks(l), (QList<bool>{true, true}));
    QCOMPARE(r.Surplus, QStringList{"Level"});
    QCOMPARE(r.SurplusLines, 2);
  }

  // A large table and a text of blank, unknown and repeated lines: every
  // named entry ticks, blank lines count for nothing, and the unknown ones
  // come back as a few names and a count.
  void aLongDamagedText() {
    constexpr int Entries = 4000;
    QList<QByteArray> descriptions;
    for (int i = 0; i < Entries; ++i) descriptions.append("Item " + QByteArray::number(i));
    const clsVexaCommandTable table = Table(descriptions);
    clsVexaCollectionList l;
    l.LoadFromTable(table, true, QString());
    QString text = QString(QStringLiteral("\r\n")).repeated(20000);
    for (int i = 0; i < 5000; ++i) text += QStringLiteral("Gone %1\r\n").arg(i % 2500);
    for (int i = Entries - 1; i >= 0; --i) text += QStringLiteral("Item %1\r\n").arg(i);
    const VexaCollectionOpen r = l.OpenText(text);
    QVERIFY(r.Matched);
    QCOMPARE(r.NotFoundLines, 5000);
    QCOMPARE(r.NotFound.size(), clsVexaCollectionList::MaxNotFoundNamed);
    QCOMPARE(r.NotFound.first(), QStringLiteral("Gone 0"));
    QCOMPARE(r.LinesBeyondCap, 0);
    QCOMPARE(l.Ticked().size(), Entries);
  }

  // Past the cap the rest of the text is left unread and counted.
  void theCap() {
    const clsVexaCommandTable table = Table({"Level"});
    clsVexaCollectionList l;
    l.LoadFromTable(table, true, QString());
    const int lines = clsVexaCollectionList::MaxLines + 10;
    QString text = QString(QStringLiteral("x\r\n")).repeated(lines) + QStringLiteral("Level\r\n");
    const VexaCollectionOpen r = l.OpenText(text);
    QVERIFY(!r.Matched);
    QCOMPARE(r.NotFoundLines, clsVexaCollectionList::MaxLines);
    QCOMPARE(r.NotFound, QStringList{"x"});
    QCOMPARE(r.LinesBeyondCap, 11);
  }
};

QTEST_GUILESS_MAIN(tst_clsVexaCollectionList)
#include "tst_clsVexaCollectionList.moc"
