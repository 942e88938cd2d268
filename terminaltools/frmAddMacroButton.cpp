/*
 * Builds the modeless window that turns typed text or a recipe file into a new macro button. Text
 * goes straight into the shared button list, while a recipe is first loaded by a short-lived
 * frmRecipeBuilder and written to the numbered file that the new button names. The list and the
 * log arrive through setters after construction, and without a list no button is added.
 * ButtonAdded follows the call into the list, so a listener finds the list already told. Keys
 * pressed in the child widgets pass through an event filter that shares HandleKey with the window
 * itself.
 */
#include "terminaltools/frmAddMacroButton.h"

#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modProgram.h"
#include "framectl/modFrames.h"
#include "terminal/IMacroButtons.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmRecipeBuilder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {
using Icon = IDialogService::Icon;

QString T(const char* s) { return QString::fromLatin1(s); }

// Twips, 1440 to the inch. The frames start at 120 and are 10935 wide, so a width of 11175 leaves
// the same 120 free on the right.
constexpr int ClientWidth = 11175;
constexpr int ClientHeight = 3345;
const QString RecipeFilter = QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*");
// Stands for a carriage return at the end of a stored text, which is why typed text that contains
// it is refused.
const QString CrMarker = QStringLiteral("(CR)");

// Returns the widget with its own type, so that creating, naming and placing it fit in one
// expression.
template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(w, left, top, width, height);
  return w;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name, int left, int top, int width) {
  auto* b = Place(new QPushButton(QString::fromLatin1(text), parent), name, left, top, width, 375);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

// The default folder provider is a function, so the folder is looked up at each recipe copy and
// not once here. The event filters go on last because findChildren sees just the widgets that
// exist by then; a widget created after that loop would miss the shortcuts.
frmAddMacroButton::frmAddMacroButton(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dataFolder([] { return modMain::GetDataFolder(); }) {
  setObjectName(QStringLiteral("frmAddMacroButton"));
  setWindowTitle(modProgram::Caption(QStringLiteral("Add Macro Button")));
  modLook::ApplyDialogLook(this);
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);

  lblInstructions = Place(new QLabel(T("Please enter the text or recipe that you wish to transmit each time the "
                                       "macro button is pressed."),
                                     this),
                          "lblInstructions", 120, 120, 8415, 255);

  fmeAddText = modFrames::AddFrame(this, QStringLiteral("fmeAddText"), T("Add Text Macro Button"), 120, 480, 10935,
                                   855);
  lblAddText = Place(new QLabel(T("Text:"), fmeAddText), "lblAddText", 240, 390, 1215, 255);
  txtAddText = Place(new QLineEdit(fmeAddText), "txtAddText", 720, 360, 4215, 360);
  {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    txtAddText->setFont(f);
  }
  chkAddTextAppendCr =
      Place(new QCheckBox(T("Append Carriage Return"), fmeAddText), "chkAddTextAppendCr", 5040, 405, 2535, 255);
  chkAddTextAppendCr->setChecked(true);
  cmdAddText = Button(fmeAddText, "Add Text Macro Button", "cmdAddText", 7680, 360, 3015);

  fmeAddRecipe = modFrames::AddFrame(this, QStringLiteral("fmeAddRecipe"), T("Add Recipe Macro Button"), 120, 1440,
                                     10935, 1335);
  lblAddRecipeCaption =
      Place(new QLabel(T("Button Caption:"), fmeAddRecipe), "lblAddRecipeCaption", 240, 390, 1695, 255);
  txtAddRecipeCaption = Place(new QLineEdit(fmeAddRecipe), "txtAddRecipeCaption", 2040, 360, 3975, 360);
  lblAddRecipeFileName =
      Place(new QLabel(T("Recipe File Name:"), fmeAddRecipe), "lblAddRecipeFileName", 240, 870, 1695, 255);
  txtAddRecipeFileName = Place(new QLineEdit(fmeAddRecipe), "txtAddRecipeFileName", 2040, 840, 3975, 360);
  cmdAddRecipeBrowse = Button(fmeAddRecipe, "Browse...", "cmdAddRecipeBrowse", 6120, 840, 1335);
  cmdAddRecipe = Button(fmeAddRecipe, "Add Recipe Macro Button", "cmdAddRecipe", 7680, 840, 3015);
  cmdClose = Button(this, "Close", "cmdClose", 9720, 2880, 1335);

  connect(cmdAddText, &QPushButton::clicked, this, &frmAddMacroButton::cmdAddText_Click);
  connect(cmdAddRecipe, &QPushButton::clicked, this, &frmAddMacroButton::cmdAddRecipe_Click);
  connect(cmdAddRecipeBrowse, &QPushButton::clicked, this, &frmAddMacroButton::cmdAddRecipeBrowse_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmAddMacroButton::cmdClose_Click);

  // The window sees every key first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmAddMacroButton::~frmAddMacroButton() = default;

// Shares ownership of the list until Unload. With a null list the text checks still show their
// boxes, but nothing is added.
void frmAddMacroButton::setMacroButtonsObj(std::shared_ptr<IMacroButtons> objNewMacroButtons) {
  m_macros = std::move(objNewMacroButtons);
}

void frmAddMacroButton::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

void frmAddMacroButton::Form_Load() {
  modMain::SetWindowIcon(this, QStringLiteral("TS_MACROADD"), false, true, false);
}

void frmAddMacroButton::Unload() {
  // Has to be set before close(), because closeEvent otherwise refuses the close and merely hides
  // the window.
  m_unloading = true;
  close();
  m_macros.reset();
  m_log.Set(nullptr);
}

// ---- Text buttons ----

void frmAddMacroButton::cmdAddText_Click() {
  const QString text = txtAddText->text();
  if (text.isEmpty()) {
    modDialogs::Service().MessageBox(this, Icon::Information, modProgram::BoxTitle(T("No Text Entered")),
                                     T("The macro button text is empty.  It will not be added to the terminal."));
    modMain::SelectAllInTextBox(this, txtAddText);
    return;
  }
  if (text.contains(CrMarker)) {
    modDialogs::Service().MessageBox(
        this, Icon::Information, modProgram::BoxTitle(T("Invalid Text")),
        T("The string \"(CR)\" was found in the text.  This is the only character sequence that is not allowed "
          "embedded in a text macro button.  If you need to send this string use a recipe to send the bytes "
          "individually."));
    modMain::SelectAllInTextBox(this, txtAddText);
    return;
  }
  if (!m_macros) return;
  // With the box ticked, "RUN" is stored as "RUN(CR)"; without it, as "RUN". The same string is
  // passed for both arguments.
  const QString stored = chkAddTextAppendCr->isChecked() ? text + CrMarker : text;
  m_macros->AddTextButton(stored, stored);
  emit ButtonAdded();
}

// ---- Recipe buttons ----

void frmAddMacroButton::RecipeFileErrorBox() {
  // One box covers each way CopyRecipe can fail, a missing data folder and a failed write
  // included.
  modDialogs::Service().MessageBox(
      this, Icon::Warning, modProgram::BoxTitle(T("Recipe File Error")),
      T("There was an error while validating the recipe file.  The file may have been moved, may be in an incorrect "
        "format, or may contain invalid data.  Please check that the file exists and it is in the correct format."));
}

// The caller must have checked m_macros, which is used here without a test. The name is filled in
// once the source file has opened, so it means something only when the result is true.
bool frmAddMacroButton::CopyRecipe(QString& strNumberedName) {
  // Without a data folder a relative name would read and write whatever
  // folder is current, and the button would later play another file.
  const QString folder = m_dataFolder ? m_dataFolder() : QString();
  if (folder.isEmpty()) {
    m_log.LogError(T("frmAddMacroButton: cmdAddRecipe_Click - no data folder"));
    return false;
  }
  frmRecipeBuilder builder;
  builder.setErrorLogObj(m_log.Shared());
  if (!m_recipeTemplate.isEmpty()) builder.Model().setTemplateFileName(m_recipeTemplate);
  // Quiet and without the append question, since this builder is never shown and the caller
  // reports a failure itself.
  bool copied = builder.RecipeOpen(txtAddRecipeFileName->text(), true, false);
  if (copied) {
    // The size is the next free index: with three buttons, 0 to 2, the copy takes the name for
    // index 3.
    strNumberedName = clsMacroButtons::NumberedFileName(m_macros->Size());
    // The two parts are joined as they are, so the folder has to end with its own separator.
    copied = builder.RecipeSave(folder + strNumberedName, true);
  }
  builder.Unload();
  return copied;
}

void frmAddMacroButton::cmdAddRecipe_Click() {
  if (!m_macros) return;
  QString numbered;
  // The file comes before the button, so a failed copy leaves the list as it was.
  if (!CopyRecipe(numbered)) {
    RecipeFileErrorBox();
    return;
  }
  m_macros->AddRecipeButton(txtAddRecipeCaption->text(), numbered);
  emit ButtonAdded();
}

void frmAddMacroButton::cmdAddRecipeBrowse_Click() {
  // An exception must not leave a slot and pass into Qt's event loop, so it ends in the log here.
  try {
    const auto chosen = modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(T("Open Recipe")), RecipeFilter, this);
    if (chosen == modMain::DialogResult::NoFileName)
      m_log.LogError(T("frmAddMacroButton: cmdAddRecipeBrowse_Click - no file name was chosen"));
    if (chosen != modMain::DialogResult::Chosen) return;
    txtAddRecipeFileName->setText(cdlFiles.FileName);
  } catch (const std::exception& e) {
    m_log.LogError(T("frmAddMacroButton: cmdAddRecipeBrowse_Click - ") + QString::fromLocal8Bit(e.what()));
  }
}

// ---- Closing and keys ----

void frmAddMacroButton::cmdClose_Click() { hide(); }

void frmAddMacroButton::closeEvent(QCloseEvent* e) {
  // The flag is set by Unload alone; a close from the title bar hides the window and keeps its
  // entries.
  if (m_unloading) {
    e->accept();
    return;
  }
  e->ignore();
  hide();
}

void frmAddMacroButton::keyPressEvent(QKeyEvent* e) {
  // Passing the window as the watched object means that Return is not taken here, since it belongs
  // to the text box.
  if (HandleKey(this, e)) return;
  QWidget::keyPressEvent(e);
}

bool frmAddMacroButton::HandleKey(QObject* watched, QKeyEvent* k) {
  // The keypad flag is masked out so that it does not count as a modifier in the comparisons
  // below.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  switch (k->key()) {
    case Qt::Key_A:
      if (mods != Qt::ControlModifier) return false;
      modMain::SelectAllActiveControl();
      return true;
    case Qt::Key_Escape:
      if (mods != Qt::NoModifier) return false;
      cmdClose->click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // From the other widgets Return is left to its normal handling, so it adds no recipe button.
      if (watched != txtAddText) return false;
      cmdAddText_Click();
      // Selects the text after a successful add as well, so the next typing replaces it.
      modMain::SelectAllInTextBox(this, txtAddText);
      return true;
    default:
      return false;
  }
}

bool frmAddMacroButton::eventFilter(QObject* watched, QEvent* event) {
  // The key handler gets the watched widget, because the meaning of Return depends on where it was
  // pressed. The second function names the line edit behind the event, or null for the widgets
  // that take no text.
  const bool taken = modMain::FilterTextEntryEvent(
      event, [&](QKeyEvent* k) { return HandleKey(watched, k); },
      [&]() -> QLineEdit* {
        if (watched == txtAddText || watched == txtAddRecipeCaption || watched == txtAddRecipeFileName)
          return static_cast<QLineEdit*>(watched);
        return nullptr;
      });
  return taken || QWidget::eventFilter(watched, event);
}
