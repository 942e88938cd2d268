// The terminal window's state texts, cycles and layout arithmetic, and the
// toolbar's buttons.
#include "commands/clsCommandSurface.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/modTerminalLayout.h"
#include "terminal/modTerminalView.h"

#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QToolBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

// The caption, cycle, caret and layout tests call functions with plain values and compare the
// results. The toolbar and status bar tests build real widgets, because enabling, signals and line
// wrapping show only there. Layout sizes are pixels, while some of the distances behind them come
// from twips, which explains the odd rounding cases.
class tst_modTerminalView : public QObject {
  Q_OBJECT
 private slots:
  void caption_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    // While the port is closed the status text is left out, even though one is passed.
    QTest::newRow("closed") << false << "Closed"
                            << "Tessaline - Build Steady... Run Steady - Norvane Devices, Inc.";
    QTest::newRow("serial open") << true << "Port 3 at 115200"
                                 << "Port 3 at 115200 - Tessaline - Build Steady... Run Steady - Norvane Devices, Inc.";
    QTest::newRow("TCP open") << true << "Port 11235 at 127.0.0.1"
                              << "Port 11235 at 127.0.0.1 - Tessaline - Build Steady... Run Steady - Norvane "
                                 "Devices, Inc.";
  }
  void caption() {
    QFETCH(bool, open);
    QFETCH(QString, status);
    QFETCH(QString, caption);
    QCOMPARE(modTerminalView::TerminalCaption(open, status), caption);
  }

  void historyLabel_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QString>("caption");
    QTest::newRow("normal") << 0 << false << " History - Character Print Mode: Normal";
    QTest::newRow("hex") << 1 << false << " History - Character Print Mode: Hexadecimal ASCII";
    QTest::newRow("decimal") << 2 << false << " History - Character Print Mode: Decimal ASCII";
    QTest::newRow("hex focused") << 1 << true
                                 << " History - Character Print Mode: Hexadecimal ASCII - Not Updating (History Has "
                                    "Focus)";
    // A mode outside 0 to 2 drops the whole print mode part, but the focus note is still added, as
    // the next row shows with -1.
    QTest::newRow("unknown mode") << 7 << false << " History";
    QTest::newRow("unknown mode focused") << -1 << true << " History - Not Updating (History Has Focus)";
  }
  void historyLabel() {
    QFETCH(int, mode);
    QFETCH(bool, focus);
    QFETCH(QString, caption);
    QCOMPARE(modTerminalView::HistoryLabelCaption(mode, focus), caption);
  }

  void receivePanel() {
    QCOMPARE(modTerminalView::ReceiveBufferPanelText(0), QStringLiteral("Receive Buffer Size: 0"));
    QCOMPARE(modTerminalView::ReceiveBufferPanelText(12345), QStringLiteral("Receive Buffer Size: 12345"));
  }

  void printModeCycle() {
    // The marks follow the mode, so the cycle goes 0, 1, 2, 0.
    int mode = 0;
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
      // The first argument says whether the last mode is the marked one, and that is what sends
      // the cycle back to 0. The fourth call shows that it starts over at 1.
      mode = modTerminalView::NextPrintMode(mode == 2, mode);
      seen << mode;
    }
    QCOMPARE(seen, (QList<int>{1, 2, 0, 1}));
  }

  void portTypeCycles() {
    QCOMPARE(modTerminalView::NextTerminalPortType(true), 1);
    QCOMPARE(modTerminalView::NextTerminalPortType(false), 0);
    // The two flags tell which type is marked now: the first leads on to 1, the second to 2, and
    // neither to 0.
    QCOMPARE(modTerminalView::NextVexaPortType(true, false), 1);
    QCOMPARE(modTerminalView::NextVexaPortType(false, true), 2);
    QCOMPARE(modTerminalView::NextVexaPortType(false, false), 0);
  }

  void menuCaptions() {
    QStringList sizes;
    for (int s : modTerminalView::FontSizes()) sizes << modTerminalView::FontSizeCaption(s);
    // The ampersand marks the menu's access key, and each key is used once. 24 has none, since 12
    // already takes the 2 and 14 the 4.
    QCOMPARE(sizes, (QStringList{"&6", "&7", "&8", "&9", "&10", "1&2", "1&4", "2&0", "24"}));
  }

  void panePosition_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("position");
    QTest::newRow("no breaks") << "abc" << 2 << 2;
    // A CR LF pair is one position in the box. Five characters precede the caret, one of them the
    // extra half of the pair, which gives 4.
    QTest::newRow("after CR LF") << "ab\r\ncd" << 5 << 4;
    // The box has no position inside a pair, so the caret goes before the line break.
    QTest::newRow("between CR and LF") << "ab\r\ncd" << 3 << 2;
    QTest::newRow("two lines") << "a\r\nb\r\nc" << 7 << 5;
    QTest::newRow("lone CR") << "a\rb" << 3 << 3;
    // The caret is first held to the text's length, 3, and then loses one for the pair.
    QTest::newRow("beyond the end") << "a\r\n" << 99 << 2;
    QTest::newRow("negative") << "abc" << -4 << 0;
  }
  void panePosition() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, position);
    QCOMPARE(modTerminalView::PanePosition(text, caret), position);
    // The premise: a text box keeps as many positions as the whole text maps to.
    QTextDocument doc;
    doc.setPlainText(text);
    // characterCount includes the paragraph end that a QTextDocument always has, even when empty,
    // hence the - 1.
    QCOMPARE(doc.characterCount() - 1, modTerminalView::PanePosition(text, qint32(text.size())));
  }

  // ---- layout --------------------------------------------------------------
  void historyMinimum_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("laidOut");
    QTest::newRow("dragged small") << 20 << 67;
    // 800 twips at 15 to the pixel are 53.3, cut to 53. A height under 54 is not raised to 54 but
    // replaced by 67.
    QTest::newRow("800 twips rounds below") << 53 << 67;  // the Reset History Size case
    QTest::newRow("just enough") << 54 << 54;
    QTest::newRow("tall") << 300 << 300;
    QTest::newRow("zero") << 0 << 67;
  }
  void historyMinimum() {
    QFETCH(int, current);
    QFETCH(int, laidOut);
    QCOMPARE(modTerminalLayout::HistoryHeightFor(current), laidOut);
  }

  void layoutWithHistory() {
    modTerminalLayout::Input in;
    in.ScaleWidth = 600;
    in.ScaleHeight = 500;
    in.ToolbarHeight = 30;
    in.HistoryVisible = true;
    in.HistoryHeight = 100;
    in.LabelHeight = 22;
    in.CloseButtonWidth = 22;
    in.StatusBarHeight = 20;
    in.VexaStatusBarHeight = 20;
    in.LineHeight = 10;
    const auto r = modTerminalLayout::Compute(in);
    QCOMPARE(r.Label, QRect(0, 30, 578, 22));
    QCOMPARE(r.CloseButton, QRect(578, 30, 22, 22));
    QCOMPARE(r.History, QRect(0, 52, 600, 100));
    // The pane starts below toolbar, label and history, 30 + 22 + 100 = 152, and ends above the
    // two 20 pixel status rows, which leaves 308.
    QCOMPARE(r.Terminal, QRect(0, 152, 600, 500 - 40 - 152));
    // 10 twips past the right edge: one pixel.
    QCOMPARE(r.TerminalStatus, QRect(0, 460, 601, 20));
    QCOMPARE(r.VexaStatus, QRect(0, 480, 600, 20));
    // Whole lines only, less three: 308 / 10 gives 30, so the count is 27.
    QCOMPARE(r.LineCount, 308 / 10 - 3);
    QCOMPARE(r.MacroButtonTop, 500 - 80);
    QCOMPARE(r.MacroLabelTop, 500 - 96);
    QCOMPARE(r.MacroScrollTop, 500 - 56);
  }

  // A terminal row on two lines: the rows stack by their heights and the
  // macro bar moves up by the extra line, with and without macro buttons.
  void layoutWithATwoLineRow() {
    modTerminalLayout::Input in;
    in.ScaleWidth = 600;
    in.ScaleHeight = 500;
    in.ToolbarHeight = 30;
    in.HistoryVisible = false;
    // The row's height already contains the extra line, 20 + 14. StatusExtraHeight passes those 14
    // again because the macro bar's tops are fixed distances from the bottom and move only by it.
    in.StatusBarHeight = 34;
    in.VexaStatusBarHeight = 20;
    in.StatusExtraHeight = 14;
    in.LineHeight = 10;
    auto r = modTerminalLayout::Compute(in);
    QCOMPARE(r.VexaStatus, QRect(0, 480, 600, 20));
    QCOMPARE(r.TerminalStatus, QRect(0, 446, 601, 34));
    QCOMPARE(r.Terminal, QRect(0, 30, 600, 446 - 30));
    QCOMPARE(r.MacroButtonTop, 500 - 80 - 14);
    QCOMPARE(r.MacroLabelTop, 500 - 96 - 14);
    QCOMPARE(r.MacroScrollTop, 500 - 56 - 14);
    in.MacroButtonsShown = true;
    r = modTerminalLayout::Compute(in);
    // With the macro buttons shown, a fixed 103 pixels replaces the status rows' own heights, so
    // only the extra 14 is taken off besides: 500 - 30 - 103 - 14 = 353.
    QCOMPARE(r.Terminal, QRect(0, 30, 600, 500 - 30 - 103 - 14));
  }

  void layoutHiddenHistoryAndMacroBar() {
    modTerminalLayout::Input in;
    in.ScaleWidth = 600;
    in.ScaleHeight = 500;
    in.ToolbarHeight = 30;
    in.HistoryVisible = false;
    // A height is set although the pane is hidden, to show that it takes no room: the terminal
    // still starts right under the toolbar at 30.
    in.HistoryHeight = 100;
    in.StatusBarHeight = 20;
    in.MacroButtonsShown = true;
    in.LineHeight = 10;
    const auto r = modTerminalLayout::Compute(in);
    QVERIFY(r.History.isNull());
    QCOMPARE(r.Terminal, QRect(0, 30, 600, 500 - 30 - 103));
  }

  void tinyWindowGivesNoNegativeSizes() {
    modTerminalLayout::Input in;
    in.ScaleWidth = 50;
    in.ScaleHeight = 60;
    in.ToolbarHeight = 30;
    in.HistoryHeight = 10;
    in.LabelHeight = 22;
    // The close button is wider than the window, so the label's width would be 50 - 80 = -30 and
    // has to stop at 0.
    in.CloseButtonWidth = 80;
    in.StatusBarHeight = 20;
    in.LineHeight = 10;
    const auto r = modTerminalLayout::Compute(in);
    QCOMPARE(r.Terminal.height(), 0);
    QCOMPARE(r.Label.width(), 0);
    // No height gives 0 / 10 - 3 = -3 lines; the count never goes below 1 here.
    QCOMPARE(r.LineCount, 1);
  }

  // ---- toolbar and status bars --------------------------------------------
  void toolbarButtons() {
    frmTerminal w(modFakeNeighbours::MakeNeighbours());
    clsCommandSurface* bar = w.Commands();
    QStringList keys;
    int separators = 0;
    for (QAction* a : bar->ToolBar()->actions()) {
      // A toolbar lists its separators among its actions, so they are counted apart from the keys.
      if (a->isSeparator())
        ++separators;
      else
        keys << a->objectName();
    }
    QCOMPARE(keys.size(), 22);
    QCOMPARE(keys.first(), QStringLiteral("arvelleworkstation"));
    QCOMPARE(keys.last(), QStringLiteral("recipeopen"));
    QCOMPARE(bar->Button(QStringLiteral("terminalportclose"))->toolTip(),
             QStringLiteral("Close Terminal Port    Shift+F5"));
    QCOMPARE(bar->Button(QStringLiteral("terminalportclose"))->text(), QStringLiteral("Close Terminal Port"));
    QCOMPARE(separators, 8);
    // A click runs the command of the button's entry.
    QSignalSpy clicks(bar, &clsCommandSurface::Ran);
    bar->Button(QStringLiteral("options"))->trigger();
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("mnuToolsOptions"));
    bar->setButtonEnabled(QStringLiteral("options"), false);
    QVERIFY(!bar->isButtonEnabled(QStringLiteral("options")));
    bar->Button(QStringLiteral("options"))->trigger();
    // Triggering a disabled QAction does nothing, so the count stays at the one run from before.
    QCOMPARE(clicks.size(), 1);
    bar->setButtonEnabled(QStringLiteral("no such key"), false);  // ignored
  }

  // A bar short of width takes a second line (only when its owner allows
  // it), says so, and gives it up when widened again.
  void statusPanelsTakeASecondLineWhenShort_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the terminal's rows") << true;
    QTest::newRow("a bar placed in a fixed box") << false;
  }
  void statusPanelsTakeASecondLineWhenShort() {
    QFETCH(bool, allowed);
    QWidget host;
    host.resize(900, 100);
    // The host owns the bar and deletes it at the end of the test. The list gives one entry per
    // panel, and panels are numbered from 1.
    auto* bar = new clsPanelStatusBar({3, 3, 3, 2}, &host);
    bar->setSecondLineAllowed(allowed);
    bar->setPanelText(1, QStringLiteral("Terminal Port Opened on 15002 at 127.0.0.1"));
    bar->setPanelText(2, QStringLiteral("Logging Stopped"));
    bar->setPanelText(3, QStringLiteral("Running Recipe Step 12: Delay = 10.0 (sec)"));
    bar->setPanelText(4, QStringLiteral("Receive Buffer Size: 123456"));
    bar->setGeometry(0, 0, 900, bar->sizeHint().height());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(bar->TextLines(), 1);
    QCOMPARE(bar->ExtraHeight(), 0);
    const int one = bar->sizeHint().height();
    // The spy is made after the first layout, so it counts only the change that the narrowing
    // causes.
    QSignalSpy lines(bar, &clsPanelStatusBar::TextLinesChanged);
    bar->resize(560, one);
    QCOMPARE(bar->TextLines(), allowed ? 2 : 1);
    QCOMPARE(lines.count(), allowed ? 1 : 0);
    if (allowed) {
      QVERIFY(bar->ExtraHeight() >= bar->fontMetrics().lineSpacing());
      // The size hint has to grow with the text, since an owner takes the bar's height from it.
      QCOMPARE(bar->sizeHint().height(), one + bar->ExtraHeight());
      for (int i = 1; i <= 4; ++i) QVERIFY(bar->Panel(i)->wordWrap());
    }
    bar->resize(900, bar->sizeHint().height());
    QCOMPARE(bar->TextLines(), 1);
    QCOMPARE(bar->ExtraHeight(), 0);
  }

  void statusPanels() {
    clsPanelStatusBar bar({2, 1});
    QCOMPARE(bar.PanelCount(), 2);
    bar.setPanelText(2, QStringLiteral("two"));
    // Panel 3 is one past the end: the write must do nothing. Reading panel 0, before the first,
    // gives a null string.
    bar.setPanelText(3, QStringLiteral("ignored"));
    QCOMPARE(bar.PanelText(2), QStringLiteral("two"));
    QCOMPARE(bar.PanelText(0), QString());
  }
};

// QTEST_MAIN creates the QApplication that the widgets in these tests need; the guiless variant
// would not do.
QTEST_MAIN(tst_modTerminalView)
#include "tst_modTerminalView.moc"
