// The station window with its connection engine: stand-in children, a fake
// channel played by a FakeVexaUnit and the test clock, moved by a pump that
// runs in whichever event loop is current, so the disconnect's real modal
// window is served as the program serves it. The status texts reach the
// status bar, the Pyrance stand-in and UpdateConnectionStatus; the controls
// follow the connection; the collection list and its filter work through
// the widgets; Disconnect returns only after the disable put and ESC.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "framectl/Panelry.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/clsVexaParser.h"
#include "terminal/clsPanelStatusBar.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "tests/vexastation/core/FakeVexaUnit.h"
#include "vexastation/core/clsVexaConnection.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The station on its fake unit. The pump advances the test clock by 1 ms
// on each pass of the current event loop, the modal wait's included.
struct Rig {
  clsTestClock clock;
  FakeChannel ch;
  FakeVexaUnit unit;
  VexaStationFixture f{false};
  QTimer pump;
  QStringList signalStatus;
  int retryTimeoutSignals = 0;
  std::function<void()> onPump;  // runs after each step

  Rig() {
    unit.Attach(ch);
    QObject::connect(f.Station.get(), &IVexaWorkStation::UpdateConnectionStatus,
                     [this](const QString& s) { signalStatus.append(s); });
    QObject::connect(f.Station.get(), &IVexaWorkStation::SetRetryTimeout, [this] { ++retryTimeoutSignals; });
    pump.setInterval(0);
    QObject::connect(&pump, &QTimer::timeout, [this] {
      clock.Advance(1);
      if (onPump) onPump();
    });
  }
  void Load() {
    f.Station->AsWorkStation().Load();
    f.Station->AsWorkStation().setIOChannelObj(&ch);
    pump.start();
  }
  frmVexaWorkStation& S() { return *f.Station; }
  // Serves the event loop (and so the pump) until done, without sleeping
  // between passes.
  static bool Until(const std::function<bool()>& done, int passes = 200000) {
    for (int i = 0; i < passes; ++i) {
      if (done()) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  bool ConnectFully() {
    S().AsWorkStation().Connect(nullptr);
    return Until([&] { return S().ConnectState() == clsVexaConnection::csConnected; });
  }
};

// The unit-facing controls that must be off while the station is not
// connected, by name; the enabled ones are returned.
QStringList EnabledUnitControls(frmVexaWorkStation& s) {
  QStringList on;
  auto widget = [&on](const char* name, QWidget* w) {
    if (w && !w->testAttribute(Qt::WA_ForceDisabled)) on << QLatin1String(name);
  };
  auto action = [&on](const QString& name, QAction* a) {
    if (a && a->isEnabled()) on << name;
  };
  widget("lstCollectionListFiltered", s.Controls().lstCollectionListFiltered);
  widget("lstPutList", s.PutPanel().lstPutList);
  widget("cmdSend", s.PutPanel().cmdSend);
  widget("cmdControlInterfaceEnable", s.PutPanel().cmdControlInterfaceEnable);
  widget("cmdControlInterfaceDisable", s.PutPanel().cmdControlInterfaceDisable);
  widget("cmdControlRfOn", s.PutPanel().cmdControlRfOn);
  widget("cmdControlRfOff", s.PutPanel().cmdControlRfOff);
  widget("chkAutoInterfaceEnable", s.PutPanel().chkAutoInterfaceEnable);
  widget("fmeInterfaceEnable", s.PutPanel().fmeInterfaceEnable);
  widget("fmeRfOnOff", s.PutPanel().fmeRfOnOff);
  for (QLabel* l : s.Controls().lblInstructions) widget("lblInstructions", l);
  for (QLabel* l : s.Controls().lblReadBack) widget("lblReadBack", l);
  for (QLineEdit* t : s.Controls().txtReadBack) widget("txtReadBack", t);
  for (QLabel* l : s.Controls().lblFault) widget("lblFault", l);
  for (QLabel* l : s.Controls().lblWarning) widget("lblWarning", l);
  for (QLabel* l : {s.Controls().lblStatusRfOn, s.Controls().lblStatusFault, s.Controls().lblStatusWarning, s.Controls().lblStatusInterfaceHasControl})
    widget("lblStatus", l);
  for (int i = 0; i < 4; ++i) action(QStringLiteral("mnuControl(%1)").arg(i), s.Controls().mnuControl.at(i));
  action(QStringLiteral("mnuControlAutoInterfaceEnable"), s.Controls().mnuControlAutoInterfaceEnable);
  return on;
}

QStringList Texts(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

QListWidgetItem* Item(QListWidget* l, const QString& text) {
  const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}
}  // namespace

class tst_VexaStationConnection : public QObject {
  Q_OBJECT

 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void connectsAndShowsTheStatusInThreePlaces() {
    Rig r;
    r.Load();
    QVERIFY(EnabledUnitControls(r.S()).isEmpty());
    QVERIFY2(r.ConnectFully(), qPrintable(r.f.Log->GetErrorLog()));
    frmVexaWorkStation& s = r.S();

    // Every status text went to all three sinks, in the same order.
    const QStringList pyrance = r.f.Pyrance()->ConnectionStatusHistory;
    QVERIFY(r.signalStatus.size() > 10);
    QCOMPARE(pyrance.mid(pyrance.size() - r.signalStatus.size()), r.signalStatus);
    QCOMPARE(r.signalStatus.first(), QStringLiteral("VEXA: Disconnected"));  // the load's
    QCOMPARE(r.signalStatus.at(1), QStringLiteral("VEXA: Connecting - Exiting QCL Mode"));
    for (const char* t : {"VEXA: Connecting - Entering VEXA Mode", "VEXA: Connecting - Getting the Table Revision",
                          "VEXA: Connecting - Uploading the Get/Put Table: 100%",
                          "VEXA: Connecting - Uploading the Fault/Warning Table: 100%",
                          "VEXA: Connecting - Getting the Software Checksum"})
      QVERIFY2(r.signalStatus.contains(QLatin1String(t)), t);
    QCOMPARE(r.signalStatus.last(), QStringLiteral("VEXA: Connected"));
    QCOMPARE(s.Controls().sbrVexaStatus->PanelText(1), QStringLiteral("VEXA: Connected"));
    QCOMPARE(r.f.Pyrance()->ConnectionStatus, QStringLiteral("VEXA: Connected"));
    QCOMPARE(s.Controls().sbrUnitStatus->PanelText(1), QStringLiteral("Unit Serial Number: SN-0001"));
    QCOMPARE(s.Controls().sbrUnitStatus->PanelText(2), QStringLiteral("Unit Software: V01.02.03"));
    QCOMPARE(r.f.Pyrance()->UnitPanel1, QStringLiteral("Unit Serial Number: SN-0001"));
    QCOMPARE(r.f.Pyrance()->UnitPanel2, QStringLiteral("Unit Software: V01.02.03"));
    QCOMPARE(r.retryTimeoutSignals, 1);
    QVERIFY(s.ProductInformation().startsWith(QStringLiteral("Software Version: V01.02.03") + CrLf));
    QVERIFY(s.ProductInformation().contains(QStringLiteral("Product Type: Pyrance 3000") + CrLf));

    // The station's protocol objects are the engine's: the tables loaded.
    QCOMPARE(s.CommandTable()->GetTableSize(), qint16(r.unit.gets.size()));
    QCOMPARE(s.Parser()->MaxGetListSize(), 40);

    // Connected: the unit-facing controls are on (Send waits for a put
    // selection), the buttons carry their put's index.
    const QStringList on = EnabledUnitControls(s);
    for (const char* n : {"lstCollectionListFiltered", "lstPutList", "cmdControlInterfaceEnable",
                          "cmdControlInterfaceDisable", "cmdControlRfOn", "cmdControlRfOff", "chkAutoInterfaceEnable",
                          "fmeInterfaceEnable", "fmeRfOnOff", "mnuControl(0)", "mnuControl(3)",
                          "mnuControlAutoInterfaceEnable", "lblInstructions", "lblReadBack"})
      QVERIFY2(on.contains(QLatin1String(n)), n);
    QVERIFY(!on.contains("cmdSend"));
    QVERIFY(s.PutPanel().cmdControlInterfaceEnable->isEnabled());  // the frame is on too
    QCOMPARE(s.PutPanel().cmdControlInterfaceEnable->property("Tag").toString(),
             QString::number(s.CommandTable()->SearchPutTableForIndex("Ifc Enable")));
    QCOMPARE(s.PutPanel().cmdControlRfOff->property("Tag").toString(),
             QString::number(s.CommandTable()->SearchPutTableForIndex("Gen On|Off")));
    QVERIFY(s.Controls().mnuFileSaveVexaGetPutTable->isEnabled());
    QVERIFY(s.Controls().mnuFileSaveVexaFaultWarningTable->isEnabled());

    // The collectable items, in table order, without uploads and markers.
    const QStringList items = Texts(s.Controls().lstCollectionListFiltered);
    QCOMPARE(items.first(), QStringLiteral("Forward Power"));
    QVERIFY(items.contains("Temperature"));
    QVERIFY(!items.contains("Upload Get/Put Table") && !items.contains("End of List"));
    QCOMPARE(Texts(s.Controls().lstCollectionList), items);
    QVERIFY(s.Controls().lstCollectionListFiltered->isVisibleTo(s.Controls().picTab.at(0)));
    QVERIFY(!s.Controls().lstCollectionList->isVisibleTo(s.Controls().picTab.at(0)));

    // The disconnect: a real modal window, under which the engine's timer
    // and the channel go on being served, until the disable put and ESC.
    const int before = int(r.unit.transcript.size());
    bool sawModal = false;
    QString caption;
    r.onPump = [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (m && m == s.frmDisconnectCancel()) {
        sawModal = true;
        caption = m->windowTitle();
      }
    };
    s.AsWorkStation().Disconnect();
    r.onPump = nullptr;
    QCOMPARE(s.ConnectState(), int(clsVexaConnection::csDisconnected));
    QVERIFY(sawModal);
    QVERIFY(caption.startsWith(QStringLiteral("Disconnecting From VEXA")));
    QVERIFY(!s.frmDisconnectCancel()->isVisible());
    const qint16 ifc = s.CommandTable()->SearchPutTableForIndex("Ifc Enable");
    QCOMPARE(r.unit.transcript.mid(before),
             QStringList({QStringLiteral("PUT %1 Ifc Enable 5a").arg(ifc), QStringLiteral("ESC")}));
    QCOMPARE(s.Controls().sbrVexaStatus->PanelText(1), QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(r.signalStatus.last(), QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(r.f.Pyrance()->ConnectionStatus, QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(s.Controls().sbrUnitStatus->PanelText(1), QStringLiteral("Unit Serial Number: ?"));
    QVERIFY(r.f.Pyrance()->Disconnects >= 1);
    QCOMPARE(EnabledUnitControls(s), QStringList());
    // A second Disconnect while disconnected returns at once.
    s.AsWorkStation().Disconnect();
    QCOMPARE(s.ConnectState(), int(clsVexaConnection::csDisconnected));
  }

  // Everything unit-facing is off whenever the station is not connected:
  // after the load, during the sequence and after the disconnect.
  void everythingDisabledWhileNotConnected() {
    Rig r;
    r.Load();
    QCOMPARE(EnabledUnitControls(r.S()), QStringList());
    QStringList seenWhileConnecting;
    r.onPump = [&] {
      const int st = r.S().ConnectState();
      if (st != clsVexaConnection::csConnected) seenWhileConnecting += EnabledUnitControls(r.S());
    };
    QVERIFY(r.ConnectFully());
    r.onPump = nullptr;
    QCOMPARE(seenWhileConnecting, QStringList());
    QStringList seenWhileDisconnecting;
    r.onPump = [&] { seenWhileDisconnecting += EnabledUnitControls(r.S()); };
    r.S().AsWorkStation().Disconnect();
    r.onPump = nullptr;
    QCOMPARE(seenWhileDisconnecting, QStringList());
    QCOMPARE(EnabledUnitControls(r.S()), QStringList());
  }

  // The filter box and the ticks of the filtered list reach the engine.
  void filterAndTicksThroughTheWidgets() {
    Rig r;
    r.Load();
    QVERIFY(r.ConnectFully());
    frmVexaWorkStation& s = r.S();
    s.Controls().txtFilterCollectionList->setText(QStringLiteral("POWER"));
    QCOMPARE(Texts(s.Controls().lstCollectionListFiltered), QStringList({"Forward Power", "Reflected Power"}));
    QListWidgetItem* fwd = Item(s.Controls().lstCollectionListFiltered, "Forward Power");
    QVERIFY(fwd);
    fwd->setCheckState(Qt::Checked);
    const auto& full = s.Connection()->lstCollectionList();
    QVERIFY(std::any_of(full.begin(), full.end(),
                        [](const auto& e) { return e.Description == "Forward Power" && e.Checked; }));
    // A ticked entry stays whatever the filter.
    s.Controls().txtFilterCollectionList->setText(QStringLiteral("temp"));
    QCOMPARE(Texts(s.Controls().lstCollectionListFiltered), QStringList({"Forward Power", "Temperature"}));
    QCOMPARE(Item(s.Controls().lstCollectionListFiltered, "Forward Power")->checkState(), Qt::Checked);
    s.Controls().txtFilterCollectionList->clear();
    QCOMPARE(s.Controls().lstCollectionListFiltered->count(), s.Controls().lstCollectionList->count());
    s.AsWorkStation().Disconnect();
  }

  // Ticks through the widgets reprogram the list; the rows stand at
  // 150 + 420 r (label) and 120 + 420 r (box) twips, each bound to the
  // command index and word of its value; the Pyrance stand-in binds.
  void readBackRowsOnTheWidgets() {
    const QString saved = modMain::DataFilePath(QStringLiteral("CollectionList.txt"));
    QFile::remove(saved);
    Rig r;
    r.Load();
    QVERIFY(r.ConnectFully());
    frmVexaWorkStation& s = r.S();
    QVERIFY(Rig::Until([&] { return r.unit.Count("GETLIST") > 0; }));
    QVERIFY(s.Controls().lblReadBack.at(0)->isHidden());
    for (const char* d : {"Forward Power", "Fault Vector"}) Item(s.Controls().lstCollectionListFiltered, d)->setCheckState(Qt::Checked);
    const int lists = r.unit.Count("GETLIST");
    QVERIFY(Rig::Until([&] { return r.unit.Count("GETLIST") > lists; }));
    QCOMPARE(s.Controls().lblReadBack.size(), 3);
    const QStringList captions{"Forward Power", "Fault Vector Word 0", "Fault Vector Word 1"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(s.Controls().lblReadBack.at(i)->text(), captions.at(i));
      QCOMPARE(s.Controls().lblReadBack.at(i)->y(), modNumeric::TwipsToPixels(150 + 420.0 * i));
      QCOMPARE(s.Controls().txtReadBack.at(i)->y(), modNumeric::TwipsToPixels(120 + 420.0 * i));
      QVERIFY(s.Controls().txtReadBack.at(i)->text().isEmpty());
      QVERIFY(!s.Controls().lblReadBack.at(i)->isHidden());
    }
    QCOMPARE(s.ReadBackRowBinding(2).CommandIndex, qint16(r.unit.GetIndex("Fault Vector")));
    QCOMPARE(s.ReadBackRowBinding(2).Word, qint16(1));
    QVERIFY(s.Controls().tabDataTabs->isTabEnabled(2));
    QVERIFY(r.f.Pyrance()->AddItemsCalls >= 2);
    QCOMPARE(s.ListModel.Item(0).strCaption, QStringLiteral("Forward Power"));
    // The ticks were saved for the next connection.
    QString text;
    QVERIFY(modMain::ReadWholeFile(saved, text));
    QCOMPARE(text, QStringLiteral("Forward Power\r\nFault Vector\r\n"));
    // An untick that leaves get list 0 as it was only rebuilds the rows.
    s.Parser()->AddItemToGetListByIndex(0, 0);
    Item(s.Controls().lstCollectionListFiltered, "Forward Power")->setCheckState(Qt::Unchecked);
    QCOMPARE(s.Controls().lblReadBack.size(), 2);
    QCOMPARE(s.Controls().lblReadBack.at(0)->text(), QStringLiteral("Fault Vector Word 0"));
    s.AsWorkStation().Disconnect();
    QFile::remove(saved);
  }

  // Cancel on the wait window while the unit leaves the disable put
  // unanswered: the disconnect goes on to ESC and Disconnect returns.
  void cancelDuringTheDisablePut() {
    Rig r;
    r.unit.silentPuts.insert("Ifc Enable");
    r.Load();
    QVERIFY(r.ConnectFully());
    frmVexaWorkStation& s = r.S();
    int pressed = 0;
    r.onPump = [&] {
      if (s.ConnectState() == 23 && r.unit.transcript.last().startsWith("PUT") && !pressed &&
          s.frmDisconnectCancel()->isVisible()) {
        ++pressed;
        s.frmDisconnectCancel()->cmdCancel_Click();
      }
    };
    s.AsWorkStation().Disconnect();
    r.onPump = nullptr;
    QCOMPARE(pressed, 1);
    QCOMPARE(s.ConnectState(), int(clsVexaConnection::csDisconnected));
    QCOMPARE(r.unit.transcript.last(), QStringLiteral("ESC"));
  }

  // What the terminal sets reaches the engine, before and after the load.
  void settersReachTheEngine() {
    Rig r;
    r.S().AsWorkStation().setVexaProtocolTimeout(1.25f);
    r.S().AsWorkStation().setProgramSmithChartOnVisible(true);
    r.S().AsWorkStation().setShowAdvancedOptions(true);
    r.Load();
    clsVexaConnection* c = r.S().Connection();
    QVERIFY(c);
    QCOMPARE(r.S().objVexaHost()->RetryTimeout(), 1.25f);
    QCOMPARE(r.S().Connection()->VexaHostLoader().RetryTimeout(), 1.25f);
    QVERIFY(c->ProgramSmithChartOnVisible());
    r.S().AsWorkStation().setProgramPyranceWorkStationOnVisible(true);
    r.S().AsWorkStation().setProgramPulseEdgePlotOnVisible(true);
    r.S().AsWorkStation().setStartupWindowVexaPulseEdgePlot(true);
    r.S().AsWorkStation().setStartupWindowVexaSmithChart(true);
    QVERIFY(c->ProgramPyranceWorkStationOnVisible() && c->ProgramPulseEdgePlotOnVisible() &&
            c->StartupWindowVexaPulseEdgePlot() && c->StartupWindowVexaSmithChart());
    r.S().AsWorkStation().setVexaProtocolTimeout(2.0f);
    QCOMPARE(r.S().objVexaHost()->RetryTimeout(), 2.0f);
    // Without a channel Connect leaves the station disconnected.
    r.S().AsWorkStation().setIOChannelObj(nullptr);
    r.S().AsWorkStation().Connect(nullptr);
    QCOMPARE(r.S().ConnectState(), int(clsVexaConnection::csDisconnected));
    QVERIFY(!r.S().Controls().tmrConnect->Enabled());
  }
};

QTEST_MAIN(tst_VexaStationConnection)
#include "tst_VexaStationConnection.moc"
