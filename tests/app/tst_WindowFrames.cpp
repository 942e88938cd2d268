// Every chart, plot, scope, logging and Pyrance window on the one frame:
// the close box and Esc hide it while it is loaded, Esc counts once, the
// activation from another window of the program raises Activated and the
// way back from the window's own dialog does not, Restore leaves
// minimised, and after the owner's unload the window closes.
#include "charts/widgets/frmScatterPlot.h"
#include "charts/widgets/frmStripChart.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "datalog/widgets/frmDataLogging.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "pyrance/widgets/frmPyranceWorkStation.h"
#include "scope/frmScopePlot.h"

#include <QDialog>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
struct Framed {
  std::shared_ptr<QWidget> window;
  clsChildWindowEvents* events = nullptr;
  std::function<void()> restore;
  std::function<void()> unload;
};

template <class W>
std::shared_ptr<W> Own(W* w) {
  return std::shared_ptr<W>(w);
}

Framed Make(const QString& kind) {
  const QString section = QStringLiteral("WindowFrames_") + kind;
  Framed f;
  if (kind == "strip chart") {
    auto w = Own(new frmStripChart);
    w->setWinRegistrySection(section);
    w->Load();
    f = {w, &w->Events(), [w] { w->Restore(); }, [w] { w->Unload(); }};
  } else if (kind == "scatter plot" || kind == "pulse-edge plot") {
    std::shared_ptr<frmScatterPlot> w = kind == "scatter plot" ? Own(new frmScatterPlot) : Own<frmScatterPlot>(new frmPulseEdgePlot);
    w->setWinRegistrySection(section);
    w->Load();
    f = {w, w->Events(), [w] { w->Restore(); }, [w] { w->Unload(); }};
  } else if (kind == "Smith chart") {
    auto w = Own(new frmSmithChartMulti);
    w->WinRegistrySection(section);
    w->Load();
    f = {w, &w->Events(), [w] { w->Restore(); }, [w] { w->Unload(); }};
  } else if (kind == "scope") {
    auto w = Own(new frmScopePlot);
    w->setWinRegistrySection(section);
    w->setErrorLogObj(std::make_shared<clsErrorLog>());
    w->Form_Load();
    f = {w, w->Events(), [w] { w->Restore(); }, [w] { w->Form_Unload(); }};
  } else if (kind == "data logging") {
    auto w = Own(new frmDataLogging);
    w->setErrorLogObj(std::make_shared<clsErrorLog>());
    w->setWinRegistrySection(section);
    w->Form_Load();
    f = {w, w->Events(), [w] { w->Restore(); }, [w] { w->Form_Unload(); }};
  } else if (kind == "Pyrance") {
    auto w = Own(new frmPyranceWorkStation);
    w->Form_Load();
    f = {w, w->Events(), [w] { w->Restore(); }, [w] { w->Unload(); }};
  }
  return f;
}

// A control of the window's own, where the focus could be.
QWidget* OwnControl(QWidget* window) {
  for (QWidget* c : window->findChildren<QWidget*>())
    if (c->window() == window && c->isVisible() && c->focusPolicy() != Qt::NoFocus) return c;
  return window;
}

bool Show(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}
}  // namespace

class tst_WindowFrames : public QObject {
  Q_OBJECT

 private slots:
  void frame_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"strip chart", "scatter plot", "pulse-edge plot", "Smith chart", "scope", "data logging",
                          "Pyrance"})
      QTest::newRow(k) << QString::fromLatin1(k);
  }

  void frame() {
    QFETCH(QString, kind);
    QWidget other;
    other.resize(200, 100);
    QVERIFY(Show(&other));
    Framed f = Make(kind);
    QVERIFY(f.window && f.events);
    QWidget* w = f.window.get();
    QSignalSpy activated(f.events, &clsChildWindowEvents::Activated);
    QSignalSpy closing(f.events, &clsChildWindowEvents::Closing);

    // Activated from another window of the program, not back from its own.
    QVERIFY(Show(w));
    QCOMPARE(activated.count(), 1);
    {
      QDialog own(w);
      QVERIFY(Show(&own));
    }
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(activated.count(), 1);

    // Esc in one of its controls hides it, once.
    QTest::keyClick(OwnControl(w), Qt::Key_Escape);
    QVERIFY(w->isHidden());
    const int closings = int(closing.count());
    QVERIFY(closings <= 1);

    // A close from outside the window hides it and keeps it; the scope
    // takes only the window system's close for the user's (a close from
    // code is its owner's unload).
    const bool codeCloseUnloads = kind == "scope";
    if (!codeCloseUnloads) {
      QVERIFY(Show(w));
      QVERIFY(!w->close());
      QVERIFY(w->isHidden());
      QCOMPARE(int(closing.count()), 2 * closings);
    }

    // Restore leaves minimised.
    QVERIFY(Show(w));
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    f.restore();
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));

    // After the owner's unload it closes.
    if (!codeCloseUnloads) f.unload();
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
  }

  // The size a window had at its unload is the size the next one of its
  // kind starts with.
  void placementRoundTrip_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"strip chart", "Smith chart", "scope"}) QTest::newRow(k) << QString::fromLatin1(k);
  }
  void placementRoundTrip() {
    QFETCH(QString, kind);
    QSize kept;
    {
      Framed f = Make(kind);
      QWidget* w = f.window.get();
      QVERIFY(Show(w));
      w->resize(1010, 770);
      QTRY_COMPARE(w->size(), QSize(1010, 770));
      kept = w->size();
      f.unload();
    }
    Framed again = Make(kind);
    QVERIFY(Show(again.window.get()));
    // Twips round to whole pixels both ways.
    QVERIFY2(std::abs(again.window->width() - kept.width()) <= 1 && std::abs(again.window->height() - kept.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(again.window->width()).arg(again.window->height())));
  }
};

QTEST_MAIN(tst_WindowFrames)
#include "tst_WindowFrames.moc"
