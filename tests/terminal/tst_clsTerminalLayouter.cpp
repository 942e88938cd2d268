// The window layout applied to real widgets, the history pane's minimum
// height, and the View menu's marks and cycles.
#include "commands/clsCommandSurface.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsTerminalLayouter.h"
#include "terminal/clsTerminalPopupMenus.h"
#include "terminal/clsTerminalViewMenu.h"
#include "terminal/modTerminalView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {
// The View menu's rows on a surface of their own, the history buttons on
// its toolbar.
struct ViewRig {
  // Members are built in this order and destroyed in reverse, so the window that the command
  // surface is built on outlives both the surface and the menu.
  QWidget window;
  clsTerminalViewMenu m;
  clsCommandSurface commands;
  ViewRig() {
    // The rows have to be on the surface before the menu is given it, since the menu's calls then
    // act on the actions made here.
    commands.Build(&window, m.Rows(1, 2));
    m.setCommands(&commands);
  }
  // The index picks one action out of a group that shares a name, such as the print modes 0 to 2;
  // rows that stand alone use -1.
  QAction* item(const char* name, int index = -1) const { return commands.Action(QString::fromLatin1(name), index); }
};

// A client window with real panes and fixed sizes, laid out by the layouter under test. The raw
// pointers belong to the client through Qt parentage, so nothing here deletes them.
struct Rig {
  QWidget client;
  ViewRig view;
  // Read from the view's surface, so view has to stay declared above it.
  QToolBar* toolbar = view.commands.ToolBar();
  QLabel* label = new QLabel(QStringLiteral(" History"), &client);
  QToolButton* close = new QToolButton(&client);
  clsHistoryPane* history = new clsHistoryPane(&client);
  QPlainTextEdit* terminal = new QPlainTextEdit(&client);
  clsPanelStatusBar* status = new clsPanelStatusBar({2, 2, 2, 1}, &client);
  clsPanelStatusBar* vexaStatus = new clsPanelStatusBar({1, 2}, &client);
  clsTerminalLayouter* layouter = nullptr;
  int lineCount = -1;

  Rig() {
    // The toolbar joins the other panes in the client's coordinates. Reparenting hides a widget,
    // so this comes before client.show().
    toolbar->setParent(&client);
    clsTerminalLayouter::Parts p;
    p.Client = &client;
    p.Toolbar = toolbar;
    p.Label = label;
    p.CloseButton = close;
    p.History = history;
    p.Terminal = terminal;
    p.TerminalStatus = status;
    p.VexaStatus = vexaStatus;
    layouter = new clsTerminalLayouter(p, &client);
    // A fixed 10 pixels a line keeps the expected line counts independent of the machine's fonts.
    layouter->setLineHeight([] { return 10.0; });
    // Capturing this is sound because the QWidget member keeps a Rig from being copied or moved.
    layouter->setLineCountSink([this](int n) { lineCount = n; });
    // The layout keeps this height of 120 but replaces the width of 300 with the client's 640.
    history->resize(300, 120);
    client.resize(640, 480);
    client.show();
  }
};
}  // namespace

class tst_clsTerminalLayouter : public QObject {
  Q_OBJECT
 private slots:
  // Checks each pane's edge against its neighbour's, from the toolbar down to the last status bar,
  // so a gap or an overlap shows at the pair where it occurs.
  void panesStackUnderTheToolbar() {
    Rig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.client));
    const int tb = r.toolbar->height();
    QVERIFY(tb > 0);
    QCOMPARE(r.label->y(), tb);
    QCOMPARE(r.close->x(), r.label->width());
    QCOMPARE(r.history->geometry(), QRect(0, tb + r.label->height(), 640, 120));
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so the next pane
    // starts one further down.
    QCOMPARE(r.terminal->y(), r.history->geometry().bottom() + 1);
    QCOMPARE(r.terminal->geometry().bottom() + 1, r.status->y());
    QCOMPARE(r.status->y() + r.status->height(), r.vexaStatus->y());
    QCOMPARE(r.vexaStatus->geometry().bottom(), 479);
    // Three lines fewer than fit: a pane 300 pixels high would give 300 / 10 - 3 = 27.
    QCOMPARE(r.lineCount, r.terminal->height() / 10 - 3);
  }

  void historyBelowItsMinimumGrowsWithoutALoop() {
    Rig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.client));
    const int terminalBottom = r.terminal->geometry().bottom();
    // Showing the window may already have run passes, so only the difference from here counts.
    const int before = r.layouter->Passes();
    // As a drag or Reset History Size (800 twips = 53 pixels) would.
    r.history->resize(r.history->width(), 53);
    // A visible widget gets its resize event inside resize(), so the layout has already raised 53
    // to the minimum of 67.
    QCOMPARE(r.history->height(), 67);
    // One pass for the drag; the pane's notification of the layout's own
    // resize is skipped instead of starting another pass.
    QCOMPARE(r.layouter->Passes() - before, 1);
    QVERIFY(r.layouter->SkippedPasses() >= 1);
    QCOMPARE(r.terminal->y(), r.history->geometry().bottom() + 1);
    QCOMPARE(r.terminal->geometry().bottom(), terminalBottom);  // the terminal pane took the difference
  }

  void hiddenHistoryPutsTheTerminalUnderTheToolbar() {
    Rig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.client));
    r.history->hide();
    r.layouter->Layout();
    // The label row gives up its space together with the history pane; otherwise the terminal
    // would start lower.
    QCOMPARE(r.terminal->y(), r.toolbar->height());
  }

  void windowResizesFollow() {
    Rig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.client));
    r.client.resize(500, 300);
    QCOMPARE(r.terminal->width(), 500);
    QCOMPARE(r.vexaStatus->geometry().bottom(), 299);
    r.client.resize(500, 60);  // too small for the terminal pane
    QCOMPARE(r.terminal->height(), 0);
    // The formula would give 0 / 10 - 3 = -3 here; the reported count stops at 1.
    QCOMPARE(r.lineCount, 1);
  }

  // ---- View menu -------------------------------------------------------------
  void printModeMarksAndCycle() {
    ViewRig r;
    clsTerminalViewMenu& m = r.m;
    QSignalSpy term(&m, &clsTerminalViewMenu::TerminalPrintModeChosen);
    QSignalSpy hist(&m, &clsTerminalViewMenu::HistoryPrintModeChosen);
    QList<int> cycle;
    int mode = 0;
    for (int i = 0; i < 4; ++i) {
      // The test stands in for the options: it feeds each chosen mode back, so the next trigger
      // starts from it. Four rounds from 0 give 1, 2, 0, 1 and so pass the wrap.
      m.ApplyOptions(true, mode, 0, 8);
      r.item("mnuViewTermCharPrintModeCycle")->trigger();
      mode = term.takeLast().at(0).toInt();
      cycle << mode;
    }
    QCOMPARE(cycle, (QList<int>{1, 2, 0, 1}));
    m.ApplyOptions(true, 0, 2, 8);
    r.item("mnuViewHistCharPrintModeCycle")->trigger();
    QCOMPARE(hist.takeLast().at(0).toInt(), 0);
    // Choosing an item asks for the mode; the marks stay the options' own.
    r.item("mnuViewHistCharPrintModeMode", 1)->trigger();
    QCOMPARE(hist.takeLast().at(0).toInt(), 1);
    // A checkable QAction flips its own mark when triggered, so these checks hold only if the
    // marks stay at the last ApplyOptions, history mode 2.
    QVERIFY(r.item("mnuViewHistCharPrintModeMode", 2)->isChecked());
    QVERIFY(!r.item("mnuViewHistCharPrintModeMode", 1)->isChecked());
  }

  void printModesDisabledGreyTheItems() {
    ViewRig r;
    clsTerminalViewMenu& m = r.m;
    // With print modes off, mode 0 stays available while the other modes and both cycle commands
    // are greyed.
    m.ApplyOptions(false, 0, 0, 12);
    QVERIFY(r.item("mnuViewTermCharPrintModeMode", 0)->isEnabled());
    QVERIFY(!r.item("mnuViewTermCharPrintModeMode", 1)->isEnabled());
    QVERIFY(!r.item("mnuViewHistCharPrintModeMode", 2)->isEnabled());
    QVERIFY(!r.item("mnuViewTermCharPrintModeCycle")->isEnabled());
    QVERIFY(!r.item("mnuViewHistCharPrintModeCycle")->isEnabled());
    int checked = 0;
    // The font size actions share one object name, so this returns the whole group.
    for (QAction* a : r.window.findChildren<QAction*>(QStringLiteral("mnuViewFontSizeSize"))) {
      if (a->isChecked()) {
        ++checked;
        QCOMPARE(a->data().toInt(), 12);
      }
    }
    // Without this count the loop would also pass with no size marked at all.
    QCOMPARE(checked, 1);
    QSignalSpy size(&m, &clsTerminalViewMenu::FontSizeChosen);
    r.item("mnuViewFontSizeSize", int(modTerminalView::FontSizes().size()) - 1)->trigger();
    QCOMPARE(size.takeLast().at(0).toInt(), 24);
  }

  void showAndHideHistoryItems() {
    ViewRig r;
    clsTerminalViewMenu& m = r.m;
    m.SetHistoryShown(true);
    QVERIFY(!r.item("mnuViewShowHistory")->isEnabled());
    QVERIFY(r.item("mnuViewHideHistory")->isEnabled());
    // The buttons with them.
    QVERIFY(!r.commands.isButtonEnabled(QStringLiteral("showhistory")));
    QVERIFY(r.commands.isButtonEnabled(QStringLiteral("hidehistory")));
    QCOMPARE(r.item("mnuViewShowHistory")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QCOMPARE(r.item("mnuViewClearTerminalAndHistory")->shortcut(), QKeySequence(Qt::Key_F4));
  }

  void popupMenus() {
    QWidget frm;
    clsTerminalPopupMenus p(&frm);
    QStringList history, terminal;
    // Separators have no text of their own, so they are written as "-" to make their places part
    // of the comparison.
    for (QAction* a : p.mnuPopupHistory->actions()) history << (a->isSeparator() ? QStringLiteral("-") : a->text());
    for (QAction* a : p.mnuPopupTerminal->actions()) terminal << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(history, (QStringList{"&Copy", "Select &All", "-", "C&lear History", "Clear &Terminal and History", "-",
                                   "Port &Settings...", "&Options..."}));
    QCOMPARE(terminal, (QStringList{"&Paste", "-", "&Clear Terminal", "Clear &Terminal and History", "-",
                                    "Port &Settings...", "&Options..."}));
    QSignalSpy both(&p, &clsTerminalPopupMenus::ClearTerminalAndHistory);
    // Positions count the separators: the shared clear command is at 3 in the terminal menu and at
    // 4 in the history menu, and both raise the same signal.
    p.mnuPopupTerminal->actions().at(3)->trigger();
    p.mnuPopupHistory->actions().at(4)->trigger();
    QCOMPARE(both.size(), 2);
  }
};

// Supplies the QApplication that widgets need. The moc include below is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_clsTerminalLayouter)
#include "tst_clsTerminalLayouter.moc"
