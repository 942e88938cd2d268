// The terminal window as the hub of the work stations: start-up windows,
// show commands, the VEXA station's Closing, the advanced-options lock with
// the service password kept as a salted hash, geometry through the window,
// and the exit's time-limited waits.
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/modEventWait.h"
#include "terminal/modServicePassword.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include "tests/support/MadeUpSecrets.h"

using M = frmDualPortSettings;

namespace {
// Settings section that tests fill before Load() and read back afterwards: the ShowAdvanced flag,
// the window geometry and the instance count.
const QString S = QStringLiteral("TerminalStartup");
// Compared letter by letter with the prompt's title. It also tells the unlock prompt apart from
// the one that sets a new password.
const QString UnlockTitle = QStringLiteral("Show Advanced Options - Enter Password - Tessaline - Norvane Devices, Inc.");
const QString UnlockSaveText = QStringLiteral("Save Password (Show Advanced Options By Default)");

// The next masked prompt's answer, through the scripted dialog service
// (null: Cancel).
void AnswerPrompt(const QString& entry, bool save) {
  // Works only after init() has made the scripted service. A failed QVERIFY in here returns from
  // this helper alone, so the calling test runs on with the failure recorded.
  auto* dialogs = dynamic_cast<clsScriptedDialogService*>(&modDialogs::Service());
  QVERIFY(dialogs);
  IDialogService::SecretReply r;
  // Null and empty differ here: a null entry is Cancel, while "" is an empty text that was
  // confirmed.
  r.canceled = entry.isNull();
  r.text = entry;
  r.save = save;
  // Replies are queued, so several calls in a row answer several prompts in that order.
  dialogs->secretReplies << r;
}

// "P" stands for the password, "W" for another of the same form.
QString Entry(QString pattern, const QString& password, const QString& other) {
  // A null pattern is handed back as it is, so that AnswerPrompt() still sees Cancel. A pattern
  // such as " P" becomes a blank followed by the password.
  if (pattern.isNull()) return pattern;
  return pattern.replace(QLatin1Char('P'), password).replace(QLatin1Char('W'), other);
}

// True when `secret` is nowhere in clear: the settings file, the debug log,
// a box.
bool NowhereInClear(const QString& secret, const frmTerminal& w, const clsScriptedDialogService& dialogs) {
  // A settings file that does not open is passed over; the log and the boxes are still searched.
  QFile store(modSettings::FilePath());
  if (store.open(QIODevice::ReadOnly) && store.readAll().contains(secret.toUtf8())) return false;
  // The cast is there because the window comes in as const; the log is only read.
  if (const_cast<frmTerminal&>(w).ErrorLogObj()->GetErrorLog().contains(secret)) return false;
  for (const auto& b : dialogs.boxes)
    if (b.text.contains(secret) || b.title.contains(secret)) return false;
  return true;
}
}  // namespace

// Qt Test runs init() before and cleanup() after each test function, and for each row of a _data
// function too. A test therefore starts from a reset store and an empty list of boxes, prompts and
// replies, and the exact counts compared below rest on that.
class tst_frmTerminalHub : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

 private slots:
  void init() {
    // Settings and the service password must not pass from one row to the next; some tests check
    // right at the start that no password is set.
    ResetTerminalStore();
    m_boxes = std::make_unique<clsScriptedDialogService>();
    // No serial port of this machine is touched: every number means a
    // device that is not there, so an open fails with its box.
    for (int n = 1; n <= 16; ++n) modSerialDevices::SetDeviceOverride(n, QStringLiteral("/nonexistent/tty%1").arg(n));
  }
  // Ends the service before the next init() makes another. Without this, the assignment there
  // would construct the new service while the old one still lived.
  void cleanup() { m_boxes.reset(); }

  void advancedOptionsLock_data() {
    QTest::addColumn<QString>("entry");  // null: Cancel
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("right, save unticked") << "P" << false << true << "<none>";
    QTest::newRow("right, save ticked") << "P" << true << true << "True";
    QTest::newRow("wrong") << "W" << true << false << "<none>";
    // The password with one blank in front must fail, so the entry may not be trimmed before it is
    // checked.
    QTest::newRow("case and blanks count") << " P" << false << false << "<none>";
    QTest::newRow("empty") << "" << false << false << "<none>";
    QTest::newRow("cancelled") << QString() << true << false << "<none>";
  }
  void advancedOptionsLock() {
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(bool, shown);
    QFETCH(QString, stored);
    const QString password = MadeUpDigits(8);
    // The password must be stored before the click, or the command would ask for a new one instead
    // of unlocking.
    modServicePassword::SetServicePassword(password);
    TerminalFixture f;
    f.Load();
    QVERIFY(!f.w->AdvancedOptionsVisible());
    // Queued before the click, because the prompt is answered while the click handler runs.
    AnswerPrompt(Entry(entry, password, MadeUpOther(password, "0123456789")), save);
    f.w->mnuToolsShowAdvancedOptions_Click();
    // The prompt asked is the unlock prompt with its save box.
    QCOMPARE(m_boxes->secretPrompts.size(), 1);
    QCOMPARE(m_boxes->secretPrompts[0].title, UnlockTitle);
    // The two blanks after "password" belong to the expected text.
    QCOMPARE(m_boxes->secretPrompts[0].instructions, QString("Please enter the password  to show the advanced options."));
    QCOMPARE(m_boxes->secretPrompts[0].saveText, UnlockSaveText);
    // One state seen from five places: the window, a menu item that is shown or not, the Show and
    // Hide items, which are enabled in turn, and the VEXA station. They have to change together.
    QCOMPARE(f.w->AdvancedOptionsVisible(), shown);
    QCOMPARE(f.w->Action("mnuToolsDownloadDeRUroDspSoftware")->isVisible(), shown);
    QCOMPARE(f.w->Action("mnuToolsShowAdvancedOptions")->isEnabled(), !shown);
    QCOMPARE(f.w->Action("mnuToolsHideAdvancedOptions")->isEnabled(), shown);
    QCOMPARE(f.Vexa()->AdvancedOptionsShown(), shown);
    QCOMPARE(modSettings::GetSetting(S, "ShowAdvanced", "<none>"), stored);
    QVERIFY(m_boxes->boxes.isEmpty());  // no message either way
  }

  void passwordIsKeptOnlyAsASaltedHash() {
    const QString password = MadeUpDigits(8);
    modServicePassword::SetServicePassword(password);
    const QString salt = modSettings::GetSetting(modServicePassword::Section, "Salt");
    const QString hash = modSettings::GetSetting(modServicePassword::Section, "Hash");
    // Both are kept as hex text, two digits a byte: 32 digits are a 16-byte salt, 64 digits a
    // 32-byte hash.
    QCOMPARE(salt.size(), 32);
    QCOMPARE(hash.size(), 64);
    // Goes through whatever keys the section holds, so a value stored beside the salt and the hash
    // is searched as well.
    for (const QString& k : modSettings::Keys(modServicePassword::Section))
      QVERIFY(!modSettings::GetSetting(modServicePassword::Section, k).contains(password));
    QVERIFY(modServicePassword::Check(password));
    // The first seven of the eight digits are not enough.
    QVERIFY(!modServicePassword::Check(password.left(7)));
    // The same password again gets a new salt, so a new hash.
    modServicePassword::SetServicePassword(password);
    QVERIFY(modSettings::GetSetting(modServicePassword::Section, "Hash") != hash);
    QVERIFY(modServicePassword::Check(password));
    // With nothing stored no entry unlocks.
    modServicePassword::ClearServicePassword();
    QVERIFY(!modServicePassword::IsSet());
    // The empty entry is tried too, since it could match an absent value if Check() did not first
    // look whether a password is stored.
    QVERIFY(!modServicePassword::Check(""));
    QVERIFY(!modServicePassword::Check(password));
  }

  void showAdvancedStoredSkipsThePromptAndHideStoresFalse() {
    // Has to be stored before Load(), which takes the start state from it. No reply is queued, as
    // no prompt is expected.
    modSettings::SaveSetting(S, "ShowAdvanced", "True");
    TerminalFixture f;
    f.Load();
    QVERIFY(f.w->AdvancedOptionsVisible());
    QVERIFY(f.Vexa()->AdvancedOptionsShown());
    // The VEXA station's Hide item hides them everywhere, without a question.
    emit f.Vexa()->ShowAdvancedOptions(false);
    QVERIFY(!f.w->AdvancedOptionsVisible());
    QVERIFY(!f.Vexa()->AdvancedOptionsShown());
    // Hiding writes "False" over the stored "True", so the next start comes up locked.
    QCOMPARE(modSettings::GetSetting(S, "ShowAdvanced"), QString("False"));
  }

  void vexaStationAsksForThePasswordThroughTheTerminal() {
    const QString password = MadeUpDigits(8);
    modServicePassword::SetServicePassword(password);
    TerminalFixture f;
    f.Load();
    AnswerPrompt(password, false);
    // The station only emits its wish; the terminal asks for the password and then shows the
    // options. The check follows directly, so the whole exchange must be over when emit returns.
    emit f.Vexa()->ShowAdvancedOptions(true);
    QVERIFY(f.w->AdvancedOptionsVisible());
  }

  // A new install: the first Show Advanced Options chooses the password,
  // entered twice; only its salted hash is kept.
  void firstShowOnAnEmptyStoreSetsThePassword_data() {
    QTest::addColumn<QString>("first");   // "P": the new password; null: Cancel
    QTest::addColumn<QString>("second");  // "W": another one
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QString>("boxTitle");  // empty: no box; else the password stays unset
    QTest::newRow("twice the same") << "P" << "P" << false << 2 << "";
    QTest::newRow("twice the same, save ticked") << "P" << "P" << true << 2 << "";
    QTest::newRow("the two differ") << "P" << "W" << true << 2 << "Service Passwords Differ - Tessaline";
    QTest::newRow("seven digits") << "P-7" << "" << false << 1 << "Invalid Service Password - Tessaline";
    QTest::newRow("nine digits") << "P0" << "" << false << 1 << "Invalid Service Password - Tessaline";
    QTest::newRow("a letter") << "xP-7" << "" << false << 1 << "Invalid Service Password - Tessaline";
    QTest::newRow("first cancelled") << QString() << "" << false << 1 << "";
    QTest::newRow("second cancelled") << "P" << QString() << false << 2 << "";
  }
  void firstShowOnAnEmptyStoreSetsThePassword() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, save);
    QFETCH(int, prompts);
    QFETCH(QString, boxTitle);
    const QString password = MadeUpDigits(8);
    const QString other = MadeUpOther(password, "0123456789");
    // The "-7" ending is taken off before the letters are replaced: "xP-7" becomes "xP", then x
    // and the first seven digits. A null pattern does not end in "-7" and reaches Entry()
    // unchanged.
    auto entry = [&](QString pattern) {
      if (pattern.endsWith("-7")) return Entry(pattern.chopped(2), password.left(7), other);
      return Entry(pattern, password, other);
    };
    QVERIFY(!modServicePassword::IsSet());
    TerminalFixture f;
    f.Load();
    // Both replies are queued even where one prompt is expected; the prompt count below shows
    // whether the second was used.
    AnswerPrompt(entry(first), save);
    AnswerPrompt(entry(second), false);
    f.w->mnuToolsShowAdvancedOptions_Click();
    // An empty box title alone does not mean success, because a cancelled prompt shows no box
    // either. Hence the two null checks.
    const bool set = boxTitle.isEmpty() && !first.isNull() && !second.isNull();
    QCOMPARE(m_boxes->secretPrompts.size(), prompts);
    // The first entry offers the unlock prompt's save box, the second none.
    QCOMPARE(m_boxes->secretPrompts[0].saveText, UnlockSaveText);
    if (prompts > 1) QVERIFY(m_boxes->secretPrompts[1].saveText.isEmpty());
    QCOMPARE(m_boxes->boxes.size(), boxTitle.isEmpty() ? 0 : 1);
    if (!boxTitle.isEmpty()) QCOMPARE(m_boxes->boxes[0].title, boxTitle);
    QCOMPARE(f.w->AdvancedOptionsVisible(), set);
    QCOMPARE(f.Vexa()->AdvancedOptionsShown(), set);
    QCOMPARE(modServicePassword::IsSet(), set);
    if (set) QVERIFY(modServicePassword::Check(password));
    // The tick from the first prompt counts only once the password is set: "the two differ" has it
    // ticked and still stores nothing.
    QCOMPARE(modSettings::GetSetting(S, "ShowAdvanced", "<none>"), QString(set && save ? "True" : "<none>"));
    // A cancelled prompt leaves its trace in the debug log under the command's name, not in a box.
    if (first.isNull() || second.isNull())
      QVERIFY(f.w->ErrorLogObj()->GetErrorLog().contains("mnuToolsShowAdvancedOptions_Click - "));
    QVERIFY(NowhereInClear(password, *f.w, *m_boxes));
    // In the "seven digits" row this is the refused entry itself, which the error box and the log
    // must not quote.
    QVERIFY(NowhereInClear(password.left(7), *f.w, *m_boxes));
  }

  // Set once; at the next start the unlock prompt asks for it.
  void theNextStartAsksForThePasswordSet() {
    const QString password = MadeUpDigits(8);
    {
      // The inner block destroys the first window, so the second Load() is a new start on the same
      // store.
      TerminalFixture f;
      f.Load();
      AnswerPrompt(password, false);
      AnswerPrompt(password, false);
      f.w->mnuToolsShowAdvancedOptions_Click();
      QVERIFY(f.w->AdvancedOptionsVisible());
    }
    // Forgets the prompts of the first start, so that the count of 2 below covers the second start
    // alone. The boxes are not cleared: none may have appeared in either start.
    m_boxes->secretPrompts.clear();
    TerminalFixture f;
    f.Load();
    // The first start unlocked without the save box, so that unlocking does not outlast its
    // window.
    QVERIFY(!f.w->AdvancedOptionsVisible());
    AnswerPrompt(MadeUpOther(password, "0123456789"), false);
    f.w->mnuToolsShowAdvancedOptions_Click();
    QVERIFY(!f.w->AdvancedOptionsVisible());
    AnswerPrompt(password, false);
    f.w->mnuToolsShowAdvancedOptions_Click();
    QVERIFY(f.w->AdvancedOptionsVisible());
    QCOMPARE(m_boxes->secretPrompts.size(), 2);
    for (const auto& p : m_boxes->secretPrompts) QCOMPARE(p.title, UnlockTitle);
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(NowhereInClear(password, *f.w, *m_boxes));
  }

  // A successful change also reports with a box, so the title cannot tell success from failure and
  // the "changed" column does. With a wrong or cancelled current password the command stops after
  // one prompt, although good new entries are waiting. In "the new two differ" the second entry is
  // the old password.
  void changeServicePassword_data() {
    QTest::addColumn<QString>("current");  // "P": the password set; "W" another; null: Cancel
    QTest::addColumn<QString>("first");    // "N": the new one
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<bool>("changed");
    QTest::newRow("right, then twice the same") << "P" << "N" << "N" << 3 << "Service Password Changed - Tessaline"
                                                << true;
    QTest::newRow("wrong current") << "W" << "N" << "N" << 1 << "Wrong Service Password - Tessaline" << false;
    QTest::newRow("current cancelled") << QString() << "N" << "N" << 1 << "" << false;
    QTest::newRow("the new two differ") << "P" << "N" << "P" << 3 << "Service Passwords Differ - Tessaline" << false;
    QTest::newRow("new one cancelled") << "P" << QString() << "N" << 2 << "" << false;
  }
  void changeServicePassword() {
    QFETCH(QString, current);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, prompts);
    QFETCH(QString, boxTitle);
    QFETCH(bool, changed);
    const QString password = MadeUpDigits(8);
    const QString other = MadeUpOther(password, "0123456789");
    // The three passwords must differ in pairs. MadeUpOther() is used for both others, so the loop
    // draws again until the new one is not the wrong one too.
    QString fresh;
    do fresh = MadeUpOther(password, "0123456789");
    while (fresh == other);
    // Replaces in a copy, as the pattern is const, and leaves null alone so that it still means
    // Cancel.
    auto entry = [&](const QString& pattern) {
      return pattern.isNull() ? pattern : QString(pattern).replace("N", fresh).replace("P", password).replace("W", other);
    };
    modServicePassword::SetServicePassword(password);
    TerminalFixture f;
    f.Load();
    QAction* item = f.w->Action("mnuToolsChangeServicePassword");
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Change Service &Password..."));
    AnswerPrompt(entry(current), false);
    AnswerPrompt(entry(first), false);
    AnswerPrompt(entry(second), false);
    item->trigger();
    QCOMPARE(m_boxes->secretPrompts.size(), prompts);
    // None of the prompts of this command offers the save box, unlike the unlock prompt.
    for (const auto& p : m_boxes->secretPrompts) QVERIFY(p.saveText.isEmpty());
    QCOMPARE(m_boxes->boxes.size(), boxTitle.isEmpty() ? 0 : 1);
    if (!boxTitle.isEmpty()) QCOMPARE(m_boxes->boxes[0].title, boxTitle);
    // Exactly one of the two passwords passes afterwards: the new one after a change, otherwise
    // the old one.
    QCOMPARE(modServicePassword::Check(fresh), changed);
    QCOMPARE(modServicePassword::Check(password), !changed);
    // Changing never unlocks by itself.
    QVERIFY(!f.w->AdvancedOptionsVisible());
    QVERIFY(NowhereInClear(password, *f.w, *m_boxes));
    QVERIFY(NowhereInClear(fresh, *f.w, *m_boxes));
  }

  // A hash stored by an earlier version (one SHA-256, no iteration count)
  // still unlocks from the menu; that first right entry stores the
  // password again in today's slow form, which unlocks as well, and the
  // store on disk is the user's alone.
  void anEarlierHashUnlocksAndIsStoredInTodaysForm() {
    const QString password = MadeUpDigits(8);
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Starts from an empty section, so that no iteration count stands beside the salt and hash
    // written by hand. Its absence is what marks the earlier form.
    modServicePassword::ClearServicePassword();
    modSettings::SaveSetting(modServicePassword::Section, "Salt", QString::fromLatin1(salt.toHex()));
    modSettings::SaveSetting(modServicePassword::Section, "Hash",
                             QString::fromLatin1(modServicePassword::HashOf(salt, password).toHex()));
    QVERIFY(modSettings::Sync());
    QCOMPARE(modServicePassword::StoredState(), modServicePassword::Stored::Set);
    TerminalFixture f;
    f.Load();
    AnswerPrompt(password, false);
    f.w->Action("mnuToolsShowAdvancedOptions")->trigger();
    QVERIFY(f.w->AdvancedOptionsVisible());
    QVERIFY(m_boxes->boxes.isEmpty());
    // Written out first, since the checks below open the file by its path.
    QVERIFY(modSettings::Sync());
    QSettings onDisk(modSettings::FilePath(), QSettings::IniFormat);
    const QString section = modServicePassword::Section + "/";
    QCOMPARE(onDisk.value(section + "Iterations").toString(), QString::number(modServicePassword::HashIterations));
    // The right entry got a new salt as well, so the expected hash has to be worked out from the
    // salt found on disk, with the iteration count of today's form.
    const QByteArray newSalt = QByteArray::fromHex(onDisk.value(section + "Salt").toString().toLatin1());
    QCOMPARE(newSalt.size(), 16);
    QCOMPARE(onDisk.value(section + "Hash").toString(),
             QString::fromLatin1(
                 modServicePassword::HashOf(newSalt, password, modServicePassword::HashIterations).toHex()));
    // The mask holds the group's and the others' rights; all six must be off. The owner's own
    // rights are not looked at.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(modSettings::FilePath()) & others, QFileDevice::Permissions());
    // Today's form opens, and only for the right entry.
    QVERIFY(modServicePassword::Check(password));
    QVERIFY(!modServicePassword::Check(MadeUpOther(password, "0123456789")));
  }

  // An iteration count that does not read as a whole number from 1 counts
  // as damage, as a bad salt or hash does.
  void aDamagedIterationCountIsDamage_data() {
    QTest::addColumn<QString>("count");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "many";
    QTest::newRow("too large") << "99999999999";
  }
  void aDamagedIterationCountIsDamage() {
    QFETCH(QString, count);
    modServicePassword::SetServicePassword(MadeUpDigits(8));
    // Only the count is changed. Salt and hash stay as written, so the damage found can come from
    // nothing else.
    modSettings::SaveSetting(modServicePassword::Section, "Iterations", count);
    QCOMPARE(modServicePassword::StoredState(), modServicePassword::Stored::Damaged);
    QVERIFY(modServicePassword::DamageOf().startsWith("the iteration count is not a whole number"));
  }

  // A salt or hash that does not read as the program writes them: one box
  // naming the section and one debug-log line, then the store counts as
  // empty, so both commands go on to the new password asked twice; the new
  // one replaces the damage and unlocks.
  void aDamagedStoredPasswordIsReportedAndReplaced_data() {
    // The rest of a pattern says how the good value is changed: "-1" or "-2" cuts that many digits
    // off the end, text after it is put on, and "^" means upper case. "H-2" leaves 62 digits,
    // still whole bytes but too few. "H-1g" gives 63 digits and a g, 64 characters, so the length
    // is right and only the characters can give it away.
    QTest::addColumn<QString>("salt");  // "S": the salt written; "S" + text: changed so
    QTest::addColumn<QString>("hash");  // "H": the hash written
    QTest::addColumn<bool>("change");   // Change Service Password; else Show Advanced Options
    QTest::addColumn<bool>("damaged");
    const QString h62 = "H-2";
    // Each case runs once through Show Advanced Options and once through Change Service Password,
    // as both must deal with the damage.
    for (const bool change : {false, true}) {
      const char* via = change ? ", change" : ", show";
      QTest::addRow("short hash%s", via) << "S" << h62 << change << true;
      QTest::addRow("odd-length hash%s", via) << "S" << "H-1" << change << true;
      QTest::addRow("hash not hex%s", via) << "S" << "H-1g" << change << true;
      QTest::addRow("hash with a blank%s", via) << "S" << "H-1 " << change << true;
      QTest::addRow("short salt%s", via) << "S-2" << "H" << change << true;
      QTest::addRow("odd-length salt%s", via) << "S-1" << "H" << change << true;
      QTest::addRow("salt not hex%s", via) << "S-1z" << "H" << change << true;
      QTest::addRow("empty salt with a hash%s", via) << "" << "H" << change << true;
      QTest::addRow("a salt without a hash%s", via) << "S" << "" << change << true;
      // Upper-case digits read as the same bytes: not damaged.
      QTest::addRow("upper-case hex%s", via) << "S^" << "H^" << change << false;
    }
  }
  void aDamagedStoredPasswordIsReportedAndReplaced() {
    QFETCH(QString, salt);
    QFETCH(QString, hash);
    QFETCH(bool, change);
    QFETCH(bool, damaged);
    const QString password = MadeUpDigits(8);
    const QString fresh = MadeUpOther(password, "0123456789");
    modServicePassword::SetServicePassword(password);
    const QString goodSalt = modSettings::GetSetting(modServicePassword::Section, "Salt");
    const QString goodHash = modSettings::GetSetting(modServicePassword::Section, "Hash");
    // Drops the leading letter, which only names the value, and applies the rest to the good text.
    // With a 64-digit hash, "H-1g" has the rest "-1g": the first 63 digits plus "g". A bare "S" or
    // "H" returns the value unchanged.
    auto expand = [](const QString& pattern, const QString& good) {
      if (pattern.isEmpty()) return QString();
      QString v = good;
      const QString rest = pattern.mid(1);
      if (rest == "^") return v.toUpper();
      if (rest.startsWith("-2")) return v.left(v.size() - 2) + rest.mid(2);
      if (rest.startsWith("-1")) return v.left(v.size() - 1) + rest.mid(2);
      return v;
    };
    const QString goodIterations = modSettings::GetSetting(modServicePassword::Section, "Iterations");
    // The section is emptied and written again key by key, so an empty pattern leaves its key out
    // instead of leaving the good value in place.
    modSettings::DeleteSetting(modServicePassword::Section);
    // The hash is of the form the iteration count names: it stays.
    modSettings::SaveSetting(modServicePassword::Section, "Iterations", goodIterations);
    if (!salt.isEmpty()) modSettings::SaveSetting(modServicePassword::Section, "Salt", expand(salt, goodSalt));
    if (!hash.isEmpty()) modSettings::SaveSetting(modServicePassword::Section, "Hash", expand(hash, goodHash));
    QCOMPARE(modServicePassword::StoredState(),
             damaged ? modServicePassword::Stored::Damaged : modServicePassword::Stored::Set);
    TerminalFixture f;
    f.Load();
    // The number of replies follows the path expected. With damage the old password cannot be
    // asked for, so both commands take the new one twice. Without it, Show takes the current
    // password, and Change takes the current one and then the new one twice.
    if (damaged) {
      AnswerPrompt(fresh, false);
      AnswerPrompt(fresh, false);
    } else {
      AnswerPrompt(password, false);
      if (change) {
        AnswerPrompt(fresh, false);
        AnswerPrompt(fresh, false);
      }
    }
    if (change) f.w->Action("mnuToolsChangeServicePassword")->trigger();
    else f.w->mnuToolsShowAdvancedOptions_Click();
    // The titles are compared as a list, so their order counts: the damage is reported before the
    // change is confirmed. Show on an undamaged store gives no box.
    QStringList titles;
    for (const auto& b : m_boxes->boxes) titles << b.title;
    QStringList expected;
    if (damaged) expected << "Service Password Damaged - Tessaline";
    if (change) expected << "Service Password Changed - Tessaline";
    QCOMPARE(titles, expected);
    const QString log = f.w->ErrorLogObj()->GetErrorLog();
    // One line in the log, however often the command looks at the stored state on its way.
    QCOMPARE(log.count("is damaged"), damaged ? 1 : 0);
    if (damaged) {
      QVERIFY(m_boxes->boxes[0].text.contains("section [ServicePassword] of " + modSettings::FilePath()));
      QVERIFY2(log.contains(QString("frmTerminal: ") +
                            (change ? "mnuToolsChangeServicePassword_Click" : "mnuToolsShowAdvancedOptions_Click") +
                            " - the service password stored in section [ServicePassword] is damaged ("),
               qPrintable(log));
      // Asked twice for a new one, as on a new install.
      QCOMPARE(m_boxes->secretPrompts.size(), 2);
      QCOMPARE(m_boxes->secretPrompts[0].title,
               QString("Set Service Password - Enter New Password - Tessaline - Norvane Devices, Inc."));
    }
    // Show ends unlocked, by the old password or by the one just set; Change leaves the options
    // hidden even when it replaced a damaged password.
    QCOMPARE(f.w->AdvancedOptionsVisible(), !change);
    QCOMPARE(modServicePassword::StoredState(), modServicePassword::Stored::Set);
    // Only Show on an undamaged store keeps the old password; in the other three cases the new one
    // has taken its place.
    QCOMPARE(modServicePassword::Check(fresh), damaged || change);
    QVERIFY(NowhereInClear(fresh, *f.w, *m_boxes));
  }

  // The same signal is sent twice, first with the terminal visible and then hidden, so only the
  // visibility can make the difference.
  void vexaClosingExitsOnlyWhenTheTerminalIsHidden() {
    TerminalFixture f;
    f.Load();
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    emit f.Vexa()->Closing();
    // The absence of an exit can only be waited for: 100 ms without the signal count as none.
    QVERIFY(!unloaded.wait(100));
    f.w->hide();
    emit f.Vexa()->Closing();
    // The unload finishes through the event loop, not inside the emit, hence the wait with a
    // generous limit.
    QVERIFY(unloaded.wait(5000));
  }

  void hiddenAtStartupMacroButtonsAppearWhenFirstShown() {
    TerminalFixture f;
    // Set before Load(), because the options decide there which windows open.
    f.options = [](clsTerminalOptionsFake& o) {
      o.StartTerminal = false;
      o.StartVexa = true;
    };
    f.macroCaptions = {"Reset", "Status", "Run"};
    f.Load();
    QVERIFY(f.w->isHidden());
    QTest::qWait(20);  // the 1 ms macro-button timer ran
    QCOMPARE(f.w->MacroButtonCount(), 0);
    // The window is first shown and hidden directly; the count is read once a station has asked
    // for the terminal: three captions, three buttons.
    f.w->showMaximized();
    f.w->showNormal();
    f.w->hide();
    emit f.Arvelle()->ShowTerminal();
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.w->MacroButtonCount(), 3);
    emit f.Zephrel()->ShowTerminal();
    QCOMPARE(f.w->MacroButtonCount(), 3);  // created once
  }

  // init() points the port numbers at devices that do not exist, so each attempt to open a port
  // leaves one error box. The number of boxes is therefore the number of attempts.
  void startupRfOpensTheVexaPortOnce() {
    TerminalFixture f;
    f.options = [](clsTerminalOptionsFake& o) {
      o.StartRf = true;
      o.StartVexa = true;
      o.StartStripChart = true;
      o.StartScope = true;
    };
    f.Load();
    // The RF station asked for the port (it cannot open here: one error
    // box); Show VEXA Work Station did not ask again.
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Comm Port Open Error - Tessaline"));
    QVERIFY(f.Vexa()->Window()->isVisible());
    // Two tools were switched on in the options above, the strip chart and the scope.
    QCOMPARE(f.Vexa()->ToolShows(), 2);
    // Later, Show VEXA Work Station opens a closed port itself.
    f.w->mnuWorkStationVexa_Click();
    QCOMPARE(m_boxes->boxes.size(), 2);
  }

  void showArvelleOpensTheTerminalPortAndPlacesItOnce() {
    TerminalFixture f;
    f.Load();
    f.w->move(100, 80);
    f.w->mnuWorkStationArvelle_Click();
    QCOMPARE(m_boxes->boxes.size(), 1);  // the closed terminal port was asked to open
    QWidget* a = f.Arvelle()->Window();
    QVERIFY(a->isVisible());
    // The first show places the station 60 pixels right of and below the terminal: (100, 80) gives
    // (160, 140).
    QCOMPARE(a->pos(), QPoint(100 + 60, 80 + 60));
    // Stands for the user moving the station; the second show must leave it there.
    a->move(300, 300);
    f.w->mnuWorkStationArvelle_Click();
    QCOMPARE(a->pos(), QPoint(300, 300));
  }

  void showZephrelOpensItsPortAndPlacesItOnce() {
    TerminalFixture f;
    f.Load();
    f.w->move(10, 20);
    f.w->mnuWorkStationZephrel_Click();
    // Unlike the position, which is set on the first show only, the port is asked to open at each
    // show: 1 here, 2 after the second.
    QCOMPARE(f.Zephrel()->PortOpens(), 1);
    QCOMPARE(f.Zephrel()->Window()->pos(), QPoint(10 + 100, 20 + 100));
    f.Zephrel()->Window()->move(5, 5);
    f.w->mnuWorkStationZephrel_Click();
    QCOMPARE(f.Zephrel()->PortOpens(), 2);
    QCOMPARE(f.Zephrel()->Window()->pos(), QPoint(5, 5));
  }

  void arvelleRelaysActOnTheTerminalPort() {
    TerminalFixture f;
    f.Load();
    emit f.Arvelle()->SetBaudRate(9600);
    QCOMPARE(f.Ports()->BaudRate(M::TerminalPortIndex), 9600);
    emit f.Arvelle()->SetFlowControlXOnXOff();
    // The answer comes back through the reference argument, so the handler must run inside the
    // emit. The start value -1 would remain if nobody answered.
    int flow = -1;
    emit f.Arvelle()->GetFlowControl(flow);
    QCOMPARE(flow, 1);
    emit f.Arvelle()->SetPortType(1);
    QCOMPARE(f.Ports()->PortType(M::TerminalPortIndex), 1);
    // The new channel went to every user of the terminal port.
    QCOMPARE(f.Arvelle()->IOChannel(), f.Ports()->TerminalIOChannelObj());
    QCOMPARE(f.Recipe()->IOChannel(), f.Ports()->TerminalIOChannelObj());
    // From type 1 the terminal port goes back to 0; the VEXA port has a further type, 2, in its
    // round.
    emit f.Arvelle()->CyclePortType();
    QCOMPARE(f.Ports()->PortType(M::TerminalPortIndex), 0);
  }

  void vexaRelaysActOnTheVexaPort() {
    TerminalFixture f;
    f.Load();
    emit f.Vexa()->SetPortNumber(4);
    QCOMPARE(f.Ports()->SerialPortNumber(M::VexaPortIndex), 4);
    // The terminal's own port number stays at 1, so the relay changed the VEXA port alone.
    QCOMPARE(f.Ports()->SerialPortNumber(M::TerminalPortIndex), 1);
    emit f.Vexa()->CyclePortType();
    emit f.Vexa()->CyclePortType();
    QCOMPARE(f.Ports()->VexaPortType(), 2);
    // With type 2 the VEXA station works on the terminal port's channel instead of one of its own.
    // The next step of the round leads back to 0.
    QCOMPARE(f.Vexa()->IOChannel(), f.Ports()->TerminalIOChannelObj());
    emit f.Vexa()->CyclePortType();
    QCOMPARE(f.Ports()->VexaPortType(), 0);
    // The timeout is changed after Load(), so the station can have 7.5 only if the signal makes
    // the terminal read the option again.
    f.Options()->Timeout = 7.5f;
    emit f.Vexa()->SetRetryTimeout();
    QCOMPARE(f.Vexa()->VexaProtocolTimeout(), 7.5f);
    QSignalSpy status(f.w.get(), &frmTerminal::VexaConnectionStatusChanged);
    emit f.Vexa()->UpdateConnectionStatus("Connecting");
    QCOMPARE(status.size(), 1);
    emit f.Vexa()->ShowTerminalOptions();
    QCOMPARE(f.Options()->ModalShows, 1);
  }

  // Stored positions are in units of 15 to the pixel: 1500 is pixel 100. Each instance already
  // counted adds 330 units, or 22 pixels: one gives 1830, pixel 122, and two give 2160, pixel 144.
  // In "alone" the stored count of 5 has no effect, since no other instance is running.
  void instanceOffsetThroughTheWindow_data() {
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("alone") << false << "5" << QPoint(1500 / 15, 1200 / 15);
    QTest::newRow("second") << true << "1" << QPoint(1830 / 15, 1530 / 15);
    QTest::newRow("third") << true << "2" << QPoint(2160 / 15, 1860 / 15);
  }
  void instanceOffsetThroughTheWindow() {
    QFETCH(bool, other);
    QFETCH(QString, count);
    QFETCH(QPoint, pos);
    modSettings::SaveSetting(S, "WindowLeft", "1500");
    modSettings::SaveSetting(S, "WindowTop", "1200");
    modSettings::SaveSetting(S, "AppInstanceCount", count);
    TerminalFixture f;
    f.Load(QString(), other);
    QCOMPARE(f.w->pos(), pos);
  }

  // The normal window is saved in the same units: 100, 80, 600 and 400 pixels times 15 give 1500,
  // 1200, 9000 and 6000. A maximised one saves its position and state 2 but keeps the stored size.
  // A minimised one keeps all four old values and is saved as state 0, so the next start does not
  // come up minimised.
  void exitSavesGeometryByWindowState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("want");  // left, top, width, height, state
    QTest::newRow("normal") << 0 << QStringList({"1500", "1200", "9000", "6000", "0"});
    QTest::newRow("maximised") << 2 << QStringList({"?", "?", "111", "222", "2"});
    QTest::newRow("minimised") << 1 << QStringList({"7", "8", "111", "222", "0"});
  }
  void exitSavesGeometryByWindowState() {
    QFETCH(int, state);
    QFETCH(QStringList, want);
    // Odd values that no window here would produce, so a value left alone can be told from one
    // written at exit.
    modSettings::SaveSetting(S, "WindowLeft", "7");
    modSettings::SaveSetting(S, "WindowTop", "8");
    modSettings::SaveSetting(S, "WindowWidth", "111");
    modSettings::SaveSetting(S, "WindowHeight", "222");
    modSettings::SaveSetting(S, "WindowState", "0");
    TerminalFixture f;
    f.Load();
    f.w->SetHistoryVisible(true);
    f.w->setHistoryHeight(1500);
    f.w->setGeometry(100, 80, 600, 400);
    // setGeometry() places the area inside the frame, move() the frame itself. The move comes last
    // so that pos() is (100, 80) even where the window has a frame.
    f.w->move(100, 80);
    if (state == 2) f.w->setWindowState(Qt::WindowMaximized);
    if (state == 1) f.w->setWindowState(Qt::WindowMinimized);
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    f.w->mnuFileExit_Click();
    // The settings are read only after the unload has finished, because the exit returns before
    // that.
    QVERIFY(unloaded.wait(5000));
    QStringList got;
    for (const char* k : {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight", "WindowState"})
      got << modSettings::GetSetting(S, k);
    // Where a maximised window lies depends on the platform, so its position is taken over from
    // the result. That it is no longer the 7 stored before shows that it was written.
    if (want[0] == "?") {  // wherever the maximised window lies
      want[0] = got[0];
      want[1] = got[1];
      QVERIFY(got[0] != "7");
    }
    QCOMPARE(got, want);
    QCOMPARE(modSettings::GetSetting(S, "HistoryOpen"), QString("True"));
    QCOMPARE(modSettings::GetSetting(S, "HistoryHeight"), QString("1500"));
  }

  void maximisedAtStartup() {
    modSettings::SaveSetting(S, "WindowState", "2");
    TerminalFixture f;
    f.Load();
    QVERIFY(f.w->isMaximized());
    QCOMPARE(f.w->LastWindowState(), 2);
  }

  void rightClickOnTheWindowShowsTheMacroMenu() {
    TerminalFixture f;
    f.Load();
    QStringList items;
    for (QAction* a : f.w->PopupFormMacro()->actions()) items << a->text();
    QCOMPARE(items, QStringList({"Add Macro &Button...", "De&lete All Macro Buttons..."}));
    QTest::mouseRelease(f.w.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!f.w->PopupFormMacro()->isVisible());
    // The release alone opens the menu. It must open without blocking, as the check for it comes
    // next in the same function.
    QTest::mouseRelease(f.w.get(), Qt::RightButton, {}, QPoint(2, 2));
    QVERIFY(f.w->PopupFormMacro()->isVisible());
    f.w->PopupFormMacro()->hide();
    f.w->move(40, 40);
    f.w->PopupFormMacro()->actions().first()->trigger();
    // The macro window opens 40 pixels right of and below the terminal: (40, 40) gives (80, 80).
    QCOMPARE(f.w->AddMacroButtons()->Window()->pos(), QPoint(80, 80));
    QVERIFY(f.w->AddMacroButtons()->Window()->isVisible());
  }

  void hooksFollowTheVexaStationAndTheHistoryPane() {
    TerminalFixture f;
    f.Load();
    QWidget* v = f.Vexa()->Window();
    v->show();
    // Showing the window may already have counted as a move, so the test compares with this value
    // and not with zero.
    const int before = f.Vexa()->Moves();
    v->move(v->pos() + QPoint(25, 10));
    // The move may be reported later through the event loop, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(f.Vexa()->Moves() > before);
    // A scroll of the history pane gives it the keyboard focus.
    f.w->SetHistoryVisible(true);
    // The focus is put on the other pane first; otherwise the history pane might have had it
    // before the scroll.
    f.w->TerminalPane()->setFocus();
    // Enough lines to exceed the pane's height, so that a single scroll step really moves the bar.
    f.w->HistoryPane()->setPlainText(QString("line\n").repeated(500));
    f.w->HistoryPane()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // focusWidget() gives the child that holds the focus within this window, even if the window is
    // not the active one on the desktop.
    QCOMPARE(f.w->focusWidget(), static_cast<QWidget*>(f.w->HistoryPane()));
  }

  void eventWaitEndsAtItsLimit() {
    QElapsedTimer t;
    t.start();
    // A condition that stays false ends the wait with false, and not before the 60 ms are over.
    QVERIFY(!modEventWait::ProcessEventsUntil([] { return false; }, 60));
    QVERIFY(t.elapsed() >= 60);
    bool flag = false;
    // The timer can fire only if the wait keeps the event loop running; the limit of 5000 ms is
    // far off and only ends a failed run.
    QTimer::singleShot(10, [&] { flag = true; });
    QVERIFY(modEventWait::ProcessEventsUntil([&] { return flag; }, 5000));
    // Even with a limit of 0 the condition is looked at once, so something already true is not
    // reported as timed out.
    QVERIFY(modEventWait::ProcessEventsUntil([] { return true; }, 0));
  }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmTerminalHub)
#include "tst_frmTerminalHub.moc"
