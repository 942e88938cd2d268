/*
 * Drives the two axis range dialogs the way a user would and checks texts, button states, focus,
 * warnings and the Apply signal. Most tests show a dialog, type into its boxes, press a button and
 * then read Origin() and EndPoint(). Those accepted values are separate from the typed texts: an
 * edit leaves them alone until Apply or OK passes the checks, and Cancel goes back to them.
 * Warnings are collected by a clsScriptedDialogService that stands in the test before the dialogs.
 */
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmXAxisRange.h"
#include "common/modDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Shows the dialog modeless so a test can press its buttons.
void ShowUp(QDialog& d) {
  d.show();
  // Focus checks need an active window, because QApplication::focusWidget() only reports a widget
  // in the active one.
  d.activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
}
}  // namespace

// QtTest runs each _data slot first and then the slot of the same name once per row. The dialogs
// are locals, so no row inherits texts or accepted values from another.
class tst_frmAxisRange : public QObject {
  Q_OBJECT
 private slots:
  void initialValuesAccepted_data() {
    QTest::addColumn<bool>("x");
    QTest::addColumn<float>("end");
    QTest::addColumn<QString>("endText");
    QTest::newRow("time axis") << true << 20.0f << "20.000";
    QTest::newRow("value axis") << false << 1.0f << "1.000";
  }
  void initialValuesAccepted() {
    QFETCH(bool, x);
    QFETCH(float, end);
    QFETCH(QString, endText);
    // The service is not handed to the dialogs, yet their warnings end up in boxes.boxes, so it
    // has to be alive while buttons are pressed.
    clsScriptedDialogService boxes;
    frmXAxisRange fx;
    frmAxisRange fy;
    // The cast gives both branches the base class as a common type. The reference then binds to
    // the real dialog, without a copy.
    clsAxisRangeDialog& d = x ? static_cast<clsAxisRangeDialog&>(fx) : fy;
    QCOMPARE(d.txtOrigin->text(), QStringLiteral("0.000"));
    QCOMPARE(d.txtEndPoint->text(), endText);
    // Apply waits for an edit, but OK does not: pressed on untouched texts it still emits Apply
    // once and hides the dialog.
    QVERIFY(!d.cmdApply->isEnabled());
    QVERIFY(d.cmdOK->isDefault());
    QSignalSpy apply(&d, &clsAxisRangeDialog::Apply);
    ShowUp(d);
    d.cmdOK->click();
    QCOMPARE(apply.size(), 1);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.Origin(), 0.0f);
    QCOMPARE(d.EndPoint(), end);
    QVERIFY(boxes.boxes.isEmpty());
  }

  void lookAndGeometry() {
    frmXAxisRange fx;
    frmAxisRange fy;
    QCOMPARE(fx.windowTitle(), QStringLiteral("Set X-Axis Time Range - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(fy.windowTitle(), QStringLiteral("Set Y-Axis Range - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(fx.size(), QSize(481, 137));
    QCOMPARE(fy.size(), QSize(385, 161));
    QCOMPARE(fx.txtOrigin->geometry(), QRect(144, 32, 329, 25));
    QCOMPARE(fy.chkUseOnAllAxes->geometry(), QRect(8, 96, 289, 17));
    QCOMPARE(fy.cmdApply->geometry(), QRect(288, 128, 89, 25));
    QCOMPARE(fx.lblOrigin->font().pointSizeF(), 9.75);
    // The hint is a mask of two flags, so either a minimize or a maximize button would fail this.
    QVERIFY(!(fx.windowFlags() & Qt::WindowMinMaxButtonsHint));
    // Relabels the value-axis dialog for an X axis. Its title then reads "X-Axis Range", distinct
    // from the "X-Axis Time Range" of frmXAxisRange.
    fy.SetForXAxis();
    QCOMPARE(fy.windowTitle(), QStringLiteral("Set X-Axis Range - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(fy.lblInstructions->text(), QStringLiteral("Please set the X-axis range using origin and end point values."));
    QCOMPARE(fy.lblOrigin->text(), QStringLiteral("X-Axis Origin:"));
    QCOMPARE(fy.lblEndPoint->text(), QStringLiteral("X-Axis End Point:"));
    QCOMPARE(fy.chkUseOnAllAxes->text(), QStringLiteral("Use this range for all X-axes"));
  }

  // The checks in their order: which box comes up, and where the focus goes.
  void checks_data() {
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("title");  // empty: accepted
    // Has no effect in rows with an empty title, since checks() returns before it looks at the
    // focus.
    QTest::addColumn<bool>("focusOrigin");
    const QString originNan = "Origin Is Not A Number - Tessaline";
    const QString endNan = "End Point Is Not A Number - Tessaline";
    const QString invalid = "Invalid Range - Tessaline";
    QTest::newRow("equal ends") << false << false << "5" << "5" << invalid << true;
    QTest::newRow("equal ends, time") << true << false << "5" << "5" << invalid << true;
    QTest::newRow("reversed") << false << false << "6" << "5" << invalid << true;
    // Both entries are bad, but only the origin is reported: the checks stop at the first failure.
    QTest::newRow("origin not a number, end neither") << false << false << "abc" << "xyz" << originNan << true;
    QTest::newRow("end not a number") << true << false << "1" << "abc" << endNan << false;
    QTest::newRow("negative origin refused") << true << false << "-1" << "5" << "Origin Is Negative - Tessaline"
                                             << true;
    QTest::newRow("negative origin allowed") << true << true << "-1" << "5" << "" << true;
    // -10 to -1 is in ascending order and the negative origin is allowed, so only the sign of the
    // end is left to refuse. The allowance covers the origin alone.
    QTest::newRow("negative end refused") << true << true << "-10" << "-1" << "End Point Is Negative - Tessaline"
                                          << false;
    // 2 to -1 is reversed as well as negative at the end. The sign message wins, so that check has
    // to stay ahead of the range check.
    QTest::newRow("negative end with positive origin: range") << true << true << "2" << "-1"
                                                              << "End Point Is Negative - Tessaline" << false;
    QTest::newRow("value axis takes any sign") << false << false << "-10" << "-1" << "" << true;
    QTest::newRow("inf") << false << false << "inf" << "5" << originNan << true;
    // NaN compares false with every number, so an ordering test such as origin >= end would let it
    // through. It has to be stopped while parsing.
    QTest::newRow("nan") << false << false << "0" << "nan" << endNan << false;
    // Read as a hex float this would be 8, a valid origin below 9, so only the parser can refuse
    // it.
    QTest::newRow("hex float") << false << false << "0x1p3" << "9" << originNan << true;
    // The largest float is about 3.4e38. A larger entry counts as not a number instead of turning
    // into infinity.
    QTest::newRow("beyond a Single") << false << false << "0" << "1e39" << endNan << false;
    QTest::newRow("empty") << false << false << "" << "1" << originNan << true;
    QTest::newRow("decimal comma") << false << false << "1,5" << "2" << originNan << true;
    // Surrounding blanks, an exponent, a plus sign and a missing leading digit are all accepted:
    // the range is -0.25 to 0.5.
    QTest::newRow("exponent and blanks") << false << false << " -2.5E-1 " << "+.5" << "" << true;
    QTest::newRow("largest Single") << false << false << "-3.4e38" << "3.4e38" << "" << true;
  }
  void checks() {
    QFETCH(bool, x);
    QFETCH(bool, negative);
    QFETCH(QString, origin);
    QFETCH(QString, end);
    QFETCH(QString, title);
    QFETCH(bool, focusOrigin);
    clsScriptedDialogService boxes;
    frmXAxisRange fx;
    // Matters only in rows with x set; the value axis takes any sign regardless.
    fx.setAllowNegativeTime(negative);
    frmAxisRange fy;
    clsAxisRangeDialog& d = x ? static_cast<clsAxisRangeDialog&>(fx) : fy;
    ShowUp(d);
    d.txtOrigin->setText(origin);
    d.txtEndPoint->setText(end);
    QSignalSpy apply(&d, &clsAxisRangeDialog::Apply);
    d.cmdApply->click();
    if (title.isEmpty()) {
      QVERIFY(boxes.boxes.isEmpty());
      QCOMPARE(apply.size(), 1);
      // Parsing the same text again gives the expected value, so the rows need no column for it.
      QCOMPARE(d.Origin(), clsAxisRangeDialog::ParseSingle(origin).value());
      QVERIFY(!d.cmdApply->isEnabled());
      return;
    }
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, title);
    QCOMPARE(boxes.boxes[0].icon, IDialogService::Icon::Warning);
    QCOMPARE(apply.size(), 0);
    // A refused entry leaves the accepted origin at its initial 0, and Apply stays enabled for
    // another try.
    QCOMPARE(d.Origin(), 0.0f);
    QVERIFY(d.cmdApply->isEnabled());
    QLineEdit* box = focusOrigin ? d.txtOrigin : d.txtEndPoint;
    QCOMPARE(QApplication::focusWidget(), box);
    // The whole entry is selected, so typing replaces it. In the "empty" row both sides are empty
    // strings.
    QCOMPARE(box->selectedText(), box->text());
    // OK with the same entry keeps the dialog open.
    d.cmdOK->click();
    QVERIFY(d.isVisible());
  }

  void messagesAsWritten() {
    clsScriptedDialogService boxes;
    frmXAxisRange fx;
    ShowUp(fx);
    // One entry for each check, in the order the checks run. The last pair has equal ends, which
    // get the same message as reversed ones.
    const QList<QPair<QString, QString>> entries{{"abc", "1"}, {"1", "abc"}, {"-1", "1"}, {"5", "5"}};
    for (const auto& e : entries) {
      fx.txtOrigin->setText(e.first);
      fx.txtEndPoint->setText(e.second);
      fx.cmdApply->click();
    }
    // Without this the origin of -5 would be refused first and the message about the end would
    // never come up.
    fx.setAllowNegativeTime(true);
    fx.txtOrigin->setText("-5");
    fx.txtEndPoint->setText("-1");
    fx.cmdApply->click();
    QStringList texts;
    for (const auto& b : boxes.boxes) texts << b.text;
    QCOMPARE(texts, QStringList({
                        "The origin is not a number.  Please enter a new origin.",
                        "The end point is not a number.  Please enter a new end point.",
                        "The origin is less then 0.  Time can not be negative.  Please enter a new origin.",
                        "The origin is greater than the end point and is invalid.  Please enter a new origin or end "
                        "point.",
                        "The end point is less then 0.  The end point time can not be negative.  Please enter a new "
                        "end point.",
                    }));
  }

  void cancelRestoresTheAcceptedTexts() {
    clsScriptedDialogService boxes;
    frmXAxisRange fx;
    // Sets the accepted values too, which is why Cancel later returns to 20 and not to the initial
    // texts.
    fx.Range(0, 20);
    QCOMPARE(fx.txtEndPoint->text(), QStringLiteral("20"));
    QVERIFY(fx.cmdApply->isEnabled());  // the property changed the box
    QSignalSpy apply(&fx, &clsAxisRangeDialog::Apply);
    ShowUp(fx);
    fx.txtEndPoint->setText("35.5");
    fx.cmdCancel->click();
    QVERIFY(!fx.isVisible());
    QCOMPARE(fx.txtOrigin->text(), QStringLiteral("0"));
    QCOMPARE(fx.txtEndPoint->text(), QStringLiteral("20"));
    QVERIFY(!fx.cmdApply->isEnabled());
    QCOMPARE(apply.size(), 0);
    QCOMPARE(fx.EndPoint(), 20.0f);
    // Without a change Cancel leaves the texts as they stand.
    frmAxisRange fy;
    ShowUp(fy);
    fy.cmdCancel->click();
    // An untouched dialog keeps "1.000"; it is not rewritten in the short form "1".
    QCOMPARE(fy.txtEndPoint->text(), QStringLiteral("1.000"));
  }

  void propertiesWriteShortTexts_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("20") << 20.0f << "20";
    QTest::newRow("0.5") << 0.5f << "0.5";
    QTest::newRow("seven digits") << 123.4567f << "123.4567";
    QTest::newRow("tiny") << 1e-6f << "1e-06";
  }
  void propertiesWriteShortTexts() {
    QFETCH(float, value);
    QFETCH(QString, text);
    frmAxisRange fy;
    fy.setOrigin(value);
    QCOMPARE(fy.txtOrigin->text(), text);
    QCOMPARE(fy.Origin(), value);
    // The short text must parse back to the value it came from, or pressing Apply on an unedited
    // box would alter the range.
    QCOMPARE(clsAxisRangeDialog::ParseSingle(text).value(), value);
    fy.setEndPoint(value + 1);
    QCOMPARE(fy.EndPoint(), value + 1);
  }

  void useOnAllAxesReportsTheLastAcceptance() {
    clsScriptedDialogService boxes;
    frmAxisRange fy;
    ShowUp(fy);
    QVERIFY(!fy.UseOnAllAxes());
    fy.chkUseOnAllAxes->click();
    QVERIFY(fy.cmdApply->isEnabled());
    QVERIFY(!fy.UseOnAllAxes());  // ticked, not yet accepted
    // Cancel puts the tick back to its last accepted state, here unticked. It also hides the
    // dialog, hence the second ShowUp.
    fy.cmdCancel->click();
    QVERIFY(!fy.chkUseOnAllAxes->isChecked());
    ShowUp(fy);
    fy.chkUseOnAllAxes->click();
    fy.cmdApply->click();
    QVERIFY(fy.UseOnAllAxes());
    fy.chkUseOnAllAxes->click();
    // The box is now unticked, but the last acceptance had it ticked, so the answer stays true and
    // Cancel ticks it again.
    QVERIFY(fy.UseOnAllAxes());
    fy.cmdCancel->click();
    QVERIFY(fy.chkUseOnAllAxes->isChecked());
  }

  void applyDisablesItselfAndStaysOpen() {
    clsScriptedDialogService boxes;
    frmAxisRange fy;
    QSignalSpy apply(&fy, &clsAxisRangeDialog::Apply);
    ShowUp(fy);
    fy.txtOrigin->setText("-2");
    QVERIFY(fy.cmdApply->isEnabled());
    fy.cmdApply->click();
    QCOMPARE(apply.size(), 1);
    QVERIFY(fy.isVisible());
    QVERIFY(!fy.cmdApply->isEnabled());
    QCOMPARE(fy.Origin(), -2.0f);
    fy.cmdApply->click();  // disabled: nothing happens
    QCOMPARE(apply.size(), 1);
    // A new edit after an accepted one enables Apply again.
    fy.txtEndPoint->setText("3");
    QVERIFY(fy.cmdApply->isEnabled());
  }

  void closeBoxAndEscOnlyHide_data() {
    QTest::addColumn<bool>("esc");
    QTest::newRow("close box") << false;
    QTest::newRow("Esc") << true;
  }
  void closeBoxAndEscOnlyHide() {
    QFETCH(bool, esc);
    frmXAxisRange fx;
    // The dialog lives on the stack, so Qt must not delete it when it closes.
    fx.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy destroyed(&fx, &QObject::destroyed);
    ShowUp(fx);
    fx.txtOrigin->setFocus();
    fx.txtOrigin->setText("7");
    // Both ways act like Cancel. close() returns false because the dialog refuses the close event
    // and hides itself instead.
    if (esc)
      QTest::keyClick(fx.txtOrigin, Qt::Key_Escape);
    else
      QVERIFY(!fx.close());  // the close box asks to close
    QVERIFY(!fx.isVisible());
    // The edit is undone from the accepted number, so the text comes back as "0" and not as the
    // initial "0.000".
    QCOMPARE(fx.txtOrigin->text(), QStringLiteral("0"));
    QCOMPARE(destroyed.size(), 0);
    // An unload goes ahead.
    ShowUp(fx);
    fx.Unload();
    QVERIFY(!fx.isVisible());
  }

  void enterIsOkAndCtrlASelectsAll() {
    clsScriptedDialogService boxes;
    frmXAxisRange fx;
    QSignalSpy apply(&fx, &clsAxisRangeDialog::Apply);
    ShowUp(fx);
    fx.txtEndPoint->setFocus();
    fx.txtEndPoint->setText("12.5");
    // Moving the cursor drops any selection, so the one found below can only come from Ctrl+A.
    fx.txtEndPoint->setCursorPosition(0);
    QVERIFY(fx.txtEndPoint->selectedText().isEmpty());
    QTest::keyClick(fx.txtEndPoint, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fx.txtEndPoint->selectedText(), QStringLiteral("12.5"));
    QCOMPARE(fx.txtEndPoint->text(), QStringLiteral("12.5"));
    // Return reaches OK as the default button, which accepts 12.5 and hides the dialog.
    QTest::keyClick(fx.txtEndPoint, Qt::Key_Return);
    QCOMPARE(apply.size(), 1);
    QCOMPARE(fx.EndPoint(), 12.5f);
    QVERIFY(!fx.isVisible());
  }

  void focusSelectsTheWholeText() {
    frmAxisRange fy;
    ShowUp(fy);
    // Focus has to leave the text box first; setting it on a widget that already has it sends no
    // focus event, and nothing would be selected.
    fy.cmdOK->setFocus();
    fy.txtEndPoint->setFocus(Qt::TabFocusReason);
    QCOMPARE(fy.txtEndPoint->selectedText(), QStringLiteral("1.000"));
  }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_frmAxisRange)
#include "tst_frmAxisRange.moc"
