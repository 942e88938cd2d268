// The masked prompt of the dialogs service: the real service shows the
// password prompt with the caller's texts and hands back what was typed;
// the scripted one records each prompt and answers from its queue. The
// real box and prompt survive their parent going while they are up.
#include "common/frmPassword.h"
#include "common/modDialogs.h"
#include "tests/support/MadeUpSecrets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {
// What the shown prompt looked like.
struct Seen {
  QString title;
  QStringList labels;
  bool masked = false;
  bool saveVisible = false;
  QString saveText;
};

// Answers the next prompt once it is up: types entry (null: Cancel) and
// ticks the save box when it is offered and tick is set.
void AnswerNext(const QString& entry, bool tick, Seen& seen) {
  QTimer::singleShot(0, [entry, tick, &seen] {
    auto* p = qobject_cast<frmPassword*>(QApplication::activeModalWidget());
    QVERIFY(p);
    seen.title = p->windowTitle();
    for (auto* l : p->findChildren<QLabel*>()) seen.labels << l->text();
    auto* box = p->findChild<QLineEdit*>();
    seen.masked = box->echoMode() == QLineEdit::Password;
    auto* save = p->findChild<QCheckBox*>();
    seen.saveVisible = !save->isHidden();
    seen.saveText = save->text();
    if (entry.isNull()) {
      p->cmdCancel_Click();
      return;
    }
    box->setText(entry);
    save->setChecked(tick);
    p->cmdOK_Click();
  });
}
}  // namespace

class tst_SecretPrompt : public QObject {
  Q_OBJECT
 private slots:
  void theRealServiceShowsThePasswordPrompt_data() {
    QTest::addColumn<bool>("typed");  // false: Cancel
    QTest::addColumn<QString>("saveText");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("saved");
    QTest::newRow("typed, save ticked") << true << "Save" << true << true;
    QTest::newRow("typed, save unticked") << true << "Save" << false << false;
    QTest::newRow("no save box offered") << true << "" << true << false;
    QTest::newRow("cancelled") << false << "Save" << true << false;
  }
  void theRealServiceShowsThePasswordPrompt() {
    QFETCH(bool, typed);
    QFETCH(QString, saveText);
    QFETCH(bool, tick);
    QFETCH(bool, saved);
    const QString value = MadeUpLetters(3);
    clsWidgetDialogService service;
    Seen seen;
    AnswerNext(typed ? value : QString(), tick, seen);
    const IDialogService::SecretReply r = service.PromptSecret(
        nullptr, {"Gen Rep - Enter Service Key - Tessaline", "Please enter the service key (three letters).",
                  "Service Key:", saveText});
    QCOMPARE(seen.title, QString("Gen Rep - Enter Service Key - Tessaline"));
    QVERIFY(seen.labels.contains("Please enter the service key (three letters)."));
    QVERIFY(seen.labels.contains("Service Key:"));
    QVERIFY(seen.masked);
    QCOMPARE(seen.saveVisible, !saveText.isEmpty());
    if (!saveText.isEmpty()) QCOMPARE(seen.saveText, saveText);
    QCOMPARE(r.canceled, !typed);
    QCOMPARE(r.text, typed ? value : QString());
    QCOMPARE(r.save, saved);
  }

  // An exit while a box or the masked prompt is up deletes its parent
  // window, and with it the dialog: the call ends with nobody's agreement.
  void theRealDialogsOutliveTheirParent_data() {
    QTest::addColumn<bool>("prompt");
    QTest::newRow("message box") << false;
    QTest::newRow("masked prompt") << true;
  }
  void theRealDialogsOutliveTheirParent() {
    QFETCH(bool, prompt);
    clsWidgetDialogService service;
    auto* parent = new QWidget;
    parent->show();
    QPointer<QWidget> gone = parent;
    QTimer::singleShot(0, parent, [parent] {
      QVERIFY(QApplication::activeModalWidget());
      delete parent;
    });
    if (prompt) {
      const IDialogService::SecretReply r =
          service.PromptSecret(parent, {"Enter Key - Tessaline", "Please enter the key.", "Key:", "Save"});
      QVERIFY(r.canceled);
      QVERIFY(r.text.isEmpty());
      QVERIFY(!r.save);
    } else {
      QCOMPARE(service.MessageBox(parent, IDialogService::Icon::Question, "Turn Off? - Tessaline", "Turn it off?",
                                  IDialogService::Buttons::YesNo),
               IDialogService::Result::No);
    }
    QVERIFY(gone.isNull());
  }

  // The longest instruction and caption a key prompt shows are whole at
  // the window's first size.
  void aKeyPromptIsReadableWhole() {
    frmPassword p;
    const QString text = QStringLiteral("Please enter the controller password (ten letters and digits).");
    p.setPromptTexts("Download System Controller Software - Enter Controller Password - Tessaline - Norvane "
                     "Devices, Inc.",
                     text, "Controller Password:", "Save");
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    for (QLabel* l : p.findChildren<QLabel*>())
      QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    auto* save = p.findChild<QCheckBox*>();
    QVERIFY(save->isVisible());
    QVERIFY(save->fontMetrics().horizontalAdvance(save->text()) < save->width());
    // The entry box starts right of its label.
    QLabel* label = nullptr;
    for (QLabel* l : p.findChildren<QLabel*>())
      if (l->text() == "Controller Password:") label = l;
    QVERIFY(label);
    QVERIFY(label->geometry().right() < p.findChild<QLineEdit*>()->geometry().left());
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    if (!out.isEmpty()) p.grab().save(out + "/key-prompt.png");
  }

  void theScriptedServiceRecordsAndAnswers() {
    clsScriptedDialogService scripted;
    QCOMPARE(&modDialogs::Service(), static_cast<IDialogService*>(&scripted));
    const QString value = MadeUpDigits(8);
    scripted.secretReplies << IDialogService::SecretReply{false, value, true};
    const auto first = modDialogs::Service().PromptSecret(nullptr, {"A", "B", "C", ""});
    // No save box offered: nothing can be saved, whatever the script says.
    QVERIFY(!first.canceled);
    QCOMPARE(first.text, value);
    QVERIFY(!first.save);
    // An empty queue cancels.
    const auto second = modDialogs::Service().PromptSecret(nullptr, {"D", "E", "F", "Save"});
    QVERIFY(second.canceled);
    QCOMPARE(scripted.secretPrompts.size(), 2);
    QCOMPARE(scripted.secretPrompts[1].title, QString("D"));
    QCOMPARE(scripted.secretPrompts[1].saveText, QString("Save"));
  }
};

QTEST_MAIN(tst_SecretPrompt)
#include "tst_SecretPrompt.moc"
