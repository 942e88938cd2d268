#include "terminal/clsTerminalFileMenu.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "terminal/ITransmitOptions.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalFileCommands.h"
#include "terminal/clsTextSendCommands.h"
#include "terminal/clsTransmitOptionValues.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/ITerminalOptionsDialog.h"
#include "terminal/modTerminalSelection.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <exception>

clsErrorLog& clsTerminalFileMenu::StepLog() { return *m_frm->ErrorLogObj(); }

// The transmit options as the options dialog holds them at each read; the
// stored defaults while there is none.
class clsTerminalFileMenu::TransmitOptions : public ITransmitOptions {
 public:
  explicit TransmitOptions(ITerminalFileMenuHost* frm) : m_frm(frm) {}
  qint32 TransmitDelayBytes() const override {
    return Options() ? Options()->TransmitDelayBytes() : m_defaults.TransmitDelayBytes();
  }
  qint32 TransmitDelayMsec() const override {
    return Options() ? Options()->TransmitDelayMsec() : m_defaults.TransmitDelayMsec();
  }
  bool SendLineFeeds() const override { return Options() ? Options()->SendLineFeeds() : m_defaults.SendLineFeeds(); }

 private:
  ITerminalOptionsDialog* Options() const { return m_frm->Options(); }
  ITerminalFileMenuHost* m_frm;
  clsTransmitOptionValues m_defaults;
};

clsTerminalFileMenu::clsTerminalFileMenu(ITerminalFileMenuHost* frm, QMenu* mnuFile, QAction* mnuFileExit,
                                         QMenu* mnuEdit)
    : QObject(frm->TerminalWindow()), m_frm(frm), m_transmit(new TransmitOptions(frm)) {
  auto add = [this](QMenu* menu, QAction* before, const char* name, const QString& caption, auto slot,
                    const QKeySequence& key = {}) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    menu->insertAction(before, a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  auto separator = [](QMenu* menu, QAction* before, const char* name) {
    QAction* s = menu->insertSeparator(before);
    s->setObjectName(QString::fromLatin1(name));
  };
  using F = clsTerminalFileMenu;
  QAction* exit = mnuFileExit;
  add(mnuFile, exit, "mnuFileStartLogging", QStringLiteral("&Start Terminal Logging..."), &F::mnuFileStartLogging_Click,
      QKeySequence(Qt::CTRL | Qt::Key_S));
  add(mnuFile, exit, "mnuFileStopLogging", QStringLiteral("Stop Terminal &Logging"), &F::mnuFileStopLogging_Click,
      QKeySequence(Qt::CTRL | Qt::Key_L));
  separator(mnuFile, exit, "mnuFileDash1");
  add(mnuFile, exit, "mnuFileOpenRecipe", QStringLiteral("Open R&ecipe..."), &F::mnuFileOpenRecipe_Click,
      QKeySequence(Qt::CTRL | Qt::Key_E));
  separator(mnuFile, exit, "mnuFileDash2");
  add(mnuFile, exit, "mnuFileSaveTerminalAs", QStringLiteral("Save &Terminal As..."), &F::mnuFileSaveTerminalAs_Click);
  add(mnuFile, exit, "mnuFileSaveHistoryAs", QStringLiteral("Save &History As..."), &F::mnuFileSaveHistoryAs_Click,
      QKeySequence(Qt::CTRL | Qt::Key_H));
  add(mnuFile, exit, "mnuFileSaveSelectedHistoryAs", QStringLiteral("Save Selected H&istory As..."),
      &F::mnuFileSaveSelectedHistoryAs_Click);
  separator(mnuFile, exit, "mnuFileDash3");
  add(mnuFile, exit, "mnuFilePrintTerminal", QStringLiteral("P&rint Terminal..."), &F::mnuFilePrintTerminal_Click);
  add(mnuFile, exit, "mnuFilePrintHistory", QStringLiteral("&Print History..."), &F::mnuFilePrintHistory_Click,
      QKeySequence(Qt::CTRL | Qt::Key_P));
  separator(mnuFile, exit, "mnuFileDash4");
  add(mnuFile, exit, "mnuFileSendTextFile", QStringLiteral("Send Text &File..."), &F::mnuFileSendTextFile_Click,
      QKeySequence(Qt::CTRL | Qt::Key_F));
  separator(mnuFile, exit, "mnuFileDash5");
  add(mnuFile, exit, "mnuFileHexToBin", QStringLiteral("Convert Hex to Bin..."), &F::mnuFileHexToBin_Click);
  separator(mnuFile, exit, "mnuFileDash6");

  add(mnuEdit, nullptr, "mnuEditCopy", QStringLiteral("&Copy"), &F::mnuEditCopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C))
      ->setEnabled(false);
  add(mnuEdit, nullptr, "mnuEditPaste", QStringLiteral("&Paste"), &F::mnuEditPaste_Click,
      QKeySequence(Qt::CTRL | Qt::Key_V))
      ->setEnabled(false);
  add(mnuEdit, nullptr, "mnuEditSelectAll", QStringLiteral("Select &All"), &F::mnuEditSelectAll_Click,
      QKeySequence(Qt::CTRL | Qt::Key_A))
      ->setEnabled(false);

  m_files = new clsTerminalFileCommands(frm->TerminalWindow(), this);
  m_files->setFileDialogState(&cdlFiles);
  connect(m_files, &clsTerminalFileCommands::LoggingChanged, this, &clsTerminalFileMenu::UpdateLoggingControls);
}

clsTerminalFileMenu::~clsTerminalFileMenu() { delete m_transmit; }

void clsTerminalFileMenu::Load(frmWaitCancelProgress* objSendProgress) {
  if (!m_send) {
    m_send = new clsTextSendCommands(m_frm->TerminalWindow(), objSendProgress, this);
    m_send->setFileDialogState(&cdlFiles);
    m_send->setTransmitOptions(m_transmit);
    m_send->setTerminalPaneActiveFn([this] {
      QWidget* active = m_frm->TerminalWindow()->focusWidget();
      return active && active == m_frm->TerminalPane();
    });
  }
  m_send->setErrorLogObj(m_frm->ErrorLogObj());
  m_send->setIOChannelObj(m_channel);
  m_files->setErrorLogObj(m_frm->ErrorLogObj());
  m_files->setScreenEngine(m_frm->ScreenEngine());
  UpdateLoggingControls();
}

void clsTerminalFileMenu::setIOChannelObj(IIOChannel* objChannel) {
  m_channel = objChannel;
  if (m_send) m_send->setIOChannelObj(objChannel);
}

void clsTerminalFileMenu::Unload() {
  Step([&] {
    if (m_send) m_send->setUnloading(true);
  });
  Step([&] {
    if (m_files->Logging()) m_files->StopLogging();
  });
}

void clsTerminalFileMenu::UpdateLoggingControls() {
  const bool on = m_files->Logging();
  Step([&] {
    if (QAction* a = m_frm->Action(QStringLiteral("mnuFileStartLogging"))) a->setEnabled(!on);
    if (QAction* a = m_frm->Action(QStringLiteral("mnuFileStopLogging"))) a->setEnabled(on);
  });
  Step([&] {
    // The toolbar's logging buttons follow the two items; panel 2 of the
    // terminal status bar says the state.
    if (auto* bar = m_frm->TerminalWindow()->findChild<clsPanelStatusBar*>(QStringLiteral("sbrTerminalStatus")))
      bar->setPanelText(2, m_files->LoggingStatusText());
  });
}

QString clsTerminalFileMenu::TerminalText() const {
  const clsScreenEngine* e = m_frm->ScreenEngine();
  return e ? e->TerminalBuf().text : QString();
}

QString clsTerminalFileMenu::RefreshedHistoryText() const {
  clsScreenEngine* e = m_frm->ScreenEngine();
  if (!e) return QString();
  e->RefreshHistory(true);
  const qint32 mode = m_frm->Options() ? m_frm->Options()->HistoryCharacterPrintMode() : 0;
  const TerminalBuffer* b = e->HistoryBuffer(mode);
  return b ? b->text : QString();
}

QPlainTextEdit* clsTerminalFileMenu::HistoryBox() const { return m_frm->HistoryPane(); }

QString clsTerminalFileMenu::SelectedHistoryText() const {
  QPlainTextEdit* box = HistoryBox();
  if (!box) return QString();
  const QTextCursor c = box->textCursor();
  if (!c.hasSelection()) return QString();
  if (auto* pane = qobject_cast<clsHistoryPane*>(box->parentWidget()))
    return modTerminalSelection::SourceText(pane->SourceText(), c.selectionStart(), c.selectionEnd());
  // A box without its given text: its own line breaks become CR LF.
  QString s = c.selectedText();
  s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return s;
}

void clsTerminalFileMenu::mnuFileStartLogging_Click() { m_files->StartLogging(); }
void clsTerminalFileMenu::mnuFileStopLogging_Click() { m_files->StopLogging(); }

void clsTerminalFileMenu::mnuFileOpenRecipe_Click() {
  const auto chosen = modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Open Recipe")),
                                              QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*"), this);
  if (chosen == modMain::DialogResult::NoFileName)
    m_frm->ErrorLogObj()->LogError(QStringLiteral("frmTerminal: mnuFileOpenRecipe_Click - no file name was chosen"));
  if (chosen != modMain::DialogResult::Chosen) return;
  IRecipeBuilder* recipe = m_frm->RecipeBuilder();
  if (!recipe) return;
  // Shown as its own menu command shows it, then the file opened in it.
  if (QAction* show = m_frm->Action(QStringLiteral("mnuToolsRecipeBuilder")))
    show->trigger();
  else if (recipe->Window())
    recipe->Window()->show();
  recipe->RecipeOpen(cdlFiles.FileName, false, true);
}

void clsTerminalFileMenu::mnuFileSaveTerminalAs_Click() { m_files->SaveTerminalAs(TerminalText()); }
void clsTerminalFileMenu::mnuFileSaveHistoryAs_Click() {
  m_files->SaveHistoryAs([this] { return RefreshedHistoryText(); });
}
void clsTerminalFileMenu::mnuFileSaveSelectedHistoryAs_Click() { m_files->SaveSelectedHistoryAs(SelectedHistoryText()); }
void clsTerminalFileMenu::mnuFilePrintTerminal_Click() { m_files->PrintTerminal(TerminalText()); }
void clsTerminalFileMenu::mnuFilePrintHistory_Click() {
  m_files->PrintHistory(SelectedHistoryText(), [this] { return RefreshedHistoryText(); });
}
void clsTerminalFileMenu::mnuFileSendTextFile_Click() {
  if (m_send) m_send->mnuFileSendTextFile_Click();
}
void clsTerminalFileMenu::mnuFileHexToBin_Click() { m_files->HexToBin(); }

void clsTerminalFileMenu::mnuEditCopy_Click() {
  Step([] { modMain::CopyActiveControl(); });
}

void clsTerminalFileMenu::mnuEditPaste_Click() {
  if (m_send) m_send->mnuEditPaste_Click();
}

void clsTerminalFileMenu::mnuEditSelectAll_Click() {
  Step([&] {
    if (QPlainTextEdit* box = HistoryBox()) modMain::SelectAllInTextBox(m_frm->TerminalWindow(), box);
  });
}
