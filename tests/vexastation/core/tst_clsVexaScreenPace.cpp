// The rows and lamps at the screen's pace: the last value of each shows at
// the next screen tick, a text or colour already shown is not handed on
// again, nothing ticks while nothing is held, and what is held for rows
// that are gone is dropped.
#include <QtTest>

#include "common/modClock.h"
#include "common/modMain.h"
#include "vexastation/core/IVexaReadBackSite.h"
#include "vexastation/core/clsVexaScreenPace.h"

namespace {
// A site that records each call; with tells it also says what a row shows.
struct PaceSite : IVexaReadBackSite {
  bool tells = true;
  QHash<int, QString> shown;
  QStringList calls;
  void SetReadBackRowText(int r, const QString& t) override {
    shown[r] = t;
    calls.append(QStringLiteral("row %1 %2").arg(r).arg(t));
  }
  std::optional<QString> ReadBackRowText(int r) const override {
    if (!tells || !shown.contains(r)) return std::nullopt;
    return shown.value(r);
  }
  void SetStatusLamp(VexaLamp l, quint32 c) override { calls.append(QStringLiteral("lamp %1 %2").arg(int(l)).arg(c)); }
};
constexpr int Tick = clsVexaScreenPace::IntervalMs;
}  // namespace

class tst_clsVexaScreenPace : public QObject {
  Q_OBJECT

 private slots:
  void theLastValueShowsAtTheNextTick() {
    clsTestClock clock;
    PaceSite site;
    clsVexaScreenPace pace(site);
    for (int list = 1; list <= 5; ++list) {
      pace.SetRowText(0, QString::number(list));
      pace.SetRowText(2, QStringLiteral("x%1").arg(list));
      pace.SetLamp(VexaLamp::shpStatusRfOn, list % 2 ? 1u : 2u);
      clock.Advance(1);
    }
    QVERIFY(site.calls.isEmpty());
    clock.Advance(Tick - 5);
    QCOMPARE(site.calls, (QStringList{"row 0 5", "row 2 x5", "lamp 0 1"}));
    QVERIFY(!pace.Holding());
    QCOMPARE(clock.RunningTimers(), 0);  // nothing held: nothing ticks
  }

  // A number held for a row is written out only when it is shown: the last
  // one, in engineering notation; a text given after it for the row wins,
  // and one that writes out as what is shown costs no call.
  void aNumberIsWrittenOutWhenShown() {
    clsTestClock clock;
    PaceSite site;
    clsVexaScreenPace pace(site);
    pace.SetRowEngineering(0, 1.0);
    pace.SetRowEngineering(0, 1234.5);
    pace.SetRowEngineering(1, 2.0);
    pace.SetRowText(1, "text");
    pace.SetRowText(2, "t");
    pace.SetRowEngineering(2, 0.5);
    clock.Advance(Tick);
    QCOMPARE(site.calls, (QStringList{"row 0 " + modMain::FormatEngineering(1234.5), "row 1 text",
                                      "row 2 " + modMain::FormatEngineering(0.5)}));
    site.calls.clear();
    pace.SetRowEngineering(0, 1234.5);
    pace.SetRowEngineering(2, 0.25);
    clock.Advance(Tick);
    QCOMPARE(site.calls, QStringList{"row 2 " + modMain::FormatEngineering(0.25)});
  }

  // Values that equal what is shown cost no call, whether the site tells
  // its text or the pace remembers what it showed.
  void unchangedValuesAreNotHandedOn_data() {
    QTest::addColumn<bool>("tells");
    QTest::newRow("site tells its text") << true;
    QTest::newRow("pace remembers") << false;
  }
  void unchangedValuesAreNotHandedOn() {
    QFETCH(bool, tells);
    clsTestClock clock;
    PaceSite site;
    site.tells = tells;
    clsVexaScreenPace pace(site);
    pace.SetRowText(1, "7.5");
    pace.SetLamp(VexaLamp::shpStatusFault, 9);
    clock.Advance(Tick);
    QCOMPARE(site.calls.size(), 2);
    site.calls.clear();
    for (int list = 0; list < 10; ++list) {
      pace.SetRowText(1, "8");  // a change that is undone before the tick
      pace.SetRowText(1, "7.5");
      pace.SetLamp(VexaLamp::shpStatusFault, 9);
      clock.Advance(Tick);
    }
    QVERIFY2(site.calls.isEmpty(), qPrintable(site.calls.join(", ")));
    QCOMPARE(pace.RowsShown(), 1);
    QCOMPARE(pace.LampsShown(), 1);
    pace.SetRowText(1, "7.6");
    clock.Advance(Tick);
    QCOMPARE(site.calls, QStringList{"row 1 7.6"});
  }

  // A site that shows another text than the pace last gave it (rows made
  // anew) gets the value again.
  void aRowTheSiteChangedIsShownAgain() {
    clsTestClock clock;
    PaceSite site;
    clsVexaScreenPace pace(site);
    pace.SetRowText(0, "1");
    clock.Advance(Tick);
    site.shown[0] = QString();
    pace.SetRowText(0, "1");
    clock.Advance(Tick);
    QCOMPARE(site.calls, (QStringList{"row 0 1", "row 0 1"}));
  }

  void forgetDropsWhatIsHeldAndWhatWasShown() {
    clsTestClock clock;
    PaceSite site;
    site.tells = false;
    clsVexaScreenPace pace(site);
    pace.SetLamp(VexaLamp::shpStatusWarning, 5);
    pace.SetRowText(3, "a");
    clock.Advance(Tick);
    pace.SetRowText(3, "b");
    pace.Forget();
    clock.Advance(Tick);
    QCOMPARE(site.calls, (QStringList{"row 3 a", "lamp 2 5"}));
    // After Forget the same values are shown again: the lamps were set
    // behind the pace's back, the rows made anew.
    pace.SetLamp(VexaLamp::shpStatusWarning, 5);
    pace.SetRowText(3, "a");
    clock.Advance(Tick);
    QCOMPARE(site.calls.size(), 4);
  }

  void notLiveAtTheTickDropsWhatIsHeld() {
    clsTestClock clock;
    PaceSite site;
    clsVexaScreenPace pace(site);
    bool live = true;
    pace.Live = [&] { return live; };
    pace.SetRowText(0, "1");
    live = false;
    clock.Advance(Tick);
    QVERIFY(site.calls.isEmpty());
    QVERIFY(!pace.Holding());
    live = true;
    pace.SetRowText(0, "2");
    clock.Advance(Tick);
    QCOMPARE(site.calls, QStringList{"row 0 2"});
  }
};

QTEST_GUILESS_MAIN(tst_clsVexaScreenPace)
#include "tst_clsVexaScreenPace.moc"
