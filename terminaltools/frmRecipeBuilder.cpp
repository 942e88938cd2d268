/*
 * Builds the recipe editor window and keeps its controls in step with two members: m_model holds
 * the steps, the selection and the loop settings, and m_runner runs the recipe over the channel.
 * Edits go to the model, whose signals then refresh the list and the loop combo; m_syncing is set
 * during those refreshes so that they are not taken for user input. UpdateRecipeButtons works out
 * the enabled states from both members and is called after changes to them. The step list reports
 * drops and right clicks and leaves the moving to the window. Recipes can also be saved to
 * numbered files that macro buttons name.
 */
#include "terminaltools/frmRecipeBuilder.h"

#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "framectl/modFrames.h"
#include "io/IIOChannel.h"
#include "terminal/IMacroButtons.h"
#include "terminaltools/clsMacroButtons.h"
#include "terminaltools/frmRecipeBuilderPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QUuid>
#include <exception>

namespace {
using Icon = IDialogService::Icon;

QString T(const char* s) { return QString::fromLatin1(s); }

constexpr int ClientWidth = 9480;
constexpr int ClientHeight = 8175;
// In twips like the client size. The bar takes the bottom 375 of 8175, so it starts at 7800, below
// the Close button, which ends at 7320 + 375 = 7695.
constexpr int StatusBarHeight = 375;
const QString RecipeFilter = QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*");

// The text is the caption in the combo and the value travels as item data, so ByteText never has
// to parse a caption.
struct ByteEntry {
  const char* text;
  int value;
};
constexpr ByteEntry ByteList[] = {{"08 (Backspace)", 8},        {"09 (Tab)", 9},
                                  {"0A (Line Feed)", 10},       {"0D (Carriage Return)", 13},
                                  {"18 (Cancel - Ctrl+X)", 24}, {"1B (Escape)", 27}};

template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(w, left, top, width, height);
  return w;
}

// The fixed left edge of 5690 puts the arrows just beside the step list, which ends at 240 + 5415
// = 5655 in the same frame.
QPushButton* ArrowButton(QWidget* parent, const char* name, QStyle::StandardPixmap arrow, const char* tip, int top) {
  auto* b = Place(new QPushButton(parent), name, 5690, top, 375, 615);
  b->setIcon(parent->style()->standardIcon(arrow));
  b->setToolTip(QString::fromLatin1(tip));
  b->setAutoDefault(false);
  return b;
}

// Keys from the numeric keypad carry a flag of their own, which must not count as a modifier;
// otherwise Delete on the keypad would be refused.
bool NoModifier(const QKeyEvent* k) {
  return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}  // namespace

// ---- The step list ----

clsRecipeStepList::clsRecipeStepList(QWidget* parent)
    : QListWidget(parent), m_token(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  // The random token made above identifies this one list object. A drag from the list of a second
  // builder window has the same format but another token, and is refused.
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Turns a height in the viewport into a row, on the assumption that the rows are as tall as the
// first one. With rows of 20 pixels, row 3 at the top and y = 45, the result is 45 / 20 + 3 = 5.
// In a list of five rows that is clamped to 4, so a drop below the last step counts as a drop on
// it. An empty list gives -1.
int clsRecipeStepList::ListIndexFromY(int y) const {
  if (count() == 0) return -1;
  // At least 1, because the height is the divisor below.
  const int itemHeight = std::max(1, visualItemRect(item(0)).height());
  const QModelIndex top = indexAt(QPoint(1, 1));
  const int row = y / itemHeight + (top.isValid() ? top.row() : 0);
  return std::clamp(row, 0, count() - 1);
}

// Remembers the dragged row as well as building the data, because the payload holds the token and
// not the row number. The caller has to take over the returned object; startDrag hands it to the
// drag.
QMimeData* clsRecipeStepList::BeginRowDrag() {
  m_dragSource = currentRow();
  auto* data = new QMimeData;
  data->setData(RowMimeType, m_token.toLatin1());
  return data;
}

// The token alone is not enough: the source row must also be set, which ties the data to a drag
// still in progress.
bool clsRecipeStepList::IsOwnRowDrag(const QMimeData* data) const {
  return data && data->hasFormat(RowMimeType) && data->data(RowMimeType) == m_token.toLatin1() &&
         m_dragSource >= 0;
}

// Replaces the base class's drag, which would remove the moved row from the widget after a
// successful move. Here the model has to change first and the rows follow it.
void clsRecipeStepList::startDrag(Qt::DropActions) {
  if (currentRow() < 0) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(BeginRowDrag());
  drag->exec(Qt::MoveAction);
  // exec returns after the drop or the cancel. dropEvent has already cleared the row in the first
  // case, so this line serves the second.
  m_dragSource = -1;
}

// A drag enter is a drag move as well.
void clsRecipeStepList::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

// Accepting here is what lets a drop happen at all; foreign data, such as text from another
// program, is turned away while it is still over the list.
void clsRecipeStepList::dragMoveEvent(QDragMoveEvent* e) {
  if (IsOwnRowDrag(e->mimeData())) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void clsRecipeStepList::dropEvent(QDropEvent* e) {
  if (!IsOwnRowDrag(e->mimeData())) {
    e->ignore();
    return;
  }
  // The row is taken out and the member cleared before the signal goes out, so the handlers run
  // with the drag already finished.
  const int source = m_dragSource;
  m_dragSource = -1;
  e->setDropAction(Qt::MoveAction);
  e->accept();
  // The list's own move is not wanted: the window moves the step itself.
  emit RowDropped(source, ListIndexFromY(e->position().toPoint().y()));
}

void clsRecipeStepList::mousePressEvent(QMouseEvent* e) {
  // The press is swallowed so that the right button does not change the selection; the menu acts
  // on the step that was already selected.
  if (e->button() == Qt::RightButton) {
    e->accept();
    return;
  }
  QListWidget::mousePressEvent(e);
}

void clsRecipeStepList::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    e->accept();
    // The menu is asked for on release, in screen coordinates, which is what QMenu::popup expects.
    emit ContextMenuRequested(e->globalPosition().toPoint());
    return;
  }
  QListWidget::mouseReleaseEvent(e);
}

// ---- The window ----

frmRecipeBuilder::frmRecipeBuilder(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dataFolder([] { return modMain::GetDataFolder(); }) {
  // The order of this constructor matters. The widgets come first, then the connections, then the
  // event filters, which reach just the children that exist by then. The first synchronisation and
  // button update come last, because they read the model and the runner and write to widgets built
  // above.
  setObjectName(QStringLiteral("frmRecipeBuilder"));
  setWindowTitle(modProgram::Caption(QStringLiteral("Recipe Builder")));
  modLook::ApplyDialogLook(this);
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);

  lblInstructions = Place(new QLabel(T("Please add steps to the recipe for sending as a single item or as an "
                                       "ordered list that can be looped."),
                                     this),
                          "lblInstructions", 120, 120, 8895, 255);
  lblAddText = Place(new QLabel(T("Text Step:"), this), "lblAddText", 120, 630, 975, 255);
  txtAddText = Place(new QLineEdit(this), "txtAddText", 1080, 600, 3135, 360);
  chkAddTextAppendCarriageReturn = Place(new QCheckBox(T("Append Carriage Return"), this),
                                         "chkAddTextAppendCarriageReturn", 4320, 645, 2535, 255);
  chkAddTextAppendCarriageReturn->setChecked(true);
  cmdAddText = Place(new QPushButton(T("Add Text Step"), this), "cmdAddText", 7320, 600, 2055, 375);
  lblAddDelay = Place(new QLabel(T("Delay Step (sec):"), this), "lblAddDelay", 120, 1110, 1575, 255);
  txtAddDelay = Place(new QLineEdit(T("1.000"), this), "txtAddDelay", 1800, 1080, 2415, 360);
  lblAddDelayInstructions = Place(new QLabel(T("Range: 0.001 to 36000 seconds"), this), "lblAddDelayInstructions",
                                  4320, 1110, 2895, 255);
  cmdAddDelay = Place(new QPushButton(T("Add Delay Step"), this), "cmdAddDelay", 7320, 1080, 2055, 375);
  // The caption reaches up to its box, so its text shows whole in any font.
  lblAddByte = Place(new QLabel(T("Byte Step (hex): 0x"), this), "lblAddByte", 120, 1590, 1665, 255);
  cboAddByte = Place(new QComboBox(this), "cboAddByte", 1800, 1560, 2415, 360);
  // Editable, so a byte outside the short list can be typed. NoInsert keeps typed text from
  // becoming an item of its own.
  cboAddByte->setEditable(true);
  cboAddByte->setInsertPolicy(QComboBox::NoInsert);
  for (const ByteEntry& e : ByteList) cboAddByte->addItem(QString::fromLatin1(e.text), e.value);
  // Deselecting clears the edit text, so the "00" has to be set after it. With no item picked,
  // ByteText returns that text as it stands.
  cboAddByte->setCurrentIndex(-1);
  cboAddByte->setEditText(T("00"));
  cmdAddByte = Place(new QPushButton(T("Add Byte Step"), this), "cmdAddByte", 7320, 1560, 2055, 375);

  fmeRecipe = modFrames::AddFrame(this, QStringLiteral("fmeRecipe"), T("Recipe"), 120, 2040, 9255, 5175);
  chkRecipeLoop = Place(new QCheckBox(T("Loop the Recipe Back to Step"), fmeRecipe), "chkRecipeLoop", 240, 420,
                        3015, 255);
  cmbRecipeLoopStep = Place(new QComboBox(fmeRecipe), "cmbRecipeLoopStep", 3240, 360, 2415, 360);
  lstRecipe = Place(new clsRecipeStepList(fmeRecipe), "lstRecipe", 240, 840, 5415, 4140);
  cmdRecipeSelectedItemMoveTop = ArrowButton(fmeRecipe, "cmdRecipeSelectedItemMoveTop", QStyle::SP_ArrowUp,
                                             "Move Selected Item To First Step", 840);
  cmdRecipeSelectedItemMoveUp = ArrowButton(fmeRecipe, "cmdRecipeSelectedItemMoveUp", QStyle::SP_ArrowUp,
                                            "Move Selected Item Up One Step", 2280);
  cmdRecipeSelectedItemMoveDown = ArrowButton(fmeRecipe, "cmdRecipeSelectedItemMoveDown", QStyle::SP_ArrowDown,
                                              "Move Selected Item Down One Step", 3000);
  cmdRecipeSelectedItemMoveBottom = ArrowButton(fmeRecipe, "cmdRecipeSelectedItemMoveBottom",
                                                QStyle::SP_ArrowDown, "Move Selected Item To Last Step", 4380);
  auto button = [this](const char* text, const char* name, int top) {
    auto* b = Place(new QPushButton(QString::fromLatin1(text), fmeRecipe), name, 6240, top, 2775, 375);
    b->setAutoDefault(false);
    return b;
  };
  cmdRecipeRun = button("Run Recipe", "cmdRecipeRun", 840);
  cmdRecipeStop = button("Stop Recipe", "cmdRecipeStop", 1320);
  cmdRecipeSelectedItemSend = button("Send Selected Step", "cmdRecipeSelectedItemSend", 1800);
  cmdRecipeSelectedItemDelete = button("Delete Selected Step", "cmdRecipeSelectedItemDelete", 2280);
  cmdRecipeDelete = button("Delete All Recipe Steps", "cmdRecipeDelete", 2760);
  cmdRecipeOpen = button("Open Recipe...", "cmdRecipeOpen", 3240);
  cmdRecipeSaveAs = button("Save Recipe As...", "cmdRecipeSaveAs", 3720);
  cmdRecipeAddMacroButton = button("Add Recipe Macro Button...", "cmdRecipeAddMacroButton", 4200);
  cmdRecipeReplaceMacroButton = button("Replace Macro Button...", "cmdRecipeReplaceMacroButton", 4680);
  cmdClose = Place(new QPushButton(T("Close"), this), "cmdClose", 8040, 7320, 1335, 375);
  cmdClose->setAutoDefault(false);

  sbrStatus = new QStatusBar(this);
  sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
  sbrStatus->setSizeGripEnabled(false);
  sbrStatus->setGeometry(0, modNumeric::TwipsToPixels(ClientHeight - StatusBarHeight), width(),
                         modNumeric::TwipsToPixels(StatusBarHeight));
  sbrStatus->setStyleSheet(QStringLiteral("QStatusBar { background: palette(window); color: black; }"));
  sbrPanel1 = new QLabel(T("Delay = N/A"), sbrStatus);
  sbrPanel1->setFont(modLook::Arial(9.75));
  sbrStatus->addWidget(sbrPanel1, 1);

  mnuRecipeContext = new QMenu(T("Recipe Context Menu"), this);
  mnuRecipeContext->setObjectName(QStringLiteral("mnuRecipeContext"));
  mnuRecipeContextSendSelectedItem = mnuRecipeContext->addAction(T("Send Selected Step"));
  mnuRecipeContextSendSelectedItem->setObjectName(QStringLiteral("mnuRecipeContextSendSelectedItem"));
  mnuRecipeContextDeleteSelectedItem = mnuRecipeContext->addAction(T("Delete Selected Step"));
  mnuRecipeContextDeleteSelectedItem->setObjectName(QStringLiteral("mnuRecipeContextDeleteSelectedItem"));
  mnuRecipeContext->addSeparator();
  mnuRecipeContextSendRecipe = mnuRecipeContext->addAction(T("Run Recipe"));
  mnuRecipeContextSendRecipe->setObjectName(QStringLiteral("mnuRecipeContextSendRecipe"));

  // Commands.
  connect(cmdAddText, &QPushButton::clicked, this, &frmRecipeBuilder::cmdAddText_Click);
  connect(cmdAddDelay, &QPushButton::clicked, this, &frmRecipeBuilder::cmdAddDelay_Click);
  connect(cmdAddByte, &QPushButton::clicked, this, &frmRecipeBuilder::cmdAddByte_Click);
  connect(cmdRecipeSelectedItemMoveTop, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemMoveTop_Click);
  connect(cmdRecipeSelectedItemMoveUp, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemMoveUp_Click);
  connect(cmdRecipeSelectedItemMoveDown, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemMoveDown_Click);
  connect(cmdRecipeSelectedItemMoveBottom, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemMoveBottom_Click);
  connect(cmdRecipeRun, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeRun_Click);
  connect(cmdRecipeStop, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeStop_Click);
  connect(cmdRecipeSelectedItemSend, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeSelectedItemSend_Click);
  connect(cmdRecipeSelectedItemDelete, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemDelete_Click);
  connect(cmdRecipeDelete, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeDelete_Click);
  connect(cmdRecipeOpen, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeOpen_Click);
  connect(cmdRecipeSaveAs, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeSaveAs_Click);
  connect(cmdRecipeAddMacroButton, &QPushButton::clicked, this, &frmRecipeBuilder::cmdRecipeAddMacroButton_Click);
  connect(cmdRecipeReplaceMacroButton, &QPushButton::clicked, this,
          &frmRecipeBuilder::cmdRecipeReplaceMacroButton_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmRecipeBuilder::cmdClose_Click);
  connect(mnuRecipeContextSendSelectedItem, &QAction::triggered, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemSend_Click);
  connect(mnuRecipeContextDeleteSelectedItem, &QAction::triggered, this,
          &frmRecipeBuilder::cmdRecipeSelectedItemDelete_Click);
  connect(mnuRecipeContextSendRecipe, &QAction::triggered, this, &frmRecipeBuilder::cmdRecipeRun_Click);
  // The menu's states are worked out just before it opens, since UpdateRecipeButtons does not
  // touch them.
  connect(lstRecipe, &clsRecipeStepList::ContextMenuRequested, this, [this](const QPoint& at) {
    UpdateContextMenu();
    mnuRecipeContext->popup(at);
  });
  // Dropping a step on its own row moves nothing, but the row is still selected.
  connect(lstRecipe, &clsRecipeStepList::RowDropped, this, [this](int source, int target) {
    MoveStep(source, target);
    m_model.setSelectedRow(target);
    UpdateRecipeButtons();
  });
  connect(lstRecipe, &QListWidget::currentRowChanged, this, &frmRecipeBuilder::OnListSelection);

  // The controls that mirror the model.
  connect(chkAddTextAppendCarriageReturn, &QCheckBox::toggled, &m_model, &clsRecipeModel::setAppendCarriageReturn);
  // The two connections do not chase each other, because a check box emits toggled only when its
  // state really changes.
  connect(&m_model, &clsRecipeModel::AppendCarriageReturnChanged, chkAddTextAppendCarriageReturn,
          &QCheckBox::setChecked);
  // The combo needs both the tick and at least one step, the same rule that UpdateRecipeButtons
  // applies.
  connect(chkRecipeLoop, &QCheckBox::toggled, this, [this](bool on) {
    m_model.setLoop(on);
    cmbRecipeLoopStep->setEnabled(on && m_model.StepCount() > 0);
  });
  connect(&m_model, &clsRecipeModel::LoopChanged, chkRecipeLoop, &QCheckBox::setChecked);
  // An index of -1 means that no entry is chosen, as after clearing the combo, and must not reach
  // the model as a loop target.
  connect(cmbRecipeLoopStep, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!m_syncing && i >= 0) m_model.setLoopStepIndex(i);
  });
  connect(&m_model, &clsRecipeModel::LoopStepEntriesChanged, this, &frmRecipeBuilder::SyncLoopEntries);
  // Guarded so that the index which came from the model is not sent straight back to it.
  connect(&m_model, &clsRecipeModel::LoopStepIndexChanged, this, [this](int i) {
    m_syncing = true;
    cmbRecipeLoopStep->setCurrentIndex(i);
    m_syncing = false;
  });
  // Refreshes from row 0 and not just the new row, so the texts of the earlier rows follow the
  // model too.
  connect(&m_model, &clsRecipeModel::StepAdded, this, [this](int) { SyncRows(0); });
  connect(&m_model, &clsRecipeModel::StepsCleared, this, [this] { SyncRows(0); });
  connect(&m_model, &clsRecipeModel::RowsChanged, this, &frmRecipeBuilder::SyncRows);
  connect(&m_model, &clsRecipeModel::SelectedRowChanged, this, [this](int row) {
    m_syncing = true;
    lstRecipe->setCurrentRow(row);
    // Qt keeps the current row and the highlight apart, so the highlight is cleared explicitly
    // when no step is selected.
    if (row < 0) lstRecipe->clearSelection();
    m_syncing = false;
    // A selection change by code reaches the list's click as well.
    if (lstRecipe->isEnabled()) UpdateRecipeButtons();
  });

  // The runner's events are the window's.
  m_model.setDialogParent(this);
  m_runner.setDialogParent(this);
  // The runner can refresh the buttons through this callback without knowing the window class. It
  // captures the window, so it must not be called after the window is gone.
  m_runner.setUpdateButtons([this] { UpdateRecipeButtons(); });
  connect(&m_runner, &clsRecipeRunner::RecipeStarting, this, &frmRecipeBuilder::RecipeStarting);
  connect(&m_runner, &clsRecipeRunner::RecipeStopped, this, &frmRecipeBuilder::RecipeStopped);
  connect(&m_runner, &clsRecipeRunner::RecipeLooped, this, &frmRecipeBuilder::RecipeLooped);
  // The status goes to the panel first and is then passed on, so a listener that looks at the
  // window sees the same text.
  connect(&m_runner, &clsRecipeRunner::RecipeStatusUpdated, this, [this](const QString& s) {
    sbrPanel1->setText(s);
    emit RecipeStatusUpdated(s);
  });

  // The window sees every key first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  SyncLoopEntries();
  m_runner.SetRecipeStatus(clsRecipeRunner::StoppedStatus);
  UpdateRecipeButtons();
}

// Unloads the runner while the model and the widgets are still whole, since its callback leads
// into UpdateRecipeButtons.
frmRecipeBuilder::~frmRecipeBuilder() {
  m_unloading = true;
  m_runner.Unload();
}

void frmRecipeBuilder::setMacroButtonsObj(std::shared_ptr<IMacroButtons> objNewMacroButtons) {
  m_macros = std::move(objNewMacroButtons);
}

// The window keeps no copy of the pointer; the single-step send asks the runner for it.
void frmRecipeBuilder::setIOChannelObj(IIOChannel* objNewIOChannel) { m_runner.setIOChannelObj(objNewIOChannel); }

void frmRecipeBuilder::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(objNewErrorLog);
  m_model.setErrorLogObj(objNewErrorLog);
  // Moved last, because the two calls above still need the pointer.
  m_runner.setErrorLogObj(std::move(objNewErrorLog));
}

// Hides just the two buttons; their handlers can still be called.
void frmRecipeBuilder::setMacroButtonCommandsVisible(bool boolVisible) {
  cmdRecipeAddMacroButton->setVisible(boolVisible);
  cmdRecipeReplaceMacroButton->setVisible(boolVisible);
}

void frmRecipeBuilder::Log(const QString& strLine) { m_log.LogError(T("frmRecipeBuilder: ") + strLine); }

void frmRecipeBuilder::Unload() {
  // Set before close(), so that closeEvent accepts it instead of hiding the window. The runner is
  // unloaded before the window closes.
  m_unloading = true;
  m_runner.Unload();
  close();
}

// ---- Mirrors ----

void frmRecipeBuilder::SyncRows(int first) {
  // Brings the list in line with the model from the given row down; the rows above it are taken to
  // be right already. With five rows shown, three in the model and first = 1, rows 4 and 3 are
  // removed and the texts of rows 1 and 2 are rewritten. Existing items are reused, and new ones
  // are appended when the model has grown.
  m_syncing = true;
  const QStringList rows = m_model.Rows();
  while (lstRecipe->count() > rows.size()) delete lstRecipe->takeItem(lstRecipe->count() - 1);
  for (int i = std::max(0, first); i < rows.size(); ++i) {
    if (i < lstRecipe->count())
      lstRecipe->item(i)->setText(rows.at(i));
    else
      lstRecipe->addItem(rows.at(i));
  }
  // Removing items can shift Qt's current row, so the model's selection is put back at the end,
  // still under the guard.
  const int row = m_model.SelectedRow();
  lstRecipe->setCurrentRow(row);
  if (row < 0) lstRecipe->clearSelection();
  m_syncing = false;
}

void frmRecipeBuilder::SyncLoopEntries() {
  // Clearing and refilling a combo changes its index on the way. Without the guard those passing
  // values would overwrite the loop step in the model, which is read back just below.
  m_syncing = true;
  cmbRecipeLoopStep->clear();
  cmbRecipeLoopStep->addItems(m_model.LoopStepEntries());
  cmbRecipeLoopStep->setCurrentIndex(m_model.LoopStepIndex());
  m_syncing = false;
}

void frmRecipeBuilder::OnListSelection() {
  // Changes made by the Sync methods already come from the model; what gets past this test is the
  // user's own selection.
  if (m_syncing) return;
  m_model.setSelectedRow(lstRecipe->currentRow());
}

// ---- Enabled states ----

void frmRecipeBuilder::UpdateRecipeButtons() {
  // Takes nothing from the previous button states, so it can be called repeatedly without harm.
  // While a recipe runs, the entry fields and the list are disabled, which keeps the steps from
  // being edited there.
  const bool running = m_runner.Running();
  const bool hasSteps = m_model.StepCount() > 0;
  const int selected = m_model.SelectedRow();
  // -1 for an empty recipe, which keeps the two downward moves disabled without a separate test.
  const int last = m_model.StepCount() - 1;
  for (QWidget* w : {static_cast<QWidget*>(cmdAddText), static_cast<QWidget*>(cmdAddDelay),
                     static_cast<QWidget*>(cmdAddByte), static_cast<QWidget*>(txtAddText),
                     static_cast<QWidget*>(txtAddDelay), static_cast<QWidget*>(cboAddByte),
                     static_cast<QWidget*>(lblAddText), static_cast<QWidget*>(lblAddDelay),
                     static_cast<QWidget*>(lblAddDelayInstructions), static_cast<QWidget*>(lblAddByte),
                     static_cast<QWidget*>(chkAddTextAppendCarriageReturn)})
    w->setEnabled(!running);
  cmbRecipeLoopStep->setEnabled(chkRecipeLoop->isChecked() && hasSteps);
  cmdRecipeRun->setEnabled(!running);
  cmdRecipeOpen->setEnabled(!running);
  lstRecipe->setEnabled(!running);
  cmdRecipeStop->setEnabled(running);
  cmdRecipeDelete->setEnabled(hasSteps && !running);
  // Saving does not depend on the runner, so it stays available during a run.
  cmdRecipeSaveAs->setEnabled(hasSteps);
  cmdRecipeSelectedItemSend->setEnabled(selected >= 0 && !running);
  cmdRecipeSelectedItemDelete->setEnabled(selected >= 0 && !running);
  cmdRecipeSelectedItemMoveTop->setEnabled(selected > 0 && !running);
  cmdRecipeSelectedItemMoveUp->setEnabled(selected > 0 && !running);
  cmdRecipeSelectedItemMoveDown->setEnabled(selected >= 0 && selected < last && !running);
  cmdRecipeSelectedItemMoveBottom->setEnabled(selected >= 0 && selected < last && !running);
  // Emitted on each call, whether or not a state has changed.
  emit RecipeButtonsUpdated();
}

void frmRecipeBuilder::UpdateContextMenu() {
  // Sending and deleting depend on the selection alone, because the list that opens this menu is
  // disabled during a run.
  const bool selected = m_model.SelectedRow() >= 0;
  mnuRecipeContextSendSelectedItem->setEnabled(selected);
  mnuRecipeContextDeleteSelectedItem->setEnabled(selected);
  mnuRecipeContextSendRecipe->setEnabled(m_model.StepCount() > 0 && !m_runner.Running());
}

// ---- Adding steps ----

QString frmRecipeBuilder::ByteText() const {
  // A picked item counts only while its caption is unchanged, since the index can stay set after
  // the user edits the text. Picking "0D (Carriage Return)" yields the value 13, formatted as
  // "0D"; typed text such as "1f" is returned as typed and left to the model to judge.
  const int i = cboAddByte->currentIndex();
  if (i >= 0 && cboAddByte->currentText() == cboAddByte->itemText(i))
    return QStringLiteral("%1").arg(cboAddByte->itemData(i).toInt(), 2, 16, QLatin1Char('0')).toUpper();
  return cboAddByte->currentText();
}

QWidget* frmRecipeBuilder::EntryOf(AddKind kind) const {
  switch (kind) {
    case AddKind::Text:
      return txtAddText;
    case AddKind::Delay:
      return txtAddDelay;
    case AddKind::Byte:
      return cboAddByte;
  }
  return nullptr;
}

// The combo needs a helper of its own, because its text sits in an inner line edit.
void frmRecipeBuilder::SelectEntry(AddKind kind) {
  if (kind == AddKind::Byte)
    modMain::SelectAllInComboBox(this, cboAddByte);
  else
    modMain::SelectAllInTextBox(this, EntryOf(kind));
}

// Returns false when the model refuses the entry. The buttons are refreshed after a success, since
// the first step makes commands such as Save available.
bool frmRecipeBuilder::AddStep(AddKind kind) {
  bool added = false;
  switch (kind) {
    case AddKind::Text:
      added = m_model.AddTextStep(txtAddText->text(), false);
      break;
    case AddKind::Delay:
      added = m_model.AddDelayStep(txtAddDelay->text(), false);
      break;
    case AddKind::Byte:
      added = m_model.AddByteStep(ByteText(), false);
      break;
  }
  if (added) UpdateRecipeButtons();
  return added;
}

void frmRecipeBuilder::cmdAddText_Click() {
  // A refused entry is selected for correction; an accepted one is left as it is, unlike after
  // Return, which selects it in both cases.
  if (!AddStep(AddKind::Text)) SelectEntry(AddKind::Text);
}
void frmRecipeBuilder::cmdAddDelay_Click() {
  if (!AddStep(AddKind::Delay)) SelectEntry(AddKind::Delay);
}
void frmRecipeBuilder::cmdAddByte_Click() {
  if (!AddStep(AddKind::Byte)) SelectEntry(AddKind::Byte);
}

// ---- Moving and deleting ----

void frmRecipeBuilder::MoveStep(int from, int to) {
  // Leaves the selection to the callers, who know which row should be selected afterwards.
  if (from == to) return;
  m_model.MoveStep(from, to);
  UpdateRecipeButtons();
}

// Moves the selected step and lets the selection follow it, so repeated clicks carry the same step
// along. With row 2 selected and a target of 1, the step goes to row 1 and row 1 becomes the
// selection. The target must be a valid row; the Up and Down handlers check that before they call.
void frmRecipeBuilder::MoveSelectedStep(int to) {
  const int from = m_model.SelectedRow();
  if (from < 0) return;
  MoveStep(from, to);
  m_model.setSelectedRow(to);
  SyncRows(to);
  UpdateRecipeButtons();
}

void frmRecipeBuilder::cmdRecipeSelectedItemMoveTop_Click() { MoveSelectedStep(0); }
void frmRecipeBuilder::cmdRecipeSelectedItemMoveUp_Click() {
  if (m_model.SelectedRow() > 0) MoveSelectedStep(m_model.SelectedRow() - 1);
}
void frmRecipeBuilder::cmdRecipeSelectedItemMoveDown_Click() {
  const int s = m_model.SelectedRow();
  // The last row has no successor, so the target s + 1 would lie outside the recipe.
  if (s >= 0 && s < m_model.StepCount() - 1) MoveSelectedStep(s + 1);
}
// With nothing selected the target does not matter, since MoveSelectedStep returns before using
// it.
void frmRecipeBuilder::cmdRecipeSelectedItemMoveBottom_Click() { MoveSelectedStep(m_model.StepCount() - 1); }

void frmRecipeBuilder::cmdRecipeSelectedItemDelete_Click() {
  const int s = m_model.SelectedRow();
  // The Delete key comes here directly and not through the button, so the disabled state of the
  // button does not cover this case.
  if (s < 0) return;
  m_model.DeleteStep(s);
  // The rows above s keep their steps, so the refresh starts there: after deleting row 2 of five,
  // rows 2 and 3 are rewritten and the surplus row goes.
  SyncRows(s);
  UpdateRecipeButtons();
}

void frmRecipeBuilder::cmdRecipeDelete_Click() {
  m_model.DeleteAllSteps();
  UpdateRecipeButtons();
}

void frmRecipeBuilder::cmdRecipeSelectedItemSend_Click() {
  IIOChannel* channel = m_runner.IOChannel();
  // Tested at each click, because the channel may never have been set and the port may have closed
  // since the buttons were last updated.
  if (!channel || !channel->PortOpen()) {
    modDialogs::Service().MessageBox(this, Icon::Warning, modProgram::BoxTitle(T("Recipe - Port Not Open")),
                                     T("The port is not open.  The recipe item can not be sent.  ") +
                                         T("Please open the port and try again."));
    return;
  }
  const int s = m_model.SelectedRow();
  if (s < 0) return;
  const RecipeStep& step = m_model.Steps().at(s);
  // Text and byte steps have something to transmit; for a delay step nothing is sent.
  if (step.StepType == RecipeStepType::Text)
    channel->SendString(step.SendText);
  else if (step.StepType == RecipeStepType::Byte)
    channel->SendByte(step.ByteValue);
}

// ---- Run, Stop, files ----

void frmRecipeBuilder::cmdRecipeRun_Click() { m_runner.Run(); }
void frmRecipeBuilder::cmdRecipeStop_Click() { m_runner.Stop(); }

// The buttons are refreshed whatever the result. The result matters to the add-macro-button
// dialog, which opens files through this method on a builder it never shows.
bool frmRecipeBuilder::RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend) {
  const bool opened = m_model.RecipeOpen(strFileName, boolQuiet, boolAskAppend);
  UpdateRecipeButtons();
  return opened;
}

// Saving leaves the steps and the selection alone, so no refresh follows.
bool frmRecipeBuilder::RecipeSave(const QString& strFileName, bool boolQuiet) {
  return m_model.RecipeSave(strFileName, boolQuiet);
}

void frmRecipeBuilder::cmdRecipeOpen_Click() {
  // An exception must not pass from a slot into Qt's event loop; it is logged and the recipe
  // window stays usable.
  try {
    const auto chosen = modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(T("Open Recipe")), RecipeFilter, this);
    // A dialog that ends without a file name is logged; the other results short of a choice return
    // silently.
    if (chosen == modMain::DialogResult::NoFileName) Log(T("cmdRecipeOpen_Click - no file name was chosen"));
    if (chosen != modMain::DialogResult::Chosen) return;
    // Not quiet and with the append question, in contrast to the copy made for the
    // add-macro-button dialog.
    RecipeOpen(cdlFiles.FileName, false, true);
  } catch (const std::exception& e) {
    Log(T("cmdRecipeOpen_Click - ") + QString::fromLocal8Bit(e.what()));
  }
}

void frmRecipeBuilder::cmdRecipeSaveAs_Click() {
  try {
    const auto chosen =
        modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(T("Save Recipe As")), RecipeFilter, false, this);
    if (chosen == modMain::DialogResult::NoFileName) Log(T("cmdRecipeSaveAs_Click - no file name was chosen"));
    if (chosen != modMain::DialogResult::Chosen) return;
    RecipeSave(cdlFiles.FileName, false);
  } catch (const std::exception& e) {
    Log(T("cmdRecipeSaveAs_Click - ") + QString::fromLocal8Bit(e.what()));
  }
}

// ---- Macro buttons ----

bool frmRecipeBuilder::SaveNumberedRecipe(qint32 lngIndex) {
  // A provider that is not set counts as an empty folder and takes the error path below.
  const QString folder = m_dataFolder ? m_dataFolder() : QString();
  if (folder.isEmpty()) {
    // A relative name would land in whatever folder the file dialogs made
    // current, and the button would later read another file or none.
    QString title, text;
    // The model supplies the title and the text through the last two arguments, so the wording of
    // save errors stays in one place.
    clsRecipeModel::SaveErrorBox(T("no data folder"), title, text);
    Log(T("SaveNumberedRecipe - no data folder"));
    modDialogs::Service().MessageBox(this, Icon::Warning, title, text);
    return false;
  }
  // The folder must end with a separator, since the name is simply appended. The callers show no
  // box of their own when this returns false.
  return RecipeSave(folder + clsMacroButtons::NumberedFileName(lngIndex), false);
}

void frmRecipeBuilder::cmdRecipeAddMacroButton_Click() {
  if (!m_macros) return;
  frmAddRecipeMacroButtonCaption prompt(this);
  prompt.setWindowModality(Qt::ApplicationModal);
  prompt.exec();
  if (prompt.Canceled()) return;
  // Read after the prompt, because its event loop may have let the list grow meanwhile. The value
  // is kept, so the file and the button use the same number: with buttons 0 to 2, both take 3.
  const qint32 n = m_macros->Size();
  // The file is written before the button is added, so no button is created for a recipe that
  // could not be saved.
  if (!SaveNumberedRecipe(n)) return;
  m_macros->AddRecipeButton(prompt.ButtonCaption(), clsMacroButtons::NumberedFileName(n));
  emit MacroButtonAdded();
}

void frmRecipeBuilder::cmdRecipeReplaceMacroButton_Click() {
  if (!m_macros) return;
  // With no button to replace, the command turns into an add and asks for the caption there.
  if (m_macros->Size() < 1) {
    cmdRecipeAddMacroButton_Click();
    return;
  }
  frmReplaceRecipeMacroButton prompt(this);
  // The captions go in by button index, so the combo's index can be used as the button's index
  // below.
  for (qint32 i = 0; i < m_macros->Size(); ++i) prompt.cboButtonToReplace->addItem(m_macros->ButtonCaption(i));
  prompt.cboButtonToReplace->setCurrentIndex(0);
  prompt.setWindowModality(Qt::ApplicationModal);
  prompt.exec();
  if (prompt.Canceled()) return;
  const qint32 k = prompt.cboButtonToReplace->currentIndex();
  // Reuses the number of the chosen button, so its earlier recipe file is overwritten before the
  // list is updated.
  if (!SaveNumberedRecipe(k)) return;
  if (!m_macros->ReplaceRecipeButton(k, prompt.txtButtonCaption->text(), clsMacroButtons::NumberedFileName(k))) {
    modDialogs::Service().MessageBox(
        this, Icon::Warning, modProgram::BoxTitle(T("Macro Button Does Not Exist")),
        T("The macro button to replace does not exist.  The macro button can not be created.  Please contact the "
          "manufacturer ") +
            T("or the responsible engineer."));
    return;
  }
  emit MacroButtonReplaced(k);
}

// ---- Closing, activation, keys ----

void frmRecipeBuilder::cmdClose_Click() { hide(); }

void frmRecipeBuilder::closeEvent(QCloseEvent* e) {
  // Set by Unload and the destructor, the two places where the window really ends.
  if (m_unloading) {
    e->accept();
    return;
  }
  // The user's close only hides: the recipe and a running recipe go on.
  e->ignore();
  hide();
}

void frmRecipeBuilder::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The same event reports both gaining and losing activation; the second test lets just the gain
  // through.
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // An activation caused by a handler of Activated raises nothing.
  if (m_activating) return;
  // Held during the emit, since a handler that opens a box or raises another window can bring the
  // activation back here before it returns.
  m_activating = true;
  emit Activated();
  m_activating = false;
}

void frmRecipeBuilder::keyPressEvent(QKeyEvent* e) {
  // Serves keys that arrive at the window itself. It is not an entry field or the list, so Return
  // and Delete are not taken here.
  if (HandleKey(this, e)) return;
  QWidget::keyPressEvent(e);
}

// True means that the key has been used. The modifiers must match exactly, so Ctrl+Shift+S does
// not save.
bool frmRecipeBuilder::HandleKey(QObject* watched, QKeyEvent* k) {
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  // A disabled button does not use up the key, which then goes on to its normal handling. The
  // shortcuts thus obey the states set by UpdateRecipeButtons.
  auto press = [](QPushButton* b) {
    if (!b->isEnabled()) return false;
    b->click();
    return true;
  };
  switch (k->key()) {
    case Qt::Key_A:
      if (mods != Qt::ControlModifier) return false;
      modMain::SelectAllActiveControl();
      return true;
    case Qt::Key_S:
      return mods == Qt::ControlModifier && press(cmdRecipeSaveAs);
    case Qt::Key_E:
      return mods == Qt::ControlModifier && press(cmdRecipeOpen);
    case Qt::Key_F11:
      if (mods == Qt::NoModifier) return press(cmdRecipeRun);
      if (mods == Qt::ShiftModifier) return press(cmdRecipeStop);
      return false;
    case Qt::Key_Escape:
      if (mods != Qt::NoModifier) return false;
      cmdClose->click();
      return true;
    case Qt::Key_Delete:
      // Taken just in the step list, so that Delete keeps its usual editing effect in the text
      // fields.
      if (watched != lstRecipe || !NoModifier(k)) return false;
      cmdRecipeSelectedItemDelete_Click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      AddKind kind;
      if (watched == txtAddText)
        kind = AddKind::Text;
      else if (watched == txtAddDelay)
        kind = AddKind::Delay;
      else if (watched == cboAddByte || watched == cboAddByte->lineEdit())
        kind = AddKind::Byte;
      else
        return false;
      // The entry is selected whether or not the step was added: after a success the next typing
      // replaces it, after a refusal it can be corrected.
      AddStep(kind);
      SelectEntry(kind);
      return true;
    }
    default:
      return false;
  }
}

bool frmRecipeBuilder::eventFilter(QObject* watched, QEvent* event) {
  // Events of the list's viewport are passed on as the list's own, so that the comparison for
  // Delete in HandleKey also holds for them.
  const bool taken = modMain::FilterTextEntryEvent(
      event, [&](QKeyEvent* k) { return HandleKey(watched == lstRecipe->viewport() ? lstRecipe : watched, k); },
      [&]() -> QLineEdit* {
        if (watched == txtAddText || watched == txtAddDelay) return static_cast<QLineEdit*>(watched);
        // Both the combo and its inner edit lead to the inner edit, which is where the text is
        // held.
        if (watched == cboAddByte || watched == cboAddByte->lineEdit()) return cboAddByte->lineEdit();
        return nullptr;
      });
  return taken || QWidget::eventFilter(watched, event);
}
