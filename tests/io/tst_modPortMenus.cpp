// The port-menu ticks against the two-port model's settings: serial,
// TCP/IP and shared VEXA ports, items the menus lack, and the baud tags.
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "io/modPortMenus.h"

#include <QAction>
#include <QtTest>
#include <memory>
#include <vector>

using M = frmDualPortSettings;
using modPortMenus::MenuItems;

namespace {
const QString S = QStringLiteral("DualPortSettings");

// Indexes of the ticked items.
QList<int> Ticked(const MenuItems& items) {
  // Counts null places too, so in the number list an index equals the port number.
  QList<int> l;
  for (int i = 0; i < items.size(); ++i)
    if (items[i] && items[i]->isChecked()) l << i;
  return l;
}

// Starting with everything ticked makes a test fail if the update sets the right item but does not
// clear the others. This needs checkable actions, as setChecked has no effect on the rest.
void TickAll(const MenuItems& items) {
  for (QAction* a : items)
    if (a) a->setChecked(true);
}

// A window's port-menu items as the command surface makes them: the types,
// the port numbers by number (index 0 none) and the rates, tagged.
struct Menus {
  // Owns the actions, while items holds plain pointers to them. The pointers stay valid when the
  // vector grows, because only the unique_ptr objects move.
  std::vector<std::unique_ptr<QAction>> owned;
  modPortMenus::PortMenuItems items;
  QAction* Add() {
    owned.push_back(std::make_unique<QAction>());
    owned.back()->setCheckable(true);
    return owned.back().get();
  }
  // The VEXA port gets a third type item for sharing. The null at index 0 of the numbers lets port
  // n stand at index n. The rate items must exist before they can be tagged.
  explicit Menus(int port) {
    for (int t = 0; t < (port == 1 ? 3 : 2); ++t) items.PortType << Add();
    items.PortNumber << nullptr;
    for (int n = M::FirstSerialPortNumber; n <= M::LastSerialPortNumber; ++n) items.PortNumber << Add();
    for (int i = 0; i < M::BaudRates().size(); ++i) items.BaudRate << Add();
    modPortMenus::SetBaudRateMenuTags(items.BaudRate);
  }
};
}  // namespace

// Each test saves settings, loads a model from them, puts ticks on the items by hand and calls an
// update function. The ticks set beforehand matter: they show what an update clears and what it
// leaves alone.
class tst_modPortMenus : public QObject {
  Q_OBJECT
 private slots:
  void init() { modSettings::DeleteSetting(S); }

  void baudIndexesAndTags() {
    Menus t(0);
    const QStringList rates{"300",   "600",   "1200",  "2400",   "4800",  "9600",
                            "19200", "38400", "57600", "76800", "115200", "230400"};
    QCOMPARE(t.items.BaudRate.size(), 12);
    for (int i = 0; i < 12; ++i) {
      QCOMPARE(t.items.BaudRate[i]->data().toString(), rates[i]);
      QCOMPARE(modPortMenus::BaudRateMenuIndex(rates[i].toInt()), i);
    }
    // A rate outside the list gives -1, which is no valid index, so callers must check before
    // using it.
    QCOMPARE(modPortMenus::BaudRateMenuIndex(14400), -1);
    // Tags also on items a window made itself.
    QAction a("x"), b("y");
    // The null in the middle still uses up its rate: the first item gets 300, 600 is skipped, and
    // the third gets 1200.
    modPortMenus::SetBaudRateMenuTags({&a, nullptr, &b});
    QCOMPARE(a.data().toString(), QString("300"));
    QCOMPARE(b.data().toString(), QString("1200"));
  }

  void serialTerminalPortAtCom3And115200() {
    modSettings::SaveSetting(S, "CommPortNumber0", "3");
    M model;
    model.Load();
    Menus m(0);
    TickAll(m.items.PortType);
    TickAll(m.items.PortNumber);
    TickAll(m.items.BaudRate);
    modPortMenus::UpdateTerminalPortMenus(model, m.items);
    QCOMPARE(Ticked(m.items.PortType), QList<int>{0});
    QCOMPARE(Ticked(m.items.PortNumber), QList<int>{3});
    // No rate was stored, so this is the default 115200 at index 10.
    QCOMPARE(Ticked(m.items.BaudRate), QList<int>{10});
    model.setBaudRate(0, 230400);
    model.setSerialPortNumber(0, 16);
    // The menus do not follow the model by themselves; after the setters the update has to be
    // called again.
    modPortMenus::UpdateTerminalPortMenus(model, m.items);
    QCOMPARE(Ticked(m.items.PortNumber), QList<int>{16});
    QCOMPARE(Ticked(m.items.BaudRate), QList<int>{11});
  }

  // A window whose menus offer fewer items than the model's lists: the
  // number or rate without an item leaves all items unticked.
  void numberAndRateWithoutAnItem_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("rates");
    QTest::newRow("port 12, only ports 1-8") << 12 << 9600 << QList<int>{} << QList<int>{5};
    QTest::newRow("115200, only rates to 76800") << 2 << 115200 << QList<int>{2} << QList<int>{};
    QTest::newRow("both missing") << 9 << 230400 << QList<int>{} << QList<int>{};
  }
  void numberAndRateWithoutAnItem() {
    QFETCH(int, number);
    QFETCH(int, rate);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, rates);
    modSettings::SaveSetting(S, "CommPortNumber1", QString::number(number));
    modSettings::SaveSetting(S, "CommBaudRate1", QString::number(rate));
    M model;
    model.Load();
    Menus m(1);
    // Nine places, the null at index 0 and ports 1 to 8, so port 12 or 9 lies past the end.
    MenuItems fewNumbers = m.items.PortNumber.mid(0, 9);  // ports 1 to 8
    // Ten rates at indexes 0 to 9. The rate 115200 would be index 10, just past the end, while
    // 9600 is found at 5.
    MenuItems fewRates = m.items.BaudRate.mid(0, 10);     // 300 to 76800
    TickAll(fewNumbers);
    TickAll(fewRates);
    modPortMenus::UpdateVexaPortMenus(model, m.items.PortType, fewNumbers, fewRates);
    QCOMPARE(Ticked(fewNumbers), numbers);
    QCOMPARE(Ticked(fewRates), rates);
    // The type item is ticked even when the number or rate has no item.
    QCOMPARE(Ticked(m.items.PortType), QList<int>{0});
  }

  void tcpPortLeavesNumberAndBaudItemsAlone() {
    modSettings::SaveSetting(S, "PortType0", "1");
    M model;
    model.Load();
    Menus m(0);
    m.items.PortType[0]->setChecked(true);
    m.items.PortNumber[5]->setChecked(true);
    // Two rates are ticked at once, which no update for a serial port would leave behind. Finding
    // both afterwards proves that the rate items were not touched.
    m.items.BaudRate[2]->setChecked(true);
    m.items.BaudRate[7]->setChecked(true);
    modPortMenus::UpdateTerminalPortMenus(model, m.items);
    QCOMPARE(Ticked(m.items.PortType), QList<int>{1});
    QCOMPARE(Ticked(m.items.PortNumber), QList<int>{5});
    QCOMPARE(Ticked(m.items.BaudRate), QList<int>({2, 7}));
  }

  void sharedVexaPortTicksItem2_data() {
    QTest::addColumn<int>("terminalType");
    QTest::newRow("terminal port serial") << 0;
    QTest::newRow("terminal port TCP/IP") << 1;
  }
  void sharedVexaPortTicksItem2() {
    QFETCH(int, terminalType);
    modSettings::SaveSetting(S, "PortType0", QString::number(terminalType));
    modSettings::SaveSetting(S, "PortType1", "2");
    modSettings::SaveSetting(S, "CommPortNumber0", "4");
    modSettings::SaveSetting(S, "CommBaudRate0", "9600");
    // The VEXA port's own number differs from the terminal port's 4, so the result shows which of
    // the two was used.
    modSettings::SaveSetting(S, "CommPortNumber1", "7");
    M model;
    model.Load();
    Menus m(1);
    // Ticked by hand. It must be cleared if the terminal port is serial, and left alone if that
    // port is TCP/IP.
    m.items.PortNumber[7]->setChecked(true);
    modPortMenus::UpdateVexaPortMenus(model, m.items);
    QCOMPARE(Ticked(m.items.PortType), QList<int>{2});
    // The number and baud items follow what the model reports for the
    // VEXA port: the terminal port's values.
    if (terminalType == 0) {
      // The terminal port's values win over the stored 7: number 4, and 9600 at rate index 5.
      QCOMPARE(Ticked(m.items.PortNumber), QList<int>{4});
      QCOMPARE(Ticked(m.items.BaudRate), QList<int>{5});
    } else {
      // The shared port now counts as TCP/IP, so the number and rate items are left as they were:
      // 7 still has the tick from above, and no rate was ever ticked.
      QCOMPARE(Ticked(m.items.PortNumber), QList<int>{7});
      QVERIFY(Ticked(m.items.BaudRate).isEmpty());
    }
  }

  void missingItemsAreSkipped() {
    M model;
    model.Load();
    QAction only("Port 2");
    // Covers three gaps: an empty type list, a null at the place of the default port 1, and a rate
    // list that ends before index 10.
    modPortMenus::UpdateTerminalPortMenus(model, MenuItems{}, MenuItems{nullptr, nullptr, &only}, MenuItems{nullptr});
    modPortMenus::MarkVexaPortTypeMenu(model, MenuItems{nullptr});
    // A new QAction is not checkable, so the update itself made it so. It stays unticked because
    // it stands for port 2.
    QVERIFY(only.isCheckable());
    QVERIFY(!only.isChecked());
  }
};

QTEST_MAIN(tst_modPortMenus)
#include "tst_modPortMenus.moc"
