// The terminal window with the real macro-button list: the bar is built
// from the stored list at start-up and the list is written back at exit.
#include "common/modMain.h"
#include "terminaltools/clsMacroButtons.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "tests/terminaltools/MacroListSupport.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
QString Caption(frmTerminal& w, int i) {
  auto* b = w.findChild<QPushButton*>(QStringLiteral("cmdMacro%1").arg(i));
  return b ? b->text() : QStringLiteral("<none>");
}
}  // namespace

class tst_MacroButtonsInTerminal : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetTerminalStore();
    QFile::remove(ListFile());
  }

  void theBarComesFromTheStoredListAndTheListIsWrittenAtExit() {
    {
      clsMacroButtons stored(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
      stored.AddTextButton(QStringLiteral("Reset"), QStringLiteral("RST(CR)"));
      stored.AddRecipeButton(QStringLiteral("Ramp Up"), QStringLiteral("Recipe1.xml"));
      stored.AddTextButton(QStringLiteral("Status"), QStringLiteral("?"));
    }
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QTRY_COMPARE(f.w->MacroButtonCount(), 3);
    QCOMPARE(Caption(*f.w, 0), QStringLiteral("Reset"));
    QCOMPARE(Caption(*f.w, 1), QStringLiteral("Ramp Up"));
    QCOMPARE(Caption(*f.w, 2), QStringLiteral("Status"));
    QVERIFY(!f.w->ErrorLogObj()->GetErrorLog().contains(QStringLiteral("clsMacroButtons")));

    // The list file goes away behind the program's back; the exit writes it again.
    QVERIFY(QFile::remove(ListFile()));
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    f.w->mnuFileExit_Click();
    QVERIFY(unloaded.wait(5000));
    clsMacroButtons back(modMain::GetDataFolder(), ShippedSystemFile(clsMacroButtons::TemplateName));
    QCOMPARE(back.Size(), 3);
    QCOMPARE(back.ButtonCaption(1), QStringLiteral("Ramp Up"));
    QCOMPARE(back.ButtonType(1), QStringLiteral("recipe"));
    QCOMPARE(back.ButtonTextData(0), QStringLiteral("RST\r"));
  }

  void theListsFirstLinesReachTheSharedLog() {
    TerminalFixture f;
    f.macroButtons = RealList();
    f.Load();
    QVERIFY(f.w->MacroButtons());
    QCOMPARE(f.w->MacroButtons()->Size(), 0);
    QVERIFY(f.w->ErrorLogObj()->GetErrorLog().contains(QStringLiteral("clsMacroButtons: OpenXml - Load Error")));
    QTest::qWait(20);  // the start-up step found nothing to show
    QCOMPARE(f.w->MacroButtonCount(), 0);
  }
};

QTEST_MAIN(tst_MacroButtonsInTerminal)
#include "tst_MacroButtonsInTerminal.moc"
