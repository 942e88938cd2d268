// The VEXA work station's children as table rows: each of the seven rows
// shows its child (brought forward by its own rule), puts it where the
// settings keep it and stores where it was left; a child the station has
// never heard of works from one row and one adapter: its first steps in
// its row's order, caption, hidden menus and buttons, show, unload order,
// and a failing step that costs only itself.
#include "VexaStationFixture.h"

#include "commands/clsCommandSurface.h"
#include "common/clsErrorLog.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"
#include "common/modSteps.h"
#include "vexastation/clsVexaChildHost.h"

#include <QTest>
#include <array>
#include <stdexcept>

namespace {

namespace S = modVexaStationSettings;
using ShowCommand = void (*)(frmVexaWorkStation&);
const QString kTail = QStringLiteral("Tessaline - Norvane Devices, Inc.");

int Px(double twips) { return modNumeric::TwipsToPixels(twips); }

// A child the station does not have: it notes Restore as well.
class clsNewChild : public clsFakeVexaChild<> {
 public:
  using clsFakeVexaChild::clsFakeVexaChild;
  void Restore() override { Note(QStringLiteral("Restore")); }
};

class clsFailingNewChild : public clsNewChild {
 public:
  using clsNewChild::clsNewChild;
  void Load() override {
    Note(QStringLiteral("Load"));
    throw std::runtime_error("load refused");
  }
};

// The owner's side of the host: its step runner and log, and what it hears.
class clsHostSite : public IVexaChildHostSite {
 public:
  ErrorLogPtr Log = std::make_shared<clsErrorLog>();
  clsVexaChildJournal Journal;
  bool ChildStep(const std::function<void()>& step, const std::source_location& where) override {
    return modSteps::Run(*Log, QStringLiteral("tst_clsVexaChildHost"), step, where);
  }
  ErrorLogPtr ChildLog() override { return Log; }
  void ChildLoading(int i) override { Journal->append(QStringLiteral("site.ChildLoading %1").arg(i)); }
  void ChildLoaded(int i, IVexaChildWindow&) override { Journal->append(QStringLiteral("site.ChildLoaded %1").arg(i)); }
};

// A host over its own site, and adapters of new children that note into
// the site's journal.
struct HostRig {
  clsHostSite site;
  clsVexaChildHost host{site};
  HostRig() { site.Journal = std::make_shared<QStringList>(); }
  template <typename Child = clsNewChild>
  clsVexaChildSlot<clsNewChild>::Creator Make(const QString& name) {
    return [this, name] { return std::make_unique<Child>(name, site.Journal); };
  }
};

VexaChildRow NewRow(IVexaChildSlot* slot, int rank) {
  VexaChildRow r;
  r.Section = QStringLiteral("VexaNewChild");
  r.Name = QStringLiteral("VEXA New Child");
  r.SetCaption = true;
  r.HiddenMenus = {QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort")};
  r.HiddenButtons = {3, 7};
  r.Order = VexaChildRow::FirstSteps::LogSectionLoad;
  r.UnloadRank = rank;
  r.Slot = slot;
  return r;
}

}  // namespace

class tst_clsVexaChildHost : public QObject {
  Q_OBJECT
 private slots:
  void init() { VexaStationFixture::ClearSection(); }

  void eachStationRowShowsItsChild_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("unminimised");
    // The Pyrance station and data logging come forward themselves; the
    // charts and the scope are restored by their own Restore (which the
    // stand-ins leave as it is).
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i)
      QTest::newRow(qPrintable(frmVexaWorkStation::ChildName(i)))
          << i << (i == frmVexaWorkStation::Pyrance || i == frmVexaWorkStation::DataLogging);
  }
  void eachStationRowShowsItsChild() {
    QFETCH(int, index);
    QFETCH(bool, unminimised);
    // Each child's Show command, in child-index order.
    static const std::array<ShowCommand, frmVexaWorkStation::ChildCount> kShow{
        [](frmVexaWorkStation& s) { s.AsWorkStation().mnuWorkStationPyrance_Click(); },
        [](frmVexaWorkStation& s) { s.AsWorkStation().mnuToolsStripChart_Click(); },
        [](frmVexaWorkStation& s) { s.AsWorkStation().mnuToolsScatterPlot_Click(); },
        [](frmVexaWorkStation& s) { s.mnuToolsPulseEdgePlot_Click(); },
        [](frmVexaWorkStation& s) { s.mnuToolsSmithChart_Click(); },
        [](frmVexaWorkStation& s) { s.AsWorkStation().mnuToolsScope_Click(); },
        [](frmVexaWorkStation& s) { s.AsWorkStation().mnuToolsDataLogging_Click(); }};
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QWidget* w = s.Child(index)->Window();
    QVERIFY(!w->isVisible());
    w->setWindowState(Qt::WindowMinimized);
    kShow.at(size_t(index))(s);
    QVERIFY(w->isVisible());
    QCOMPARE(!(w->windowState() & Qt::WindowMinimized), unminimised);
    // Hidden again (as the user's close leaves it), the command shows it.
    w->hide();
    kShow.at(size_t(index))(s);
    QVERIFY(w->isVisible());
  }

  // Each row of the station's child table belongs to its own child: its
  // window name, its two Stick to entries, its settings section (the Pyrance
  // station keeps its own) and whether it gets a caption, by child index.
  void eachStationRowNamesItsOwnChild_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stick");
    QTest::addColumn<QString>("section");
    const char* rows[][4] = {{"RF Work Station", "Pyrance / K&VOR / Caldrix Work Station", ""},
                             {"VEXA Strip Chart", "S&trip Chart", "VexaStripChart"},
                             {"VEXA Scatter Plot", "S&catter Plot", "VexaScatterPlot"},
                             {"VEXA Pulse Edge Plot", "P&ulse Edge Plot", "VexaPulseEdgePlot"},
                             {"VEXA Smith Chart", "S&mith Chart", "VexaSmithChart"},
                             {"VEXA Scope", "Sco&pe", "VexaScope"},
                             {"VEXA Data Logging", "&Data Logging", "VexaDataLogging"}};
    static_assert(std::size(rows) == size_t(frmVexaWorkStation::ChildCount));
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i)
      QTest::newRow(rows[i][0]) << i << QString::fromLatin1(rows[i][0]) << QString::fromLatin1(rows[i][1])
                                << QString::fromLatin1(rows[i][2]);
  }
  void eachStationRowNamesItsOwnChild() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, stick);
    QFETCH(QString, section);
    clsVexaChildJournal journal = std::make_shared<QStringList>();
    clsVexaStationChildren children = FakeChildren(journal);
    children.CreateDataLogging = [journal] { return std::make_unique<clsFakeDataLogging>(journal); };
    VexaStationFixture f(true, children);
    frmVexaWorkStation& s = *f.Station;
    QCOMPARE(frmVexaWorkStation::ChildName(index), name);
    QCOMPARE(s.Commands()->Action(QStringLiteral("mnuWindowStickLeft"), index)->text(), stick);
    QCOMPARE(s.Commands()->Action(QStringLiteral("mnuWindowStickRight"), index)->text(), stick);
    const ChildRecord r = Record(s.Child(index));
    QVERIFY(r.Loaded);
    QCOMPARE(r.Section, section);
    QCOMPARE(r.Caption.startsWith(name + QStringLiteral(" - ")), index != frmVexaWorkStation::Pyrance);
  }

  void eachStationRowRestoresAndStoresItsPosition_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i)
      QTest::newRow(qPrintable(frmVexaWorkStation::ChildName(i))) << i;
  }
  void eachStationRowRestoresAndStoresItsPosition() {
    QFETCH(int, index);
    const S::ChildKeys& k = S::ChildPositionKeys().at(size_t(index));
    // Each row's own keys, different from every default.
    const double left = 4500 + 150 * index, top = 3000 + 150 * index;
    modSettings::SaveSetting(S::Section, k.Left, QString::number(left));
    modSettings::SaveSetting(S::Section, k.Top, QString::number(top));
    {
      VexaStationFixture f;
      QWidget* w = f.Station->Child(index)->Window();
      QCOMPARE(w->pos(), QPoint(Px(left), Px(top)));
      w->move(Px(6000), Px(4500));
    }
    QCOMPARE(VexaStationFixture::Stored(k.Left).toDouble(), 6000.0);
    QCOMPARE(VexaStationFixture::Stored(k.Top).toDouble(), 4500.0);
  }

  void aNewChildNeedsOnlyARowAndAnAdapter() {
    HostRig rig;
    clsHostSite& site = rig.site;
    clsVexaChildHost& host = rig.host;
    clsVexaChildSlot<clsNewChild> slot(rig.Make("New"));
    host.AddRow(NewRow(&slot, 0));
    QCOMPARE(host.Count(), 1);
    QVERIFY(!host.Child(0));
    host.CreateAll();
    QVERIFY(slot);
    QCOMPARE(host.Child(0), static_cast<IVexaChildWindow*>(slot.get()));
    QVERIFY(!host.Child(1));
    QVERIFY(!host.Child(-1));

    host.LoadChild(0);
    QCOMPARE(*site.Journal,
             (QStringList{"New.setErrorLogObj", "New.setWinRegistrySection VexaNewChild", "site.ChildLoading 0",
                          "New.Load", "New.setCaption VEXA New Child - " + kTail, "site.ChildLoaded 0"}));
    QCOMPARE(slot->Log, site.Log);
    QCOMPARE(slot->HiddenMenus, (QSet<QString>{"mnuTerminalPort", "mnuZephrelPort"}));
    QCOMPARE(slot->HiddenButtons, (QSet<int>{3, 7}));

    site.Journal->clear();
    QVERIFY(host.Show(0));
    QVERIFY(slot->Window()->isVisible());
    QCOMPARE(*site.Journal, QStringList{"New.Restore"});

    site.Journal->clear();
    host.UnloadAll();
    QCOMPARE(*site.Journal, QStringList{"New.Unload"});
    QVERIFY(!slot);
    QVERIFY(!host.Child(0));
    QVERIFY(!host.Show(0));
    QVERIFY(site.Log->GetErrorLog().isEmpty());
  }

  void rowsSetTheirOwnStepsAndUnloadOrder() {
    HostRig rig;
    clsHostSite& site = rig.site;
    clsVexaChildHost& host = rig.host;
    clsVexaChildSlot<clsNewChild> first(rig.Make("A"));
    clsVexaChildSlot<clsNewChild> second(rig.Make("B"));
    clsVexaChildSlot<clsNewChild> absent;  // its creator left empty: the row has no child
    VexaChildRow a = NewRow(&first, 2);
    a.Order = VexaChildRow::FirstSteps::SectionLogLoad;
    a.SetCaption = false;
    a.RaiseOnShow = true;
    VexaChildRow b = NewRow(&second, 1);
    b.Section.clear();
    b.Order = VexaChildRow::FirstSteps::SectionLoadLog;
    host.AddRow(a);
    host.AddRow(b);
    host.AddRow(NewRow(&absent, 0));
    host.CreateAll();
    QVERIFY(!host.Child(2));
    for (int i = 0; i < host.Count(); ++i) host.LoadChild(i);
    QCOMPARE(*site.Journal,
             (QStringList{"A.setWinRegistrySection VexaNewChild", "A.setErrorLogObj", "site.ChildLoading 0", "A.Load",
                          "site.ChildLoaded 0", "site.ChildLoading 1", "B.Load", "B.setErrorLogObj",
                          "B.setCaption VEXA New Child - " + kTail, "site.ChildLoaded 1"}));
    // A raised row comes back un-minimised without its child's Restore.
    QWidget* w = first->Window();
    w->setWindowState(Qt::WindowMinimized);
    site.Journal->clear();
    QVERIFY(host.Show(0));
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    QVERIFY(site.Journal->isEmpty());
    QVERIFY(!host.Show(2));

    site.Journal->clear();
    host.UnloadAll();
    QCOMPARE(*site.Journal, (QStringList{"B.Unload", "A.Unload"}));
  }

  void aFailingStepCostsOnlyItself() {
    HostRig rig;
    clsHostSite& site = rig.site;
    clsVexaChildHost& host = rig.host;
    clsVexaChildSlot<clsNewChild> slot(rig.Make<clsFailingNewChild>("Bad"));
    clsVexaChildSlot<clsNewChild> refused(
        []() -> std::unique_ptr<clsNewChild> { throw std::runtime_error("no window"); });
    host.AddRow(NewRow(&refused, 0));
    host.AddRow(NewRow(&slot, 1));
    host.CreateAll();
    QVERIFY(!host.Child(0));
    QVERIFY(host.Child(1));
    host.LoadChild(1);
    QVERIFY(site.Journal->contains("Bad.Load"));
    QVERIFY(site.Journal->contains("Bad.setCaption VEXA New Child - " + kTail));
    QVERIFY(site.Journal->contains("site.ChildLoaded 1"));
    QCOMPARE(slot->HiddenButtons, (QSet<int>{3, 7}));
    const QString log = site.Log->GetErrorLog();
    QVERIFY2(log.contains(QStringLiteral("no window")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("load refused")), qPrintable(log));
  }
};

QTEST_MAIN(tst_clsVexaChildHost)
#include "tst_clsVexaChildHost.moc"
