/*
 * Tests how a parser keeps three get lists, cuts list replies into values, decodes fault and
 * warning words, and queues gets and puts on a host. Most tests drive the shared fixture's parser
 * and then check its return values and its error log. Tests that need a host build a local rig,
 * whose scripted unit makes progress when the test advances the clock, so queued and sent commands
 * can be checked separately. List contents decide both how a reply is split and what programming
 * sends, so the tests use the same few table entries throughout: 3 (Bool, 1 byte), 5 (U16, 2
 * bytes) and 7 (Float, 4 bytes).
 */
#include <QtTest>

#include "ParserFixture.h"
#include "common/clsErrorLog.h"
#include "tests/protocols/VexaHostRig.h"

namespace {
using Indexes = QList<qint16>;

// The data bytes of every "Setup Get List" put the unit received.
QList<QByteArray> SetupPuts(const HostRig& rig) {
  QList<QByteArray> out;
  // A put request holds the code in byte 0, the put position in bytes 1 and 2, and the data from
  // byte 3 on. Both code and position must match, so gets and puts to other entries are left out
  // and the order of arrival is kept.
  for (const QByteArray& p : rig.requests)
    if (quint8(p[0]) == modVexa::CodePutSingle && modVexa::Bytes16ToLong(p.mid(1, 2), false) ==
                                                      ParserFixture::SetupGetListPosition)
      out.append(p.mid(3));
  return out;
}
}  // namespace

// Qt Test runs each private slot as a test, except init and the slots ending in _data. A _data
// slot supplies the rows for the slot of the same name, which then runs once per row and reads its
// columns with QFETCH.
class tst_clsVexaParser : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row. The tests rely on
  // it: they start by assuming empty lists, the default size limit and an empty log.
  void init() { m_rig.Reset(); }

  // ---- get lists ----

  void referencesCountRepeatedAdds() {
    clsVexaParser& p = *m_parser;
    QVERIFY(p.AddItemToGetListByIndex(0, 5));
    QCOMPARE(p.GetListItemReferencesByIndex(0, 5), qint16(1));
    QVERIFY(p.AddItemToGetListByIndex(0, 5));
    QCOMPARE(p.GetListItemReferencesByIndex(0, 5), qint16(2));
    // A repeated add raises the reference count only. The list still holds one item, and its reply
    // stays 2 bytes wide.
    QCOMPARE(p.GetListSize(0), qint16(1));
    QCOMPARE(p.GetListWidth(0), qint16(2));
    QCOMPARE(p.GetListItemReferences(0, QStringLiteral("U16")), qint16(2));
    QCOMPARE(p.GetListItemReferences(0, QStringLiteral("S16")), qint16(0));
    // Asking for the references of an unknown name gives 0 and logs nothing, as the empty log at
    // the end of this test confirms. Adding or removing by an unknown name does log.
    QCOMPARE(p.GetListItemReferences(0, QStringLiteral("No Such")), qint16(0));
    // Lists are independent of each other.
    QCOMPARE(p.GetListSize(1), qint16(0));
    QCOMPARE(p.GetListItemReferencesByIndex(1, 5), qint16(0));
    QCOMPARE(m_log->GetErrorLog(), QString());
  }

  void itemsStaySorted_data() {
    QTest::addColumn<Indexes>("adds");
    QTest::addColumn<Indexes>("sorted");
    QTest::newRow("7 3 5") << Indexes{7, 3, 5} << Indexes{3, 5, 7};
    QTest::newRow("ascending") << Indexes{1, 2, 3, 4} << Indexes{1, 2, 3, 4};
    // Repeated adds must not produce repeated entries: 300 and 20 are each given twice but appear
    // once in the expected order.
    QTest::newRow("descending with repeats") << Indexes{300, 20, 300, 0, 20} << Indexes{0, 20, 300};
    QTest::newRow("into the middle") << Indexes{10, 50, 30, 40, 20} << Indexes{10, 20, 30, 40, 50};
  }
  void itemsStaySorted() {
    QFETCH(Indexes, adds);
    QFETCH(Indexes, sorted);
    for (qint16 i : adds) QVERIFY(m_parser->AddItemToGetListByIndex(2, i));
    QCOMPARE(m_parser->GetListItemIndexes(2), sorted);
    QStringList names;
    // The expected names are looked up in the command table in sorted order, so names and indexes
    // have to line up position by position.
    for (qint16 i : sorted) names << m_parser->CommandTableObj()->GetTableEntryDescription(i);
    QCOMPARE(m_parser->GetListItems(2), names);
    for (qint16 i : sorted) QVERIFY(m_parser->GetListItemReferencesByIndex(2, i) >= 1);
  }

  void removeTakesReferences() {
    clsVexaParser& p = *m_parser;
    for (int k = 0; k < 4; ++k) QVERIFY(p.AddItemToGetListByIndex(0, 5));
    QVERIFY(p.AddItemToGetListByIndex(0, 7));
    // Item 5 starts with four references. Taking 1 leaves 3, and taking 2 more leaves 1, so the
    // item stays and the width is still 2 + 4 = 6.
    QVERIFY(p.RemoveItemFromGetListByIndex(0, 5, 1));
    QCOMPARE(p.GetListItemReferencesByIndex(0, 5), qint16(3));
    QVERIFY(p.RemoveItemFromGetListByIndex(0, 5, 2));
    QCOMPARE(p.GetListItemReferencesByIndex(0, 5), qint16(1));
    QCOMPARE(p.GetListWidth(0), qint16(6));
    // Asking for more references than remain drops the item instead of failing or leaving a
    // negative count. Only the Float is left, so the width falls to 4.
    QVERIFY(p.RemoveItemFromGetListByIndex(0, 5, 5));  // more than it has
    QCOMPARE(p.GetListItemIndexes(0), Indexes{7});
    QCOMPARE(p.GetListWidth(0), qint16(4));
    // Absent: true and nothing changes.
    QVERIFY(p.RemoveItemFromGetListByIndex(0, 5, 1));
    QCOMPARE(p.GetListItemIndexes(0), Indexes{7});
  }

  void removeAllReferences_data() {
    QTest::addColumn<qint16>("count");
    // A count of zero or below means every reference, so the item goes at once however often it
    // was added.
    QTest::newRow("zero") << qint16(0);
    QTest::newRow("negative") << qint16(-3);
  }
  void removeAllReferences() {
    QFETCH(qint16, count);
    for (int k = 0; k < 3; ++k) QVERIFY(m_parser->AddItemToGetList(1, QStringLiteral("Float")));
    QVERIFY(m_parser->AddItemToGetList(1, QStringLiteral("Bool")));
    QVERIFY(m_parser->RemoveItemFromGetList(1, QStringLiteral("Float"), count));
    QCOMPARE(m_parser->GetListItemIndexes(1), Indexes{3});
    // Only the Bool is left, so the width is 1. The Float's 4 bytes were counted once despite its
    // three references, and they leave the width once.
    QCOMPARE(m_parser->GetListWidth(1), qint16(1));
  }

  void byDescriptionNotFound() {
    // Names match by exact case, so "u16" does not find "U16". "Setup Get List" is refused as
    // well, because list items are looked up among the get entries and that command is a put.
    QVERIFY(!m_parser->AddItemToGetList(0, QStringLiteral("u16")));
    QVERIFY(!m_parser->RemoveItemFromGetList(0, QStringLiteral("Setup Get List"), 1));
    const QString log = m_log->GetErrorLog();
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: AddItemToGetList - String Not Found In Command Table: u16")));
    QVERIFY(log.contains(
        QStringLiteral("clsVexaParser: RemoveItemFromGetList - String Not Found In Command Table: Setup Get List")));
    QCOMPARE(m_parser->GetListSize(0), qint16(0));
  }

  void listNumbersAreChecked() {
    QList<VexaListValue> records;
    HostRig rig;
    // Valid list numbers are 0 to 2. These four calls check the number themselves, log it and
    // return false, and the host's queue stays empty.
    QVERIFY(!m_parser->AddItemToGetListByIndex(3, 1));
    QVERIFY(!m_parser->RemoveItemFromGetListByIndex(-1, 1, 1));
    QVERIFY(!m_parser->GetListBytesToData(3, QByteArray(), records));
    QVERIFY(!m_parser->ProgramGetList(*rig.host, 3));
    const QString log = m_log->GetErrorLog();
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: AddItemToGetListByIndex - List Index Out Of Bounds: 3")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: RemoveItemFromGetListByIndex - List Index Out Of Bounds: -1")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: GetListBytesToData - List Index Out Of Bounds: 3")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: ProgramGetList - List Index Out Of Bounds: 3")));
    QCOMPARE(rig.host->CommandQueueSize(), qint16(0));
    // The plain accessors take the number unchecked: a bad one throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_parser->GetListSize(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_parser->GetListWidth(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_parser->EmptyGetList(3));
  }

  void positionsOutsideTheGetTableAreRefused() {
    // The get table's positions run from 0 to GetEntries - 1, which makes 300 the last valid one.
    // The first refused value is therefore 301, as the logged text shows.
    QVERIFY(!m_parser->AddItemToGetListByIndex(0, ParserFixture::GetEntries));
    QVERIFY(!m_parser->AddItemToGetListByIndex(0, -1));
    QCOMPARE(m_parser->GetListSize(0), qint16(0));
    QVERIFY(m_log->GetErrorLog().contains(
        QStringLiteral("AddItemToGetListByIndex - Command Index Not In Get Table: 301 - List Index:0")));
  }

  void defaultLimitRefusesTheNextNewItem() {
    clsVexaParser& p = *m_parser;
    QCOMPARE(p.MaxGetListSize(), 120);
    // Positions 20 to 139 are 120 distinct items of 1 byte each, which fills the default limit
    // exactly and gives a width of 120.
    for (qint16 i = 20; i < 140; ++i) QVERIFY(p.AddItemToGetListByIndex(0, i));
    QVERIFY(!p.AddItemToGetListByIndex(0, 140));
    QVERIFY(m_log->GetErrorLog().contains(QStringLiteral(
        "clsVexaParser: AddItemToGetListByIndex - Max Get List Size Reached: 120 - Command: G140 - List Index:0")));
    // The limit applies to new items only. A full list still accepts another reference to an item
    // it already holds, and its size stays 120.
    QVERIFY(p.AddItemToGetListByIndex(0, 20));
    QCOMPARE(p.GetListItemReferencesByIndex(0, 20), qint16(2));
    QCOMPARE(p.GetListSize(0), qint16(120));
    QCOMPARE(p.GetListWidth(0), qint16(120));
  }

  void loweredLimitKeepsItems() {
    clsVexaParser& p = *m_parser;
    for (qint16 i = 20; i < 25; ++i) QVERIFY(p.AddItemToGetListByIndex(1, i));
    // Lowering the limit below the current size does not trim the list. All five items stay, a new
    // one is refused, and a repeated add to item 22 still works.
    p.setMaxGetListSize(3);
    QVERIFY(!p.AddItemToGetListByIndex(1, 30));
    QVERIFY(p.AddItemToGetListByIndex(1, 22));
    QCOMPARE(p.GetListSize(1), qint16(5));
  }

  void limitFromTheUnitIsClamped_data() {
    QTest::addColumn<qint32>("given");
    QTest::addColumn<qint32>("kept");
    // The limit is kept within 1 to 255. Zero and negative values become 1, and anything above 255
    // becomes 255.
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -7 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("256") << 256 << 255;
    QTest::newRow("huge") << qint32(0x7FFFFFFF) << 255;
  }
  void limitFromTheUnitIsClamped() {
    QFETCH(qint32, given);
    QFETCH(qint32, kept);
    m_parser->setMaxGetListSize(given);
    QCOMPARE(m_parser->MaxGetListSize(), kept);
  }

  void widthCountsMultiItems() {
    clsVexaParser& p = *m_parser;
    QVERIFY(p.AddItemToGetListByIndex(0, 12));  // 2 words
    QVERIFY(p.AddItemToGetListByIndex(0, 14));  // 8 words
    QVERIFY(p.AddItemToGetListByIndex(0, 3));
    QVERIFY(p.AddItemToGetListByIndex(0, 19));  // 255 words
    QVERIFY(p.AddItemToGetListByIndex(0, 0));   // no data
    // Each word of these entries takes 4 bytes, so 2 words give 8, 8 words give 32 and 255 words
    // give 1020. With the single byte of item 3 the total is 1061.
    QCOMPARE(p.GetListWidth(0), qint16(8 + 32 + 1 + 1020));
    QVERIFY(p.AddItemToGetListByIndex(0, 19));
    QCOMPARE(p.GetListWidth(0), qint16(1061));
    // Item 19 has two references by now. The zero count removes both, and its 1020 bytes are
    // subtracted once: 1061 - 1020 = 41.
    QVERIFY(p.RemoveItemFromGetListByIndex(0, 19, 0));
    QCOMPARE(p.GetListWidth(0), qint16(41));
  }

  // A list whose reply would no longer fit a 16-bit width is refused
  // instead of wrapping the width round.
  void widthNeverOverflows() {
    clsVexaParser& p = *m_parser;
    auto table = std::make_shared<clsVexaCommandTable>();
    QList<VexaImages::Command> gets;
    // Each of these entries takes 255 words of 4 bytes, 1020 bytes in all, so that the width limit
    // is reached long before the size limit of 120.
    for (int i = 0; i < 40; ++i) gets.append({quint16(i), 4, 5, 255, 0, 0, QByteArray("M") + QByteArray::number(i)});
    gets.append({40, 1, 1, 0, 0, 0, "B"});
    QVERIFY(table->LoadGetPutTables(VexaImages::CommandImage(gets, {})));
    p.setCommandTableObj(table);
    // 32 items of 1020 bytes make 32640, which still fits a qint16 with its maximum of 32767. One
    // more would make 33660, the figure that appears in the log.
    for (qint16 i = 0; i < 32; ++i) QVERIFY(p.AddItemToGetListByIndex(0, i));
    QCOMPARE(p.GetListWidth(0), qint16(32640));
    QVERIFY(!p.AddItemToGetListByIndex(0, 32));
    QVERIFY(m_log->GetErrorLog().contains(
        QStringLiteral("AddItemToGetListByIndex - Max Get List Width Reached: 33660 - Command: M32 - List Index:0")));
    QCOMPARE(p.GetListWidth(0), qint16(32640));
    QCOMPARE(p.GetListSize(0), qint16(32));
    // The refusal depends on the resulting width, not on the list being closed. A 1-byte item
    // still fits after the large one was turned down.
    QVERIFY(p.AddItemToGetListByIndex(0, 40));
    QCOMPARE(p.GetListWidth(0), qint16(32641));
  }

  void emptyLists() {
    clsVexaParser& p = *m_parser;
    for (int l = 0; l < 3; ++l) QVERIFY(p.AddItemToGetListByIndex(l, 7));
    // Emptying one list must leave its neighbours alone, so list 2 is checked before all of them
    // are emptied.
    p.EmptyGetList(1);
    QCOMPARE(p.GetListSize(1), qint16(0));
    QCOMPARE(p.GetListWidth(1), qint16(0));
    QCOMPARE(p.GetListSize(2), qint16(1));
    p.EmptyAllGetLists();
    for (int l = 0; l < 3; ++l) {
      QCOMPARE(p.GetListSize(l), qint16(0));
      QCOMPARE(p.GetListWidth(l), qint16(0));
      QCOMPARE(p.GetListItems(l), QStringList());
    }
  }

  // ---- splitting list replies ----

  void splitGivesOneValuePerItem_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    // The reply is cut in list order: A5 is the Bool true, 34 12 is 0x1234 with the low byte
    // first, which is 4660, and 00 00 80 3F is the float 1.0.
    const QByteArray whole = Hex("A5 34 12 00 00 80 3F");
    QTest::newRow("whole") << whole << true;
    // Surplus bytes at the end are accepted, while a reply even one byte short fails as a whole.
    QTest::newRow("one byte more") << whole + Hex("EE") << true;
    QTest::newRow("one byte short") << whole.left(6) << false;
    QTest::newRow("two bytes short") << whole.left(5) << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void splitGivesOneValuePerItem() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    // The items are added out of order on purpose. The records come back as 3, 5, 7, since the
    // split follows the sorted list.
    for (qint16 i : {7, 3, 5}) QVERIFY(m_parser->AddItemToGetListByIndex(0, i));
    QList<VexaListValue> records;
    QCOMPARE(m_parser->GetListBytesToData(0, reply, records), ok);
    // There is one record per item even when the split fails, so a caller can still see which
    // items were asked for. In that case all values are null, including those whose bytes did
    // arrive.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].CommandIndex, qint16(3));
    QCOMPARE(records[1].CommandIndex, qint16(5));
    QCOMPARE(records[2].CommandIndex, qint16(7));
    if (ok) {
      QVERIFY(records[0].Value == Variant(true));
      QVERIFY(records[1].Value == Variant(qint32(4660)));
      QVERIFY(records[2].Value == Variant(1.0f));
      QCOMPARE(m_log->GetErrorLog(), QString());
    } else {
      // No value is made up from missing bytes.
      for (const VexaListValue& r : records) QVERIFY(r.Value.IsNull());
      QVERIFY(m_log->GetErrorLog().contains(QStringLiteral(
          "clsVexaParser: GetListBytesToData - Reply Too Short: Expected 7 Bytes, Received %1").arg(reply.size())));
    }
  }

  void splitGoesOnPastABadItem() {
    for (qint16 i : {3, 5}) QVERIFY(m_parser->AddItemToGetListByIndex(1, i));
    QList<VexaListValue> records;
    // 00 is not a valid Bool byte. That item becomes null and is logged, but its byte is still
    // used up, so the U16 after it reads correctly and the call returns true. Callers have to
    // check each value as well as the result.
    QVERIFY(m_parser->GetListBytesToData(1, Hex("00 34 12"), records));
    QVERIFY(records[0].Value.IsNull());
    QVERIFY(records[1].Value == Variant(qint32(4660)));
    QVERIFY(m_log->GetErrorLog().contains(QStringLiteral("GetSingleBytesToData - Unknown Boolean Byte: 0")));
  }

  // A reply asked for before the list changed is cut by the new items.
  void splitFollowsTheCurrentItems() {
    for (qint16 i : {3, 7}) QVERIFY(m_parser->AddItemToGetListByIndex(0, i));
    const QByteArray oldReply = Hex("A5 00 00 80 3F");
    QVERIFY(m_parser->AddItemToGetListByIndex(0, 5));
    QList<VexaListValue> records;
    // The list now needs 1 + 2 + 4 = 7 bytes, but the old reply has 5, so it is refused.
    QVERIFY(!m_parser->GetListBytesToData(0, oldReply, records));
    QVERIFY(m_parser->RemoveItemFromGetListByIndex(0, 7, 0));
    // Without item 7 the list needs only 3 bytes, and the old 5-byte reply passes because surplus
    // bytes are allowed. The result is true although the U16 value comes from the float's bytes,
    // so a caller must not pair a reply with a list that has changed since the request.
    QVERIFY(m_parser->GetListBytesToData(0, oldReply, records));
    QCOMPARE(records.size(), 2);
    QVERIFY(records[1].Value == Variant(qint32(0)));  // the bytes 00 00 meant for item 7
  }

  void splitOfAnEmptyList() {
    // One record is put in beforehand to show that the output list is cleared and not appended to.
    // With no items to fill, any reply is accepted.
    QList<VexaListValue> records{VexaListValue{}};
    QVERIFY(m_parser->GetListBytesToData(2, Hex("01 02"), records));
    QVERIFY(records.isEmpty());
  }

  // Items without data bytes take none of the reply; Multi and text items
  // take their whole field, in list order.
  void splitReadsMultiTextAndEmptyItems() {
    for (qint16 i : {17, 14, 0, 13, 12}) QVERIFY(m_parser->AddItemToGetListByIndex(0, i));
    // Items 0 and 17 add nothing to the width. The rest comes from item 12 with 8 bytes, item 13
    // with 12 and item 14 with 32.
    QCOMPARE(m_parser->GetListWidth(0), qint16(8 + 12 + 32));
    const QByteArray reply = Hex("00 00 80 3F 00 00 00 40") + Hex("01 00 00 00 FF FF FF FF 00 00 00 80") +
                             QByteArray("Unit 7") + QByteArray(26, '\0');
    QList<VexaListValue> records;
    QVERIFY(m_parser->GetListBytesToData(0, reply, records));
    QCOMPARE(records.size(), 5);
    const QList<qint16> order{0, 12, 13, 14, 17};
    for (int k = 0; k < 5; ++k) QCOMPARE(records[k].CommandIndex, order[k]);
    // The two items without data differ: item 0 gives an empty value and logs nothing, while item
    // 17 gives a null value and logs a bad integer width. The log must hold that one line only.
    QVERIFY(records[0].Value.IsEmpty());
    QVERIFY(records[1].Value == Variant(QList<float>{1.0f, 2.0f}));
    QVERIFY(records[2].Value == Variant(QList<qint32>{1, -1, INT32_MIN}));
    // The text field is 32 bytes, 6 characters and 26 zero bytes, and the zeros do not become part
    // of the value.
    QVERIFY(records[3].Value == Variant("Unit 7"));
    QVERIFY(records[4].Value.IsNull());
    QCOMPARE(m_log->GetErrorLog().count(QStringLiteral("\r\n")), 1);
    QVERIFY(m_log->GetErrorLog().contains(QStringLiteral("clsVexaParser: ParseBytesToLong - Bad Integer Width: 0")));
  }

  // ---- faults and warnings ----

  void activeFaults_data() {
    QTest::addColumn<QList<qint32>>("words");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<Indexes>("indexes");
    // An entry is active when its bit is set in its own word. 5 is binary 101, so bits 0 and 2 of
    // word 0 give Fault A and Fault B.
    QTest::newRow("word 0 bits 0 and 2") << QList<qint32>{5, 0} << QStringList{"Fault A", "Fault B"} << Indexes{0, 1};
    QTest::newRow("all zero") << QList<qint32>{0, 0} << QStringList{} << Indexes{};
    QTest::newRow("no words") << QList<qint32>{} << QStringList{} << Indexes{};
    QTest::newRow("word 1 only") << QList<qint32>{0, 1} << QStringList{"Fault C"} << Indexes{2};
    // The value 0x80000001 sets the lowest and the highest bit of word 1. The highest makes the
    // qint32 negative, and it must still count as an ordinary bit.
    QTest::newRow("top bit") << QList<qint32>{4, qint32(0x80000001u)} << QStringList{"Fault B", "Fault C", "Fault D"}
                             << Indexes{1, 2, 3};
    QTest::newRow("bits of other entries") << QList<qint32>{2, 2} << QStringList{} << Indexes{};
    // Fault C uses the same bit as Fault A, but in word 1. When fewer words arrive than the table
    // refers to, entries for the absent words count as inactive.
    QTest::newRow("word 1 bit given in word 0 only") << QList<qint32>{1} << QStringList{"Fault A"} << Indexes{0};
  }
  void activeFaults() {
    QFETCH(QList<qint32>, words);
    QFETCH(QStringList, faults);
    QFETCH(Indexes, indexes);
    QCOMPARE(m_parser->ActiveFaults(words), faults);
    QCOMPARE(m_parser->ActiveFaultIndexes(words), indexes);
  }

  void activeWarnings() {
    QCOMPARE(m_parser->ActiveWarnings({2, 0, 0x10}), (QStringList{"Warn A", "Warn B"}));
    QCOMPARE(m_parser->ActiveWarningIndexes({0, 0, 0x10}), Indexes{1});
    // Warn B belongs to word 2, so the same bit in word 1 does not raise it.
    QCOMPARE(m_parser->ActiveWarnings({0, 0x10}), QStringList());
  }

  void statusIgnoresTheWordNumber() {
    // The status calls test one entry against a single word that the caller has already picked.
    // Entry 2 lives in word 1, but here its bit is found in whatever word is passed.
    QVERIFY(m_parser->FaultStatus(2, 1));
    QVERIFY(!m_parser->FaultStatus(2, 2));
    QVERIFY(m_parser->FaultStatus(3, qint32(0x80000000u)));
    QVERIFY(m_parser->WarningStatus(1, 0x30));
    QVERIFY(!m_parser->WarningStatus(0, 0x30));
    // The entry number is not checked softly: one past the end of the table throws instead of
    // returning false.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_parser->FaultStatus(5, 1));
  }

  void tablesAreMadeOnFirstUse() {
    clsVexaParser p;
    // This parser was given no tables. With -1 every bit of the word is set, so an empty result
    // shows that there are no entries to match.
    QCOMPARE(p.ActiveFaults({-1}), QStringList());
    QCOMPARE(p.CommandTableObj()->GetTableSize(), qint16(0));
    // Two calls must return the same object. A table made anew on each call would lose whatever
    // was loaded into it.
    QVERIFY(p.CommandTableObj() == p.CommandTableObj());
    QVERIFY(!p.AddItemToGetList(0, QStringLiteral("Anything")));
    QCOMPARE(p.GetListItemReferences(0, QStringLiteral("Anything")), qint16(0));
  }

  // ---- single gets and puts on a host ----

  void singleGetsQueueOnTheHost() {
    HostRig rig;
    rig.ScriptUnit();
    // Widths are read from the parser's table at the time of the call, so the scripted replies
    // have the lengths the parser expects: 8 bytes for item 12 and 1 byte for item 300.
    rig.width = [&](int, int index) { return m_parser->CommandTableObj()->GetTableEntryBytes(qint16(index)); };
    // 2 is the host's answer for a command that was queued. The reply itself arrives later as an
    // event, once the clock has advanced.
    QCOMPARE(m_parser->GetSingle(*rig.host, QStringLiteral("FloatMulti2")), qint16(2));
    QCOMPARE(m_parser->GetSingleByIndex(*rig.host, 300), qint16(2));
    rig.clock.Advance(20);
    QCOMPARE(rig.requests.size(), 2);
    QCOMPARE(rig.requests[0], Hex("67 0C 00"));
    // The position follows the code with its low byte first: 300 is 0x012C and is sent as 2C 01.
    QCOMPARE(rig.requests[1], Hex("67 2C 01"));
    QCOMPARE(rig.events.size(), 2);
    QVERIFY(rig.events[0].ok);
    QCOMPARE(rig.events[0].width, qint16(8));
    QCOMPARE(rig.events[1].width, qint16(1));
    const Variant v = m_parser->GetSingleBytesToData(rig.events[0].index, rig.events[0].data);
    QCOMPARE(v.kind(), Variant::Kind::SingleArray);
    QCOMPARE(v.toSingleArray().size(), 2);

    // A name or position that is not in the get table returns -1 and never reaches the host, so
    // the queue stays empty.
    QCOMPARE(m_parser->GetSingle(*rig.host, QStringLiteral("float")), qint16(-1));
    QVERIFY(m_log->GetErrorLog().contains(
        QStringLiteral("clsVexaParser: GetSingle - String Not Found In Command Table: float")));
    QCOMPARE(m_parser->GetSingleByIndex(*rig.host, ParserFixture::GetEntries), qint16(-1));
    QCOMPARE(rig.host->CommandQueueSize(), qint16(0));
  }

  void singlePutsConvertThenQueue() {
    HostRig rig;
    rig.ScriptUnit();
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("S16"), Variant(-2.5)), qint16(2));
    QCOMPARE(m_parser->PutSingleByIndex(*rig.host, 3, Variant(true)), qint16(2));
    rig.clock.Advance(20);
    // For the integer entry -2.5 becomes -2, sent as FE FF, and the Bool true is sent as A5.
    QCOMPARE(rig.requests, (QList<QByteArray>{Hex("68 06 00 FE FF"), Hex("68 03 00 A5")}));

    // By name, -2 means the value could not be converted and -1 means the name is unknown. By
    // index, a failed conversion returns -1, as with 256 for the one-byte entry below.
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("U8"), Variant("lots")), qint16(-2));
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("No Such"), Variant(1.0)), qint16(-1));
    QCOMPARE(m_parser->PutSingleByIndex(*rig.host, 1, Variant(qint32(256))), qint16(-1));
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("String"), Variant(QString(33, QLatin1Char('z')))),
             qint16(-2));
    const QString log = m_log->GetErrorLog();
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: PutSingle - PutSingleDataToBytes Error: U8")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: PutSingle - String Not Found In Command Table: No Such")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: PutSingleByIndex - PutSingleDataToBytes Error: 1")));
    QVERIFY(log.contains(QStringLiteral("clsVexaParser: PutSingle - PutSingleDataToBytes Error: String")));
    rig.clock.Advance(20);
    QCOMPARE(rig.requests.size(), 2);  // nothing was sent for the refused values
  }

  void closedPortAnswersOne() {
    HostRig rig;
    rig.ch.setPortOpen(false);
    QCOMPARE(m_parser->GetSingle(*rig.host, QStringLiteral("U16")), qint16(1));
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("U16"), Variant(qint32(1))), qint16(1));
    QCOMPARE(m_parser->PutSingleByIndex(*rig.host, 5, Variant(qint32(1))), qint16(1));
    // Conversion comes before the host is asked, so a bad value gives -2 even when the port is
    // closed. A good value gets the host's own answer of 1.
    QCOMPARE(m_parser->PutSingle(*rig.host, QStringLiteral("U16"), Variant("x")), qint16(-2));
  }

  // ---- programming lists ----

  void programmingSendsTheSetupPuts() {
    HostRig rig;
    rig.ScriptUnit();
    QVERIFY(m_parser->AddItemToGetListByIndex(0, 300));
    QVERIFY(m_parser->AddItemToGetListByIndex(0, 3));
    // Each item is sent as its position in two bytes, then its slot in the list, then the list
    // number. A last put with position 0 and the slot after the last item closes the list, so an
    // empty list still sends one put.
    QVERIFY(m_parser->ProgramGetList(*rig.host, 0));
    QVERIFY(m_parser->ProgramGetList(*rig.host, 2));
    rig.clock.Advance(50);
    // The "Setup Get List" put sits at put position 21 (0x15).
    QCOMPARE(rig.ch.writes, (QList<QByteArray>{Hex("9D 68 15 00 03 00 00 00 8D 9B"),
                                               Hex("9D 68 15 00 2C 01 01 00 BC 9B"),
                                               Hex("9D 68 15 00 00 00 02 00 92 9B"),
                                               Hex("9D 68 15 00 00 00 00 02 8E 9B")}));
    QCOMPARE(rig.events.size(), 4);
    for (const HostEvent& e : rig.events) QVERIFY(e.ok && e.kind == 3 && e.index == 21);
    QCOMPARE(m_log->GetErrorLog(), QString());
  }

  void programmingWithoutTheSetupCommand() {
    HostRig rig;
    auto table = std::make_shared<clsVexaCommandTable>();
    // The name ends in a space, so it does not match the "Setup Get List" command that programming
    // looks for. The lookup fails before anything is queued.
    QVERIFY(table->LoadGetPutTables(VexaImages::CommandImage({{1, 1, 1, 0, 0, 0, "Bool"}},
                                                             {{2, 2, 4, 0, 0, 0, "Setup Get List "}})));
    m_parser->setCommandTableObj(table);
    QVERIFY(m_parser->AddItemToGetListByIndex(0, 0));
    QVERIFY(!m_parser->ProgramGetList(*rig.host, 0));
    QCOMPARE(rig.host->CommandQueueSize(), qint16(0));
    QVERIFY(rig.ch.writes.isEmpty());
    QVERIFY(m_log->GetErrorLog().contains(
        QStringLiteral("clsVexaParser: ProgramGetList - Setup Get List Command Does Not Exist")));
  }

  // The host refuses the second put: the first stays queued and the call
  // answers false.
  void programmingStopsAtARefusedPut() {
    HostRig rig;
    // The gets leave exactly one free slot. The clock is not advanced, so the queue cannot drain
    // while the list is being programmed.
    for (qint16 i = 0; i < clsVexaHost::QueueSlots - 1; ++i) QCOMPARE(rig.host->GetSingle(1, 1), qint16(2));
    for (qint16 i : {3, 300, 7}) QVERIFY(m_parser->AddItemToGetListByIndex(1, i));
    QVERIFY(!m_parser->ProgramGetList(*rig.host, 1));
    QCOMPARE(rig.host->CommandQueueSize(), qint16(clsVexaHost::QueueSlots));
    QVERIFY(rig.Logged(QStringLiteral("clsVexaHost: PutSingle - Queue Is Full")));
    // Three items and the closing put would make four puts. One logged failure shows that the call
    // gives up at the first refusal instead of trying the rest. The put already queued is not
    // taken back, so the list may end up partly programmed.
    QCOMPARE(m_log->GetErrorLog().count(QStringLiteral("clsVexaParser: ProgramGetList - Bad PutSingle")), 1);
  }

  void programmingOnAClosedPort() {
    HostRig rig;
    rig.ch.setPortOpen(false);
    QVERIFY(!m_parser->ProgramGetList(*rig.host, 0));  // even the closing put of an empty list
    QVERIFY(m_log->GetErrorLog().contains(QStringLiteral("clsVexaParser: ProgramGetList - Bad PutSingle")));
  }

  // The most a unit may allow is 255 items, the most a single byte can
  // number: a 256th is refused and the full list programs whole.
  void largestListPrograms() {
    HostRig rig;
    rig.ScriptUnit();
    // The 256 is cut to 255. The closing put needs a slot number equal to the list size, and 255
    // is the largest that fits in its single byte.
    m_parser->setMaxGetListSize(256);
    for (qint16 i = 20; i < 275; ++i) QVERIFY(m_parser->AddItemToGetListByIndex(0, i));
    QVERIFY(!m_parser->AddItemToGetListByIndex(0, 275));
    QCOMPARE(m_parser->GetListSize(0), qint16(255));
    QVERIFY(m_parser->ProgramGetList(*rig.host, 0));
    // 255 items plus the closing put make 256 commands, all of which have to fit in the host's
    // queue at once.
    QCOMPARE(rig.host->CommandQueueSize(), qint16(256));
    rig.clock.Advance(2000);
    const QList<QByteArray> puts = SetupPuts(rig);
    QCOMPARE(puts.size(), 256);
    QCOMPARE(puts[0], Hex("14 00 00 00"));
    // Item 274 is 0x0112 and sits in slot 254 (FE). The closing put follows in slot 255 (FF).
    QCOMPARE(puts[254], Hex("12 01 FE 00"));
    QCOMPARE(puts[255], Hex("00 00 FF 00"));
  }

 private:
  ParserFixture::Rig m_rig;
  // These are references into the rig, not copies, so they keep showing the rig's current log and
  // parser after a reset. The rig is declared first so that it exists before they are bound to its
  // members.
  ErrorLogPtr& m_log = m_rig.log;
  std::unique_ptr<clsVexaParser>& m_parser = m_rig.parser;
};

// Runs the tests with a core application and no GUI, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_clsVexaParser)
#include "tst_clsVexaParser.moc"
