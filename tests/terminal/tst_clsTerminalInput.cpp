// Keys and clicks in the terminal pane: one byte per keystroke, nothing
// local, Enter opening a closed port, Ctrl commands and the macro keys.
#include "InputTestSupport.h"
#include "common/clsErrorLog.h"
#include "terminal/clsTerminalInput.h"
#include "terminal/modTerminalKeys.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using modTerminalKeys::enmKeyAction;

// Lets the enum be a test-data column, for addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(enmKeyAction)

namespace {
// A window with the terminal pane and a second edit field, wired to a recording channel, recording
// commands and a fake macro bar. The input object is declared after all of these, so it is
// destroyed before the things it points to.
struct Rig {
  QWidget window;
  // Both edits are children of the window, which deletes them.
  QPlainTextEdit* pane = nullptr;
  QPlainTextEdit* other = nullptr;
  clsSendRecordingChannel channel;
  clsRecordingCommands commands;
  clsFakeMacroBar macros;
  clsTerminalInput input;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();

  Rig() {
    auto* lay = new QVBoxLayout(&window);
    pane = new QPlainTextEdit(&window);
    other = new QPlainTextEdit(&window);
    lay->addWidget(pane);
    lay->addWidget(other);
    pane->setPlainText(QStringLiteral("line one\nline two\nline three"));
    // The caret place the pane is expected to keep. Position 5 lies inside "line one", so a jump
    // to either the start or the end of the text would be noticed.
    commands.caret = 5;
    input.setErrorLogObj(log);
    input.setIOChannelObj(&channel);
    input.setCommands(&commands);
    input.setMacroButtons(&macros);
    input.AttachTerminalPane(pane);
    input.AttachWindow(&window);
  }
  // Needed by tests that depend on real focus or on mouse positions. Tests that just send keys
  // straight to the pane do without it. It returns false when the window does not become active in
  // time or the pane does not get the focus.
  bool Show() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    pane->setFocus();
    return pane->hasFocus();
  }
};
}  // namespace

// The first tests call the key functions directly with table rows. The rest send real events to
// widgets, each with a Rig of its own, so nothing recorded in one test is seen by the next.
class tst_clsTerminalInput : public QObject {
  Q_OBJECT
 private slots:
  // ---- the key table -----------------------------------------------------
  void translate_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<enmKeyAction>("action");
    QTest::addColumn<QByteArray>("bytes");
    // Kept as plain ints because the modifier column is an int; translate() turns them back into
    // Qt flags.
    const int C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    const auto send = enmKeyAction::SendBytes;
    const auto none = enmKeyAction::None;
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << send << QByteArray("a");
    QTest::newRow("Shift+a") << int(Qt::Key_A) << S << "A" << send << QByteArray("A");
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << send << QByteArray("5");
    // U+00E9 lies within Latin-1, so its code is its byte.
    QTest::newRow("latin-1 e acute") << int(Qt::Key_Eacute) << 0 << QString(QChar(0xE9)) << send
                                     << QByteArray("\xE9");
    // A key event may carry the letter or the control character as its text, and both rows must
    // give the same byte. C is 0x43, and 0x43 - 0x40 = 0x03.
    QTest::newRow("Ctrl+C letter text") << int(Qt::Key_C) << C << "c" << send << QByteArray("\x03");
    QTest::newRow("Ctrl+C control text") << int(Qt::Key_C) << C << "\x03" << send << QByteArray("\x03");
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << (C | S) << "C" << send << QByteArray("\x03");
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << C << "z" << send << QByteArray("\x1a");
    // The text is empty here, so the byte has to come from the key code: 0x5B - 0x40 = 0x1B, the
    // same byte as Escape.
    QTest::newRow("Ctrl+[") << int(Qt::Key_BracketLeft) << C << "" << send << QByteArray("\x1b");
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << C << "x" << send << QByteArray("\x18");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << send << QByteArray("\r");
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << send
                                  << QByteArray("\r");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << send << QByteArray("\b");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << send << QByteArray("\t");
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. It sends a plain tab.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << S << "" << send << QByteArray("\t");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << send << QByteArray("\x1b");
    // From here on Ctrl with V, E, R or M runs a command instead of sending the control byte, and
    // Ctrl+A does neither.
    QTest::newRow("Ctrl+V pastes") << int(Qt::Key_V) << C << "v" << enmKeyAction::Paste << QByteArray();
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << C << "e" << enmKeyAction::OpenRecipe << QByteArray();
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << C << "r" << enmKeyAction::ShowRecipeBuilder << QByteArray();
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << C << "m" << enmKeyAction::ResetTimerTick << QByteArray();
    QTest::newRow("Ctrl+A nothing") << int(Qt::Key_A) << C << "a" << none << QByteArray();
    // Shift takes the key out of the paste command, so V gives its control byte: 0x56 - 0x40 =
    // 0x16.
    QTest::newRow("Ctrl+Shift+V is a byte") << int(Qt::Key_V) << (C | S) << "V" << send << QByteArray("\x16");
    for (int k : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Home),
                  int(Qt::Key_End), int(Qt::Key_PageUp), int(Qt::Key_PageDown)}) {
      // The key code in hex makes each row name unique.
      QTest::newRow(qPrintable(QStringLiteral("navigation %1").arg(k, 0, 16))) << k << 0 << "" << none << QByteArray();
      QTest::newRow(qPrintable(QStringLiteral("Shift navigation %1").arg(k, 0, 16)))
          << k << S << "" << none << QByteArray();
    }
    // Delete does carry a text, 0x7F, and still sends nothing, so the text alone cannot decide
    // what is sent.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "\x7f" << none << QByteArray();
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "" << none << QByteArray();
    // Ctrl with a digit is left to the macro bar, so the digit must not go out as a byte as well.
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << C << "1" << none << QByteArray();
    QTest::newRow("Alt+a") << int(Qt::Key_A) << A << "a" << none << QByteArray();
    // AltGr arrives as Ctrl and Alt together. The text counts then, not the Ctrl rule, while Alt
    // alone sends nothing.
    QTest::newRow("AltGr at sign") << int(Qt::Key_At) << (C | A) << "@" << send << QByteArray("@");
    // U+20AC is above 0xFF and so has no single byte to send.
    QTest::newRow("euro has no byte") << int(Qt::Key_E) << (C | A) << QString(QChar(0x20AC)) << none
                                      << QByteArray();
  }
  void translate() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(enmKeyAction, action);
    QFETCH(QByteArray, bytes);
    const auto r = modTerminalKeys::TranslateTerminalKey(key, Qt::KeyboardModifiers(mods), text);
    QCOMPARE(r.Action, action);
    QCOMPARE(r.Bytes, bytes);
  }

  void macroNumber_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("number");
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl+9") << int(Qt::Key_9) << int(Qt::ControlModifier) << 9;
    // 0 is the answer for "no macro button", so Ctrl+0 cannot name one. The numbers run from 1 to
    // 9.
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
    QTest::newRow("Ctrl+Alt+1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::AltModifier) << 0;
    // The modifiers must be Ctrl and nothing else. The keypad flag is enough to rule the key out,
    // just like Shift or Alt.
    QTest::newRow("keypad Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::KeypadModifier) << 0;
    QTest::newRow("1 alone") << int(Qt::Key_1) << 0 << 0;
  }
  void macroNumber() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, number);
    QCOMPARE(modTerminalKeys::MacroButtonNumber(key, Qt::KeyboardModifiers(mods)), number);
  }

  // ---- the pane ------------------------------------------------------------
  void typedKeysSendTheirBytesAndChangeNothing() {
    Rig r;
    QVERIFY(r.Show());
    const QString before = r.pane->toPlainText();
    QTest::keyClicks(r.pane, QStringLiteral("ab"));
    QTest::keyClick(r.pane, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(r.pane, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(r.pane, Qt::Key_Return);
    QTest::keyClick(r.pane, Qt::Key_Backspace);
    QTest::keyClick(r.pane, Qt::Key_Tab);
    QTest::keyClick(r.pane, Qt::Key_Backtab, Qt::ShiftModifier);
    // In order: a, b, Ctrl+C as 0x03, Ctrl+X as 0x18, Enter, Backspace, then Tab and Shift+Tab as
    // one tab each.
    QCOMPARE(r.channel.sent, QByteArray("ab\x03\x18\r\b\t\t"));
    // Nothing is echoed locally: typed letters do not appear, Backspace deletes nothing and Ctrl+X
    // cuts nothing.
    QCOMPARE(r.pane->toPlainText(), before);
    QVERIFY(r.pane->hasFocus());  // Tab never leaves the pane
    QCOMPARE(r.pane->textCursor().position(), 5);
  }

  void navigationKeysSendNothingAndKeepTheCaret() {
    Rig r;
    QVERIFY(r.Show());
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete}) {
      QTest::keyClick(r.pane, k);
      // Shift with these keys would normally extend a selection, and Ctrl+A below would select the
      // whole text. The last check makes sure neither happens.
      QTest::keyClick(r.pane, k, Qt::ShiftModifier);
    }
    QTest::keyClick(r.pane, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(r.channel.sent, QByteArray());
    QCOMPARE(r.pane->textCursor().position(), 5);
    QVERIFY(!r.pane->textCursor().hasSelection());
  }

  void closedPortDropsAllButEnterWhichOpensIt() {
    Rig r;
    r.channel.open = false;
    // Gives the recording commands the channel to open when they are asked to. Enter must first
    // have the port opened and then send its own \r through it.
    r.commands.openOnEnter = &r.channel;
    QTest::keyClicks(r.pane, QStringLiteral("a"));
    QTest::keyClick(r.pane, Qt::Key_Backspace);
    QCOMPARE(r.channel.sent, QByteArray());
    // Other keys on a closed port are dropped without even asking for it to be opened.
    QVERIFY(r.commands.calls.isEmpty());
    QTest::keyClick(r.pane, Qt::Key_Return);
    QCOMPARE(r.commands.calls, QStringList{QStringLiteral("open")});
    QCOMPARE(r.channel.sent, QByteArray("\r"));
  }

  void enterOnAPortThatWillNotOpenSendsNothing() {
    Rig r;
    // openOnEnter is left unset, so the request is recorded but the port stays closed. The \r must
    // then be dropped.
    r.channel.open = false;
    QTest::keyClick(r.pane, Qt::Key_Return);
    QCOMPARE(r.commands.calls, QStringList{QStringLiteral("open")});
    QCOMPARE(r.channel.sent, QByteArray());
  }

  void ctrlKeysRunTheirCommands() {
    Rig r;
    QTest::keyClick(r.pane, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(r.pane, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(r.pane, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(r.pane, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(r.commands.calls, (QStringList{QStringLiteral("paste"), QStringLiteral("openrecipe"),
                                            QStringLiteral("recipebuilder"), QStringLiteral("resettick")}));
    // A key that runs a command must not send its control byte too, such as 0x16 for Ctrl+V.
    QCOMPARE(r.channel.sent, QByteArray());
  }

  void characterWithoutAByteIsDroppedAndLoggedOnce() {
    Rig r;
    QTest::keyClick(r.pane, Qt::Key_E, Qt::KeyboardModifiers(), 0);
    // Built by hand because keyClick works out the text from the key and could not deliver a euro
    // sign. It is sent twice to show that the second one adds no log line.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(r.pane, &euro);
    QApplication::sendEvent(r.pane, &euro);
    QInputMethodEvent ime;
    // Text from an input method may hold several characters. Each is judged by itself: x is sent,
    // U+03A9 is dropped.
    ime.setCommitString(QStringLiteral("x") + QChar(0x3A9));
    QApplication::sendEvent(r.pane, &ime);
    // The e comes from the key click and the x from the input method. Both euro events add
    // nothing.
    QCOMPARE(r.channel.sent, QByteArray("ex"));
    QVERIFY(r.input.DroppedCharacterLogged());
    const QString log = r.log->GetErrorLog();
    QCOMPARE(log.count(QStringLiteral("no single-byte code")), 1);
    QVERIFY(log.contains(QStringLiteral("U+20AC")));
  }

  void clicksAndDragsLeaveTheCaret() {
    Rig r;
    QVERIFY(r.Show());
    // Mouse events of a text edit go to its viewport, so the clicks are sent there and not to the
    // pane.
    QWidget* vp = r.pane->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(60, 25));
    // Press, move and release make up a drag across the lines, which would normally select text.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(vp, QPoint(80, 30));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(80, 30));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(r.pane->textCursor().position(), 5);
    QVERIFY(!r.pane->textCursor().hasSelection());
    QVERIFY(!r.commands.calls.contains(QStringLiteral("popup")));
    QTest::mouseClick(vp, Qt::RightButton, {}, QPoint(20, 5));
    QCOMPARE(r.commands.calls.count(QStringLiteral("popup")), 1);
  }

  void clickInOtherControlMovesTheFocusAway() {
    Rig r;
    QVERIFY(r.Show());
    // Showing the window and setting the focus may already have recorded calls. They are cleared
    // so that the first entry belongs to the focus change below.
    r.commands.calls.clear();
    r.other->setFocus(Qt::MouseFocusReason);
    QVERIFY(r.other->hasFocus());
    // value(0) gives an empty string when nothing was recorded, so the test fails with a message
    // instead of reading past the end of the list.
    QCOMPARE(r.commands.calls.value(0), QStringLiteral("focusout"));
  }

  void macroKeys_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QList<int>>("pressed");
    const int C = Qt::ControlModifier;
    QTest::newRow("Ctrl+3 with two buttons") << 2 << true << int(Qt::Key_3) << C << QList<int>{};
    // The key counts from 1 and the buttons from 0, so Ctrl+3 presses button 2. With two buttons,
    // as in the row above, that index does not exist and nothing is pressed.
    QTest::newRow("Ctrl+3 with three") << 3 << true << int(Qt::Key_3) << C << QList<int>{2};
    QTest::newRow("Ctrl+1 on an empty bar") << 0 << true << int(Qt::Key_1) << C << QList<int>{};
    QTest::newRow("Ctrl+1 disabled") << 4 << false << int(Qt::Key_1) << C << QList<int>{};
    QTest::newRow("Ctrl+Shift+1") << 4 << true << int(Qt::Key_1) << (C | int(Qt::ShiftModifier)) << QList<int>{};
    QTest::newRow("keypad Ctrl+1") << 4 << true << int(Qt::Key_1) << (C | int(Qt::KeypadModifier))
                                   << QList<int>{};
    QTest::newRow("Ctrl+9 with nine") << 9 << true << int(Qt::Key_9) << C << QList<int>{8};
  }
  void macroKeys() {
    QFETCH(int, count);
    QFETCH(bool, enabled);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QList<int>, pressed);
    Rig r;
    QVERIFY(r.Show());
    r.macros.count = count;
    r.macros.enabled = enabled;
    // Seen once by the window whichever of its controls has the focus.
    r.other->setFocus();
    QTest::keyClick(r.other, Qt::Key(key), Qt::KeyboardModifiers(mods));
    // The whole list is compared, so a key handled twice would show as two entries.
    QCOMPARE(r.macros.pressed, pressed);
    r.macros.pressed.clear();
    r.pane->setFocus();
    QTest::keyClick(r.pane, Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(r.macros.pressed, pressed);
    // The digit must not reach the port either, even in the rows where no button is pressed.
    QCOMPARE(r.channel.sent, QByteArray());
  }

  void channelReplacedOrGoneIsFollowed() {
    Rig r;
    {
      clsSendRecordingChannel second;
      // Replaces the rig's channel with one that lives only until the end of this block, while the
      // input object lives on.
      r.input.setIOChannelObj(&second);
      QTest::keyClicks(r.pane, QStringLiteral("z"));
      QCOMPARE(second.sent, QByteArray("z"));
    }
    // The lent channel is gone: typing sends nothing and does not crash.
    QTest::keyClicks(r.pane, QStringLiteral("y"));
    // The y must not fall back to the channel that was set before the lent one.
    QCOMPARE(r.channel.sent, QByteArray());
  }
};

QTEST_MAIN(tst_clsTerminalInput)
#include "tst_clsTerminalInput.moc"
