/*
 * Drives the password prompt as a user would, mostly through a modal showing, and then reads the
 * result from the hidden dialog. The outcome comes in separate parts: Password holds whatever was
 * typed, Canceled tells how the prompt was left, and SavePassword combines the tick with whether
 * the check box is offered. A caller therefore has to look at Canceled before using the text. The
 * layout is checked in twips, 15 to a pixel.
 */
#include "common/frmPassword.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

namespace {
// Shows p modally and runs act once it is up; returns after it hid.
template <typename F>
void RunModal(frmPassword& p, F act) {
  // Queued before exec because exec does not return until the dialog hides. The act passed in must
  // therefore end the dialog itself.
  QTimer::singleShot(0, &p, [&] {
    QVERIFY(p.isVisible());
    // Key input and the focus check in the acts depend on the window being active, which can come
    // later than being visible.
    QVERIFY(QTest::qWaitForWindowActive(&p));
    act();
  });
  p.exec();
  QVERIFY(!p.isVisible());
}
// Matches the whole caption exactly and gives null when no button has it; the callers use the
// result unchecked, so a changed caption has to be changed here too.
QPushButton* Button(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}
}  // namespace

class tst_frmPassword : public QObject {
  Q_OBJECT
 private slots:
  void freshPrompt() {
    frmPassword p;
    QCOMPARE(p.windowTitle(),
             QStringLiteral("Show Advanced Options - Enter Password - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(p.Password(), QString());
    QVERIFY(!p.Canceled());
    QVERIFY(!p.SavePassword());
    auto* box = p.findChild<QLineEdit*>();
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    // The box is passed along so that a style set on it alone answers, and the masking character
    // is an asterisk whatever the platform's default.
    QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int('*'));
  }

  void leaving_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("canceled");
    QTest::newRow("Enter") << "enter" << false;
    QTest::newRow("OK button") << "ok" << false;
    QTest::newRow("Esc") << "esc" << true;
    QTest::newRow("Cancel button") << "cancel" << true;
    QTest::newRow("close box") << "close" << true;
  }

  void leaving() {
    QFETCH(QString, how);
    QFETCH(bool, canceled);
    frmPassword p;
    RunModal(p, [&] {
      auto* box = p.findChild<QLineEdit*>();
      // Nothing in the test sets the focus: the prompt itself must open with the cursor in the
      // box.
      QCOMPARE(QApplication::focusWidget(), box);
      QTest::keyClicks(box, QStringLiteral("12345678"));
      if (how == QLatin1String("enter")) QTest::keyClick(box, Qt::Key_Return);
      if (how == QLatin1String("ok")) QTest::mouseClick(Button(&p, QStringLiteral("OK")), Qt::LeftButton);
      if (how == QLatin1String("esc")) QTest::keyClick(box, Qt::Key_Escape);
      if (how == QLatin1String("cancel")) QTest::mouseClick(Button(&p, QStringLiteral("Cancel")), Qt::LeftButton);
      if (how == QLatin1String("close")) p.close();
    });
    QCOMPARE(p.Canceled(), canceled);
    // The typed text survives a cancel too, so Canceled is the only sign that it was not
    // confirmed.
    QCOMPARE(p.Password(), QStringLiteral("12345678"));
  }

  void emptyEntryConfirmed() {
    frmPassword p;
    RunModal(p, [&] { QTest::keyClick(p.findChild<QLineEdit*>(), Qt::Key_Return); });
    // An empty password that was confirmed is a valid answer, told from a cancel by this flag
    // alone.
    QVERIFY(!p.Canceled());
    QCOMPARE(p.Password(), QString());
  }

  void ctrlASelectsAndTypesNothing() {
    frmPassword p;
    RunModal(p, [&] {
      auto* box = p.findChild<QLineEdit*>();
      QTest::keyClicks(box, QStringLiteral("abc"));
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(box->text(), QStringLiteral("abc"));
      // With all three letters selected, the next x replaces them; without the selection the
      // result would be abcx.
      QCOMPARE(box->selectionLength(), 3);
      QTest::keyClicks(box, QStringLiteral("x"));  // replaces the selection
      p.cmdOK_Click();
    });
    QCOMPARE(p.Password(), QStringLiteral("x"));
  }

  void savePasswordRules_data() {
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("clientHeight");  // twips
    // Client height is the outer height less 510: 1995 twips or 133 pixels with the check box,
    // 1635 or 109 without. The 24 pixels saved equal the buttons' move up from 1440 to 1080 twips.
    QTest::newRow("shown ticked") << true << true << true << 2505 - 510;
    QTest::newRow("shown unticked") << true << false << false << 2505 - 510;
    QTest::newRow("hidden ticked") << false << true << false << 2145 - 510;
  }

  void savePasswordRules() {
    QFETCH(bool, show);
    QFETCH(bool, tick);
    QFETCH(bool, saved);
    QFETCH(int, clientHeight);
    frmPassword p;
    auto* chk = p.findChild<QCheckBox*>();
    QCOMPARE(chk->text(), QStringLiteral("Save Password (Show Advanced Options By Default)"));
    // Ticked before the box is hidden, so the hidden row shows that SavePassword answers false
    // despite a tick, and the last check that hiding did not clear it.
    chk->setChecked(tick);
    p.setShowSavePassword(show);
    QCOMPARE(p.SavePassword(), saved);
    QCOMPARE(chk->isEnabled(), show);
    QCOMPARE(p.height(), clientHeight / 15);
    QCOMPARE(Button(&p, QStringLiteral("OK"))->y(), (show ? 1440 : 1080) / 15);
    QCOMPARE(Button(&p, QStringLiteral("Cancel"))->geometry(), QRect(6120 / 15, (show ? 1440 : 1080) / 15, 89, 25));
    // Shown again, the box counts once more.
    p.setShowSavePassword(true);
    QCOMPARE(p.SavePassword(), tick);
  }
};

QTEST_MAIN(tst_frmPassword)
#include "tst_frmPassword.moc"
