// The recipe builder on a real serial channel: a text, delay and byte
// recipe plays over a pseudo-terminal, and closing the window mid-run only
// hides it while the run goes on.
#include "common/modDialogs.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminaltools/frmRecipeBuilder.h"
#include "tests/support/PtyPair.h"
#include "tests/terminaltools/PtyReadSupport.h"
#include "tests/terminaltools/ToolsTestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
constexpr int PortNumber = 7;
}  // namespace

class tst_RecipeBuilderOverPty : public QObject {
  Q_OBJECT
 private slots:
  void recipePlaysOverASerialPort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(PortNumber, pty.slavePath());
    clsScriptedDialogService dialogs;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsMsCommPort port;
    port.setErrorLogObj(log);
    port.setPort(PortNumber);
    port.setPortOpen(true);
    QVERIFY2(port.PortOpen(), qPrintable(log->GetErrorLog()));

    frmRecipeBuilder w;
    w.Model().setTemplateFileName(ShippedSystemFile(clsRecipeModel::TemplateName));
    w.setErrorLogObj(log);
    w.setIOChannelObj(&port);
    QVERIFY(w.Model().AddTextStep("AB", true));
    QVERIFY(w.Model().AddDelayStep("0.300", true));
    QVERIFY(w.Model().AddByteStep("43", true));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QStringList statuses;
    connect(&w, &frmRecipeBuilder::RecipeStatusUpdated, [&](const QString& s) { statuses << s; });
    w.cmdRecipeRun->click();
    QVERIFY(w.Runner().Running());
    QCOMPARE(ReadWhileRunning(pty, 3, 5000), QByteArray("AB\r"));
    // The user closes the window: it hides, and the recipe goes on.
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(w.Runner().Running());
    QCOMPARE(ReadWhileRunning(pty, 1, 5000), QByteArray("C"));
    QTRY_VERIFY(!w.Runner().Running());
    QCOMPARE(statuses.last(), QStringLiteral("Recipe Stopped"));
    // The delay ran between the text and the byte; its length is the
    // runner's own test on the test clock, not a wall-time guess here.
    const auto stepIndex = [&](const QString& prefix) {
      for (int i = 0; i < statuses.size(); ++i)
        if (statuses[i].startsWith(prefix)) return i;
      return -1;
    };
    const int delayStep = stepIndex(QStringLiteral("Running Recipe Step 2"));
    const int byteStep = statuses.indexOf(QStringLiteral("Running Recipe Step 3: Byte = 0x43"));
    QVERIFY2(delayStep >= 0, qPrintable(statuses.join('|')));
    QVERIFY2(byteStep > delayStep, qPrintable(statuses.join('|')));
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(ReadWhileRunning(pty, 1, 50), QByteArray());
    port.setPortOpen(false);
    modSerialDevices::SetDeviceOverride(PortNumber, QString());
  }
};

QTEST_MAIN(tst_RecipeBuilderOverPty)
#include "tst_RecipeBuilderOverPty.moc"
