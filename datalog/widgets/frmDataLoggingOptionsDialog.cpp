/*
 * Shows the working options of a frmDataLoggingOptions model on five tabs and passes the user's
 * edits back to it. The constructor builds the pages, then connects the model's signals, then
 * fills the controls. A control's handler calls a model setter, and the model's WorkingChanged
 * signal runs ShowWorking, which copies values and enabled states into the controls. While
 * controls are being filled m_showing is true, so the edit handlers stay quiet and the model does
 * not get its own values back as edits. The folder model exists only from a show to the next hide,
 * so folder display has to cope without it.
 */
#include "datalog/widgets/frmDataLoggingOptionsDialog.h"

#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "datalog/clsVolumes.h"
#include "datalog/frmDataLoggingOptions.h"
#include "datalog/widgets/clsTriggerEdgePicture.h"
#include "datalog/widgets/modTriggerEdgePictures.h"
#include "framectl/modFrames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

using M = frmDataLoggingOptions;

namespace {
// Client area and placement, in twips.
constexpr int ClientWidth = 10200;
constexpr int ClientHeight = 7320;
// The trigger-edge picture inside its frame, and its arrows' heights.
constexpr int PictureLeft = 2560;
constexpr int PictureTop = 2640;
constexpr int PictureWidth = 4320;
constexpr int PictureHeight = 2655;
// Both heights count down from the picture's top edge, not from the frame. HighArrowY must stay
// the smaller, since the space between the two arrows is the band that picks the inside region.
constexpr int HighArrowY = 660;
constexpr int LowArrowY = 1470;

int Px(int twips) { return modNumeric::TwipsToPixels(twips); }

// The model's codes differ from Qt's: Qt numbers partially checked 1 and checked 2, while the
// model uses 1 for checked and 2 for partially checked. Passing Qt's number through unchanged
// would swap the two. ShowCheck is the way back.
int ToModelState(Qt::CheckState s) { return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0; }

// The third state is offered only while the model holds it. With state 0 or 1 the box is
// two-state, so a user's click cannot bring up the partial mark.
void ShowCheck(QCheckBox* box, int state) {
  box->setTristate(state == 2);
  box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Selects the option of code, or none when no option has that code.
template <size_t N>
void ShowOption(const std::array<QRadioButton*, N>& options, int code) {
  // The array index is the model's code, so each button must sit in the slot of the code it was
  // added with. With code 1 of two options, a checked button 0 is cleared and then button 1 is
  // set; with code -1 both end up clear.
  for (size_t i = 0; i < N; ++i) {
    QRadioButton* o = options[i];
    if (int(i) == code) {
      o->setChecked(true);
    } else if (o->isChecked()) {
      // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
      // for the moment of clearing. Without this a code with no matching option would leave the
      // old choice showing.
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
    }
  }
}

// Leaves an equal text alone, because setText moves the cursor to the end and drops the selection
// and undo history. A refresh that follows a keystroke would otherwise disturb the user in the
// middle of a word.
void ShowText(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

// Refills the list only when its entries differ, then sets the position. Clearing and adding
// entries also change the current index, so callers hold m_showing to keep those passing positions
// from the model.
void ShowItems(QComboBox* box, const QStringList& items, int pos) {
  QStringList listed;
  for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
  if (listed != items) {
    box->clear();
    box->addItems(items);
  }
  // A position outside the list shows no selection: with three items, 0 to 2 are selected as
  // given, and -1 or 3 both give -1.
  box->setCurrentIndex(pos >= 0 && pos < items.size() ? pos : -1);
}
}  // namespace

// The order matters here: the pages must exist before ShowWorking, which uses their controls
// without checking them, and before the event filter loop, which reaches only widgets that already
// exist. A control added after that loop gets neither Ctrl+A nor the focus handling.
frmDataLoggingOptionsDialog::frmDataLoggingOptionsDialog(frmDataLoggingOptions* model, QWidget* parent)
    : clsSmallDialog(parent), m_model(model) {
  setObjectName(QStringLiteral("frmDataLoggingOptions"));
  setWindowTitle(modProgram::Caption(QStringLiteral("Data Logging Options")));
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);

  tabLoggingPreferences = new QTabWidget(this);
  tabLoggingPreferences->setObjectName(QStringLiteral("tabLoggingPreferences"));
  tabLoggingPreferences->setFont(modLook::Arial(9.75));
  {  // dark tab captions on the light tabs
    QPalette pal = tabLoggingPreferences->tabBar()->palette();
    pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    tabLoggingPreferences->tabBar()->setPalette(pal);
  }
  // The tabs end at 120 + 6480 = 6600 twips. The buttons start at 6750 and end at 7125, inside the
  // client height of 7320, so a change to one of these heights has to be weighed against the
  // others.
  modLook::PlaceTwips(tabLoggingPreferences, 120, 120, ClientWidth - 240, 6480);
  BuildLoggingListTab(AddPage(0, QStringLiteral("Logging List")));
  BuildTriggersTab(AddPage(1, QStringLiteral("Triggers")));
  BuildSamplingTab(AddPage(2, QStringLiteral("Sampling Rates")));
  BuildFileNameTab(AddPage(3, QStringLiteral("File Name and Save Location")));
  BuildFileOptionsTab(AddPage(4, QStringLiteral("File Options")));

  // The buttons are 1215 wide and 1335 apart, which leaves gaps of 120. Auto-default is off so
  // that a focused Cancel or Apply does not take over from OK as the button that Enter presses.
  const auto button = [this](const QString& name, const QString& text, int left) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setFont(modLook::Arial(9.75));
    b->setAutoDefault(false);
    modLook::PlaceTwips(b, left, 6750, 1215, 375);
    return b;
  };
  cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), 6000);
  cmdOK->setDefault(true);
  cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 7335);
  cmdApply = button(QStringLiteral("cmdApply"), QStringLiteral("Apply"), 8670);
  connect(cmdOK, &QPushButton::clicked, this, &frmDataLoggingOptionsDialog::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataLoggingOptionsDialog::cmdCancel_Click);
  connect(cmdApply, &QPushButton::clicked, this, &frmDataLoggingOptionsDialog::cmdApply_Click);

  // The window sees keys (Ctrl+A) and focus changes before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // Connected after the pages were added, because a tab widget reports a change when its first
  // page becomes current. That report would otherwise overwrite the model's stored tab before
  // ShowTab has read it.
  connect(tabLoggingPreferences, &QTabWidget::currentChanged, this, [this](int i) {
    if (!m_showing && m_model) m_model->setCurrentTab(i);
  });
  if (m_model) {
    connect(m_model, &M::WorkingChanged, this, &frmDataLoggingOptionsDialog::ShowWorking);
    connect(m_model, &M::TabChanged, this, &frmDataLoggingOptionsDialog::ShowTab);
    connect(m_model, &M::FocusControl, this, &frmDataLoggingOptionsDialog::FocusControl);
  }
  // The drives come first so that ShowWorking normally finds the model's drive in the list. These
  // calls also bring the window up to date with whatever the model held before its signals were
  // connected.
  RefreshDrives();
  ShowWorking();
  ShowTab(m_model ? m_model->CurrentTab() : 0);
}

// The controls, the popup menu and any folder model still attached have Qt parents within this
// window, so they are deleted with it.
frmDataLoggingOptionsDialog::~frmDataLoggingOptionsDialog() = default;

// Pages must be added in index order, as addTab appends. The tab position is what goes to the
// model as the current tab, and picTab is indexed by the same number. The page has no parent until
// the tab widget takes ownership of it.
QWidget* frmDataLoggingOptionsDialog::AddPage(int index, const QString& caption) {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("picTab") + QString::number(index));
  modLook::ApplyDialogLook(page);
  page->setFont(modLook::Arial(9.75));
  tabLoggingPreferences->addTab(page, caption);
  picTab[index] = page;
  return page;
}

QLabel* frmDataLoggingOptionsDialog::AddLabel(QWidget* parent, const QString& name, const QString& text, int left,
                                              int top, int width, int height) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  // Only labels given more than 300 twips of height wrap. The column separator note, at 570, runs
  // over more than one line, while the single-line labels stay unwrapped.
  l->setWordWrap(height > 300);
  modLook::PlaceTwips(l, left, top, width, height);
  return l;
}

// Makes a text box that reports each change under its M::Text number. The box is also filed in
// m_texts under that number, which ShowWorking uses to fill it and eventFilter uses to recognise
// it.
QLineEdit* frmDataLoggingOptionsDialog::AddText(QWidget* parent, const QString& name, int box, int left, int top,
                                                int width) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setPalette(QPalette());
  modLook::PlaceTwips(t, left, top, width, 315);
  connect(t, &QLineEdit::textChanged, this, [this, box](const QString& text) {
    if (!m_showing && m_model) m_model->setText(M::Text(box), text);
  });
  m_texts[box] = t;
  return t;
}

// A change of option toggles two buttons, the old one off and the new one on. Only the one turning
// on calls the model, so a choice gives one call. The code passed must equal the button's array
// index, which ShowOption relies on.
QRadioButton* frmDataLoggingOptionsDialog::AddOption(QWidget* parent, const QString& name, const QString& text,
                                                     int left, int top, int width,
                                                     void (frmDataLoggingOptions::*react)(int), int code) {
  auto* o = new QRadioButton(text, parent);
  o->setObjectName(name);
  modLook::PlaceTwips(o, left, top, width, 300);
  connect(o, &QRadioButton::toggled, this, [this, react, code](bool on) {
    if (on && !m_showing && m_model) (m_model->*react)(code);
  });
  return o;
}

// The state is translated to the model's numbering before the call, so the setter receives 1 for
// checked.
QCheckBox* frmDataLoggingOptionsDialog::AddCheck(QWidget* parent, const QString& name, const QString& text,
                                                 int left, int top, int width,
                                                 void (frmDataLoggingOptions::*react)(int)) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  modLook::PlaceTwips(c, left, top, width, 300);
  connect(c, &QCheckBox::stateChanged, this, [this, react](int state) {
    if (!m_showing && m_model) (m_model->*react)(ToModelState(Qt::CheckState(state)));
  });
  return c;
}

// The entries are added before the connection is made, so the automatic selection of the first one
// is not taken for a user's choice. Position -1, which an emptied list reports, is never passed
// on.
QComboBox* frmDataLoggingOptionsDialog::AddList(QWidget* parent, const QString& name, const QStringList& items,
                                                int left, int top, int width,
                                                void (frmDataLoggingOptions::*react)(int)) {
  auto* b = new QComboBox(parent);
  b->setObjectName(name);
  b->addItems(items);
  b->setPalette(QPalette());
  modLook::PlaceTwips(b, left, top, width, 330);
  connect(b, &QComboBox::currentIndexChanged, this, [this, react](int pos) {
    if (!m_showing && m_model && pos >= 0) (m_model->*react)(pos);
  });
  return b;
}

void frmDataLoggingOptionsDialog::BuildLoggingListTab(QWidget* page) {
  AddLabel(page, QStringLiteral("lblLoggingListInstructions"),
           QStringLiteral("Please check the description boxes for the values that you wish to data log in the list "
                          "below."),
           120, 120, 9600);
  lstLoggingList = new QListWidget(page);
  lstLoggingList->setObjectName(QStringLiteral("lstLoggingList"));
  lstLoggingList->setPalette(QPalette());
  modLook::PlaceTwips(lstLoggingList, 120, 480, 9600, 4200);
  // A tick is reported by row, so the rows must keep the order of the model's descriptions;
  // sorting this list would tick the wrong items. The signal also fires for changes of text or
  // flags, which is why filling the list needs m_showing.
  connect(lstLoggingList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (m_showing || !m_model) return;
    m_model->setItemTick(lstLoggingList->row(item), item->checkState() == Qt::Checked);
  });
  connect(lstLoggingList, &QListWidget::currentRowChanged, this, [this] {
    if (!m_showing && m_model) m_model->ListClick();
  });
  // Mouse events over the rows go to the list's viewport rather than to the list itself. The
  // right-click menu therefore depends on a filter on the viewport.
  lstLoggingList->viewport()->installEventFilter(this);

  chkLogDate = AddCheck(page, QStringLiteral("chkLogDate"), QStringLiteral("Date"), 120, 4800, 1200, &M::setLogDate);
  chkLogTime = AddCheck(page, QStringLiteral("chkLogTime"), QStringLiteral("Time"), 1440, 4800, 1200, &M::setLogTime);
  chkLogRelativeTime =
      AddCheck(page, QStringLiteral("chkLogRelativeTime"),
               QStringLiteral("Relative Time (sec) - From when data logging starts"), 2760, 4800, 6000,
               &M::setLogRelativeTime);

  cmdLoggingListOpen = new QPushButton(QStringLiteral("Open Logging List..."), page);
  cmdLoggingListOpen->setObjectName(QStringLiteral("cmdLoggingListOpen"));
  cmdLoggingListOpen->setAutoDefault(false);
  modLook::PlaceTwips(cmdLoggingListOpen, 120, 5280, 2400, 375);
  cmdLoggingListSaveAs = new QPushButton(QStringLiteral("Save Logging List As..."), page);
  cmdLoggingListSaveAs->setObjectName(QStringLiteral("cmdLoggingListSaveAs"));
  cmdLoggingListSaveAs->setAutoDefault(false);
  modLook::PlaceTwips(cmdLoggingListSaveAs, 2640, 5280, 2400, 375);
  connect(cmdLoggingListOpen, &QPushButton::clicked, this, [this] {
    if (m_model) m_model->cmdLoggingListOpen_Click();
  });
  connect(cmdLoggingListSaveAs, &QPushButton::clicked, this, [this] {
    if (m_model) m_model->cmdLoggingListSaveAs_Click();
  });

  // The menu belongs to the window and is opened by lstLoggingList_MouseUp. Its two actions only
  // call the model; the ticks in the list change when the model signals back.
  mnuPopupList = new QMenu(QStringLiteral("&Popup Menu"), this);
  mnuPopupList->setObjectName(QStringLiteral("mnuPopupList"));
  mnuPopupListSelectAll = mnuPopupList->addAction(QStringLiteral("Select &All"));
  mnuPopupListSelectAll->setObjectName(QStringLiteral("mnuPopupListSelectAll"));
  mnuPopupListUnselectAll = mnuPopupList->addAction(QStringLiteral("&Unselect All"));
  mnuPopupListUnselectAll->setObjectName(QStringLiteral("mnuPopupListUnselectAll"));
  connect(mnuPopupListSelectAll, &QAction::triggered, this, [this] {
    if (m_model) m_model->ListSelectAll();
  });
  connect(mnuPopupListUnselectAll, &QAction::triggered, this, [this] {
    if (m_model) m_model->ListUnselectAll();
  });
}

void frmDataLoggingOptionsDialog::BuildTriggersTab(QWidget* page) {
  // Radio buttons exclude each other within one parent, so the trigger type options need this
  // frame as their own parent.
  fmeTriggerType = modFrames::AddFrame(page, QStringLiteral("fmeTriggerType"), QStringLiteral("Trigger Type"), 120,
                                       120, 2400, 1080);
  optTriggerType[0] = AddOption(fmeTriggerType, QStringLiteral("optTriggerType0"), QStringLiteral("Manual Trigger"),
                                240, 360, 2100, &M::SelectTriggerType, 0);
  optTriggerType[1] = AddOption(fmeTriggerType, QStringLiteral("optTriggerType1"),
                                QStringLiteral("Threshold Trigger"), 240, 690, 2100, &M::SelectTriggerType, 1);

  Panelry* f = fmeThresholdTriggerOptions =
      modFrames::AddFrame(page, QStringLiteral("fmeThresholdTriggerOptions"),
                          QStringLiteral("Threshold Trigger Options"), 2640, 120, 7140, 5880);
  lblTriggerDescription =
      AddLabel(f, QStringLiteral("lblTriggerDescription"), QStringLiteral("Trigger Description:"), 120, 375, 2400);
  // The list starts empty, because its entries depend on the model's items. ShowWorking fills it
  // from TriggerEntries, and the position in this list is not the item's index in the logging
  // list.
  cboTriggerDescription =
      AddList(f, QStringLiteral("cboTriggerDescription"), {}, 2560, 330, 4400, &M::SelectTriggerDescription);
  cboTriggerDescription->setToolTip(QStringLiteral("The value to trigger the data logging on."));
  lblBooleanTriggerThreshold = AddLabel(f, QStringLiteral("lblBooleanTriggerThreshold"),
                                        QStringLiteral("Boolean Trigger Threshold:"), 120, 765, 2400);
  cboBooleanTriggerThreshold = AddList(f, QStringLiteral("cboBooleanTriggerThreshold"), M::BooleanThresholdEntries(),
                                       2560, 720, 1400, &M::SelectBooleanThreshold);
  cboBooleanTriggerThreshold->setToolTip(QStringLiteral("The boolean threshold to trigger on."));
  lblTriggerDelay = AddLabel(f, QStringLiteral("lblTriggerDelay"), QStringLiteral("Trigger Delay (sec):"), 120, 1140,
                             2400);
  txtTriggerDelay = AddText(f, QStringLiteral("txtTriggerDelay"), int(M::Text::TriggerDelay), 2560, 1110, 900);
  lblTriggerDelayNote = AddLabel(f, QStringLiteral("lblTriggerDelayNote"),
                                 QStringLiteral("Note: Max of 3600 sec (1 hour)"), 3560, 1140, 3400);
  chkPreTriggerEnabled = AddCheck(f, QStringLiteral("chkPreTriggerEnabled"),
                                  QStringLiteral("Pre-Trigger Logging - Cache"), 120, 1500, 2900,
                                  &M::setPreTriggerEnabled);
  txtPreTriggerSize = AddText(f, QStringLiteral("txtPreTriggerSize"), int(M::Text::PreTriggerSize), 2980, 1500, 700);
  lblPreTrigger = AddLabel(f, QStringLiteral("lblPreTrigger"), QStringLiteral("records and log them on triggering."),
                           3740, 1530, 3360);
  chkPostTriggerEnabled = AddCheck(f, QStringLiteral("chkPostTriggerEnabled"),
                                   QStringLiteral("Post-Trigger Logging - Log"), 120, 1890, 2900,
                                   &M::setPostTriggerEnabled);
  txtPostTriggerSize =
      AddText(f, QStringLiteral("txtPostTriggerSize"), int(M::Text::PostTriggerSize), 2980, 1890, 700);
  lblPostTrigger = AddLabel(f, QStringLiteral("lblPostTrigger"),
                            QStringLiteral("records after a trigger turns logging off."), 3740, 1920, 3360);
  lblGraphInstructions =
      AddLabel(f, QStringLiteral("lblGraphInstructions"),
               QStringLiteral("Click the graph regions to highlight the trigger edges:"), 120, 2310, 6500);

  // Mouse and key events arrive as signals from the picture. This window turns them into a band or
  // a space press and leaves the choice of edges to the model.
  picTriggerEdges = new clsTriggerEdgePicture(f);
  picTriggerEdges->setObjectName(QStringLiteral("picTriggerEdges"));
  modLook::PlaceTwips(picTriggerEdges, PictureLeft, PictureTop, PictureWidth, PictureHeight);
  connect(picTriggerEdges, &clsTriggerEdgePicture::MouseReleased, this,
          &frmDataLoggingOptionsDialog::picTriggerEdges_MouseUp);
  connect(picTriggerEdges, &clsTriggerEdgePicture::KeyPressed, this,
          &frmDataLoggingOptionsDialog::picTriggerEdges_KeyPress);

  // Each arrow is a frame one pixel high, drawn by its white background alone. It starts at 1980,
  // just past the text box that ends at 120 + 1800 = 1920, and runs to the picture's left edge at
  // 2560.
  const auto arrow = [f](const QString& name, int y) {
    auto* line = new QFrame(f);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, Qt::white);
    line->setPalette(pal);
    line->setGeometry(Px(1980), Px(PictureTop + y), Px(PictureLeft) - Px(1980), 1);
    return line;
  };
  lneHighArrow = arrow(QStringLiteral("lneHighArrow0"), HighArrowY);
  lneLowArrow = arrow(QStringLiteral("lneLowArrow0"), LowArrowY);
  // The band limits: each arrow's Y below the picture's top.
  m_highBandLimit = lneHighArrow->y() - picTriggerEdges->y();
  // The limits come from the placed widgets, in pixels, so they include the same rounding as the
  // lines on screen. Converting 1470 twips separately could land a pixel off. The mouse handler
  // and the drawn picture share these values.
  m_lowBandLimit = lneLowArrow->y() - picTriggerEdges->y();

  lblHighThreshold = AddLabel(f, QStringLiteral("lblHighThreshold"), QStringLiteral("High Threshold:"), 120,
                              PictureTop + HighArrowY - 465, 1800);
  // The 157 is half the box height of 315, which centres the box on its arrow. For the high
  // threshold the arrow lies at 2640 + 660 = 3300, so the box runs from 3143 to 3458.
  txtHighThreshold = AddText(f, QStringLiteral("txtHighThreshold"), int(M::Text::HighThreshold), 120,
                             PictureTop + HighArrowY - 157, 1800);
  lblLowThreshold = AddLabel(f, QStringLiteral("lblLowThreshold"), QStringLiteral("Low Threshold:"), 120,
                             PictureTop + LowArrowY - 465, 1800);
  txtLowThreshold = AddText(f, QStringLiteral("txtLowThreshold"), int(M::Text::LowThreshold), 120,
                            PictureTop + LowArrowY - 157, 1800);
}

void frmDataLoggingOptionsDialog::BuildSamplingTab(QWidget* page) {
  // These two options sit directly on the page and so form one exclusive group. Another set of
  // radio buttons with the same parent would join that group and clear this choice.
  optSamplingRate[0] = AddOption(page, QStringLiteral("optSamplingRate0"), QStringLiteral("Sample As Fast As Possible"),
                                 240, 240, 4000, &M::SelectSamplingRate, 0);
  optSamplingRate[1] = AddOption(page, QStringLiteral("optSamplingRate1"), QStringLiteral("Periodic Sampling"), 240,
                                 600, 4000, &M::SelectSamplingRate, 1);
  lblSamplingPeriod =
      AddLabel(page, QStringLiteral("lblSamplingPeriod"), QStringLiteral("Sampling Period (sec):"), 480, 1030, 2160);
  txtSamplingPeriod = AddText(page, QStringLiteral("txtSamplingPeriod"), int(M::Text::SamplingPeriod), 2700, 1000, 1200);
  lblSamplingPeriodNotes = AddLabel(page, QStringLiteral("lblSamplingPeriodNotes"),
                                    QStringLiteral("Note: 0.05 sec to 3600 sec (1 hour)"), 480, 1420, 5000);
}

void frmDataLoggingOptionsDialog::BuildFileNameTab(QWidget* page) {
  fmeFileName =
      modFrames::AddFrame(page, QStringLiteral("fmeFileName"), QStringLiteral("File Name"), 120, 120, 9660, 1560);
  AddLabel(fmeFileName, QStringLiteral("lblFileName"), QStringLiteral("File Name:"), 240, 420, 1020);
  txtFileName = AddText(fmeFileName, QStringLiteral("txtFileName"), int(M::Text::FileName), 1260, 390, 3600);
  AddLabel(fmeFileName, QStringLiteral("lblFileNameSuffix"), QStringLiteral("<TDS or Auto#>."), 4920, 420, 1500);
  cboFileExtension = AddList(fmeFileName, QStringLiteral("cboFileExtension"), M::FileExtensionEntries(), 6480, 375,
                             1000, &M::SelectFileExtension);
  optFileNaming[0] = AddOption(fmeFileName, QStringLiteral("optFileNaming0"), QStringLiteral("Auto Number"), 240, 960,
                               2400, &M::SelectFileNaming, 0);
  optFileNaming[1] = AddOption(fmeFileName, QStringLiteral("optFileNaming1"), QStringLiteral("Time Date Stamp"), 2760,
                               960, 2400, &M::SelectFileNaming, 1);

  fmeSaveLocation = modFrames::AddFrame(page, QStringLiteral("fmeSaveLocation"), QStringLiteral("Save Location"), 120,
                                        1800, 9660, 4140);
  // Built by hand instead of through AddList, because the model needs the drive's text and not its
  // position. Positions shift whenever RefreshDrives rebuilds the list. The box stays empty until
  // that first refresh, which runs after all pages are built.
  drvFileDrive = new QComboBox(fmeSaveLocation);
  drvFileDrive->setObjectName(QStringLiteral("drvFileDrive"));
  drvFileDrive->setPalette(QPalette());
  modLook::PlaceTwips(drvFileDrive, 240, 360, 9180, 330);
  connect(drvFileDrive, &QComboBox::currentIndexChanged, this, [this](int pos) {
    if (!m_showing && m_model && pos >= 0) m_model->SelectDrive(drvFileDrive->itemText(pos));
  });

  // The folders themselves come with the window's showing (AttachFolders).
  dirFileDirectory = new QTreeView(fmeSaveLocation);
  dirFileDirectory->setObjectName(QStringLiteral("dirFileDirectory"));
  dirFileDirectory->setPalette(QPalette());
  dirFileDirectory->setHeaderHidden(true);
  modLook::PlaceTwips(dirFileDirectory, 240, 780, 9180, 3180);
}

// Gives the tree a new folder model, once per showing; a second call while one is attached does
// nothing.
void frmDataLoggingOptionsDialog::AttachFolders() {
  if (m_folders) return;
  m_folders = new QFileSystemModel(this);
  // Folders and drives only, without the "." and ".." entries. Read-only keeps a rename in the
  // tree from reaching the disk.
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setReadOnly(true);
  // setModel creates a new selection model and does not delete the one it replaces, so the old one
  // is fetched first and deleted afterwards. Deleting a null pointer is harmless, which covers a
  // view that had none.
  QItemSelectionModel* old = dirFileDirectory->selectionModel();
  dirFileDirectory->setModel(m_folders);
  delete old;
  // Hides all columns but the name. This has to follow setModel, since the columns come from the
  // model.
  for (int c = 1; c < m_folders->columnCount(); ++c) dirFileDirectory->hideColumn(c);
  // The connection belongs to the selection model that setModel has just made, so it must be made
  // again on each attach. Connecting before setModel would listen to the discarded one.
  connect(dirFileDirectory->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!m_showing && m_model && m_folders && current.isValid())
              m_model->SelectFolder(m_folders->filePath(current));
          });
  // A ShowWorking that ran without a folder model skipped the folders, so the drive and folder are
  // shown now.
  ShowFolders();
}

// Undoes AttachFolders: the view lets go of the model first, then the old selection model and the
// folder model are deleted. Setting m_folders to null makes ShowFolders return early and lets the
// next showing build a new model.
void frmDataLoggingOptionsDialog::DetachFolders() {
  if (!m_folders) return;
  QItemSelectionModel* old = dirFileDirectory->selectionModel();
  dirFileDirectory->setModel(nullptr);
  delete old;
  delete m_folders;
  m_folders = nullptr;
}

void frmDataLoggingOptionsDialog::BuildFileOptionsTab(QWidget* page) {
  fmeFileCreation = modFrames::AddFrame(page, QStringLiteral("fmeFileCreation"), QStringLiteral("File Creation"), 120,
                                        120, 4800, 2700);
  // Option 1 is placed above option 0, but each keeps the slot of its model code. Reordering the
  // slots to match the screen would make ShowOption mark the wrong button.
  optFileCreation[1] = AddOption(fmeFileCreation, QStringLiteral("optFileCreation1"),
                                 QStringLiteral("Start New File When Logging Starts"), 240, 360, 4400,
                                 &M::SelectFileCreation, 1);
  optFileCreation[0] = AddOption(fmeFileCreation, QStringLiteral("optFileCreation0"),
                                 QStringLiteral("Append To File When Logging Starts"), 240, 690, 4400,
                                 &M::SelectFileCreation, 0);
  // The nested frame gives the header options their own parent. Placed directly in the outer
  // frame, they would form one exclusive group with the file creation options, and choosing one
  // would clear the other.
  fmeAppendHeader = modFrames::AddFrame(fmeFileCreation, QStringLiteral("fmeAppendHeader"),
                                        QStringLiteral("Append Header Options"), 240, 1080, 4320, 1440);
  optAppendHeader[0] = AddOption(fmeAppendHeader, QStringLiteral("optAppendHeader0"),
                                 QStringLiteral("Append Without Header"), 240, 360, 3960, &M::SelectAppendHeader, 0);
  optAppendHeader[1] = AddOption(fmeAppendHeader, QStringLiteral("optAppendHeader1"),
                                 QStringLiteral("Append With Header When Logging Starts"), 240, 690, 3960,
                                 &M::SelectAppendHeader, 1);

  fmeMaxFileSize = modFrames::AddFrame(page, QStringLiteral("fmeMaxFileSize"),
                                       QStringLiteral("Maximum File Size Options"), 5040, 120, 4740, 2700);
  optMaxFileSizeReached[1] = AddOption(fmeMaxFileSize, QStringLiteral("optMaxFileSizeReached1"),
                                       QStringLiteral("Create a New File On Max File Size"), 240, 360, 4300,
                                       &M::SelectMaxFileSizeReached, 1);
  optMaxFileSizeReached[0] = AddOption(fmeMaxFileSize, QStringLiteral("optMaxFileSizeReached0"),
                                       QStringLiteral("Stop Logging On Max File Size"), 240, 690, 4300,
                                       &M::SelectMaxFileSizeReached, 0);
  AddLabel(fmeMaxFileSize, QStringLiteral("lblMaxFileSize"), QStringLiteral("Maximum File Size (kilobytes):"), 240,
           1170, 2800);
  txtMaxFileSize = AddText(fmeMaxFileSize, QStringLiteral("txtMaxFileSize"), int(M::Text::MaxFileSize), 3100, 1140, 1300);

  AddLabel(page, QStringLiteral("lblHeaderComments"), QStringLiteral("File Header Comments:"), 120, 3000, 2400);
  txtHeaderComments =
      AddText(page, QStringLiteral("txtHeaderComments"), int(M::Text::HeaderComments), 120, 3300, 9660);
  lblColumnSeparator =
      AddLabel(page, QStringLiteral("lblColumnSeparator"), QStringLiteral("Column Separator:"), 120, 3870, 1800);
  cboColumnSeparator = AddList(page, QStringLiteral("cboColumnSeparator"), M::ColumnSeparatorEntries(), 1980, 3825,
                               3000, &M::SelectColumnSeparator);
  lblColumnSeparatorNote = AddLabel(
      page, QStringLiteral("lblColumnSeparatorNote"),
      QStringLiteral("Note: Only enabled for the \".txt\" file extension on the \"File Name and Save Location\" tab."),
      120, 4290, 9660, 570);
}

// Rebuilds the drive list from the present volumes. It runs at construction, on showing, when the
// drive box gains focus, and from ShowWorking when the model's drive is not listed.
void frmDataLoggingOptionsDialog::RefreshDrives() {
  // The former value is restored at the end instead of false, because ShowWorking calls this while
  // it is still filling controls. Clearing the flag here would let the rest of that fill go back
  // to the model as edits.
  const bool was = m_showing;
  m_showing = true;
  QStringList drives = clsVolumes::Instance().Drives();
  const QString current = m_model ? m_model->W().Drive : QString();
  // A stored drive that is absent now is still listed, so opening the window does not change the
  // setting. With two drives found and a third one stored, the stored one is added at position 2
  // and selected. With no stored drive, nothing is selected.
  if (!current.isEmpty() && !drives.contains(current)) drives << current;
  ShowItems(drvFileDrive, drives, int(drives.indexOf(current)));
  m_showing = was;
}

// Brings the controls, apart from the current tab, into line with the model's working values and
// enables. Most helpers write only what differs, so it can run after each edit without disturbing
// the control in use.
void frmDataLoggingOptionsDialog::ShowWorking() {
  if (!m_model) return;
  const bool was = m_showing;
  m_showing = true;
  const M::Working& w = m_model->W();
  const M::Enables& e = m_model->E();

  ShowCheck(chkLogDate, w.LogDate);
  ShowCheck(chkLogTime, w.LogTime);
  ShowCheck(chkLogRelativeTime, w.LogRelativeTime);
  // The list is rebuilt only when a description differs in count, text or order. A rebuild loses
  // the selection and scroll position, which must survive an ordinary change of ticks.
  bool same = lstLoggingList->count() == w.Descriptions.size();
  for (int i = 0; same && i < w.Descriptions.size(); ++i) same = lstLoggingList->item(i)->text() == w.Descriptions[i];
  if (!same) {
    lstLoggingList->clear();
    for (const QString& d : w.Descriptions) {
      auto* item = new QListWidgetItem(d, lstLoggingList);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      // An item shows a check box only once a check state has been set, so a new item gets one
      // here. The loop below then applies the real ticks.
      item->setCheckState(Qt::Unchecked);
    }
  }
  for (int i = 0; i < lstLoggingList->count(); ++i) {
    // value(i) gives unticked for a row beyond the end of Ticks, so a shorter tick list does not
    // fail.
    const Qt::CheckState s = w.Ticks.value(i) ? Qt::Checked : Qt::Unchecked;
    if (lstLoggingList->item(i)->checkState() != s) lstLoggingList->item(i)->setCheckState(s);
  }
  cmdLoggingListOpen->setEnabled(e.ListFileButtons);
  cmdLoggingListSaveAs->setEnabled(e.ListFileButtons);

  ShowOption(optTriggerType, w.TriggerType);
  QStringList entries;
  // TriggerEntries holds indexes into Descriptions. With entries 2 and 5 the box lists those two
  // descriptions, and TriggerDescriptionPos 1 means item 5.
  for (int item : w.TriggerEntries) entries << w.Descriptions.value(item);
  ShowItems(cboTriggerDescription, entries, w.TriggerDescriptionPos);
  ShowItems(cboBooleanTriggerThreshold, M::BooleanThresholdEntries(), w.BooleanThresholdPos);
  ShowCheck(chkPreTriggerEnabled, w.PreTriggerEnabled);
  ShowCheck(chkPostTriggerEnabled, w.PostTriggerEnabled);

  // The order must match the numbers of M::Text, because AddText filed each box under that number.
  // A new text needs its box, its enum value and its place here together, or values appear in the
  // wrong boxes.
  const std::array<const QString*, 9> texts{&w.TriggerDelay,   &w.PreTriggerSize, &w.PostTriggerSize,
                                            &w.HighThreshold,  &w.LowThreshold,   &w.SamplingPeriod,
                                            &w.FileName,       &w.MaxFileSize,    &w.HeaderComments};
  for (size_t i = 0; i < texts.size(); ++i) ShowText(m_texts[i], *texts[i]);

  // Qt keeps the children of a disabled frame disabled whatever their own setting. The single
  // enables below therefore only take effect while the threshold options as a whole are enabled.
  fmeThresholdTriggerOptions->setEnabled(e.ThresholdOptions);
  for (QWidget* c : std::initializer_list<QWidget*>{lblTriggerDescription, cboTriggerDescription, lblTriggerDelay,
                                                    txtTriggerDelay, lblTriggerDelayNote, lblPreTrigger,
                                                    lblPostTrigger})
    c->setEnabled(e.ThresholdOptions);
  chkPreTriggerEnabled->setEnabled(e.PreTriggerCheck);
  chkPostTriggerEnabled->setEnabled(e.PostTriggerCheck);
  txtPreTriggerSize->setEnabled(e.PreTriggerSize);
  txtPostTriggerSize->setEnabled(e.PostTriggerSize);
  lblBooleanTriggerThreshold->setEnabled(e.BooleanThreshold);
  cboBooleanTriggerThreshold->setEnabled(e.BooleanThreshold);
  lblGraphInstructions->setEnabled(e.TriggerEdges);
  picTriggerEdges->setEnabled(e.TriggerEdges);
  lblHighThreshold->setEnabled(e.HighThreshold);
  txtHighThreshold->setEnabled(e.HighThreshold);
  lblLowThreshold->setEnabled(e.LowThreshold);
  txtLowThreshold->setEnabled(e.LowThreshold);
  // The picture is made again only when its key changes. It receives the band limits so that its
  // drawn regions meet the arrows beside it.
  if (picTriggerEdges->PictureKey() != e.EdgePicture)
    picTriggerEdges->setPicture(e.EdgePicture, modTriggerEdgePictures::Picture(e.EdgePicture, picTriggerEdges->size(),
                                                                               m_highBandLimit, m_lowBandLimit));

  ShowOption(optSamplingRate, w.SamplingRate);
  lblSamplingPeriod->setEnabled(e.SamplingPeriod);
  txtSamplingPeriod->setEnabled(e.SamplingPeriod);
  lblSamplingPeriodNotes->setEnabled(e.SamplingPeriod);

  ShowOption(optFileNaming, w.FileNaming);
  ShowItems(cboFileExtension, M::FileExtensionEntries(), w.FileExtensionPos);
  if (drvFileDrive->currentText() != w.Drive) {
    // Selecting a listed drive is enough in the usual case. If it is missing, RefreshDrives reads
    // the volumes again and adds the drive itself when it is still not there.
    const int i = drvFileDrive->findText(w.Drive);
    if (i >= 0)
      drvFileDrive->setCurrentIndex(i);
    else
      RefreshDrives();
  }
  ShowFolders();

  ShowOption(optFileCreation, w.FileCreation);
  ShowOption(optAppendHeader, w.AppendHeader);
  fmeAppendHeader->setEnabled(e.AppendHeader);
  for (QRadioButton* o : optAppendHeader) o->setEnabled(e.AppendHeader);
  ShowOption(optMaxFileSizeReached, w.MaxFileSizeReachedAction);
  ShowItems(cboColumnSeparator, M::ColumnSeparatorEntries(), w.ColumnSeparatorPos);
  lblColumnSeparator->setEnabled(e.ColumnSeparator);
  cboColumnSeparator->setEnabled(e.ColumnSeparator);
  lblColumnSeparatorNote->setEnabled(e.ColumnSeparator);

  // Apply follows the model's own comparison, so it is updated on each pass through here, which
  // includes each WorkingChanged signal.
  cmdApply->setEnabled(m_model->OptionsChanged());
  m_showing = was;
}

// Points the tree at the model's drive and folder. Without an attached folder model it does
// nothing; AttachFolders calls it again later.
void frmDataLoggingOptionsDialog::ShowFolders() {
  if (!m_model || !m_folders) return;
  const bool was = m_showing;
  m_showing = true;
  const M::Working& w = m_model->W();
  // The tree is rooted at the drive, so only folders of that drive are listed. The root is set
  // before the folder is looked up, and only on a change, so that the tree is not reset on each
  // refresh.
  if (!w.Drive.isEmpty() && m_folders->rootPath() != w.Drive) {
    m_folders->setRootPath(w.Drive);
    dirFileDirectory->setRootIndex(m_folders->index(w.Drive));
  }
  if (!w.Folder.isEmpty()) {
    const QModelIndex at = m_folders->index(w.Folder);
    // A folder that cannot be found gives an invalid index, and the present selection stays.
    // Skipping a folder that is already current avoids scrolling the tree away from where the user
    // is looking.
    if (at.isValid() && dirFileDirectory->currentIndex() != at) {
      dirFileDirectory->setCurrentIndex(at);
      dirFileDirectory->scrollTo(at);
    }
  }
  m_showing = was;
}

// Muted because the tab widget would otherwise report the model's own tab back to it.
void frmDataLoggingOptionsDialog::ShowTab(int intTab) {
  const bool was = m_showing;
  m_showing = true;
  tabLoggingPreferences->setCurrentIndex(intTab);
  m_showing = was;
}

void frmDataLoggingOptionsDialog::FocusControl(const QString& name) {
  // Only while the window is up; a refused setter from the logging window's
  // menu has no box to point at.
  if (!isVisible()) return;
  // The lookup goes by object name, so the names given to the controls while building are what the
  // model refers to. Renaming a control breaks this silently, as an unknown name is ignored. The
  // tab is not switched here.
  QWidget* w = findChild<QWidget*>(name);
  if (!w) return;
  if (qobject_cast<QLineEdit*>(w))
    modMain::SelectAllInTextBox(this, w);
  else
    w->setFocus(Qt::OtherFocusReason);
}

// Turns a mouse release into one of three bands by its height in the picture. With limits of 44
// and 98, a y of 44 is above, 45 to 97 is between, and 98 is below; a point on an arrow belongs to
// the outer band.
void frmDataLoggingOptionsDialog::picTriggerEdges_MouseUp(QPoint pos) {
  if (!m_model) return;
  // The picture still receives the release when a drag ends outside it. Such a release chooses
  // nothing, so the user can back out of a click by dragging away.
  if (pos.x() < 0 || pos.x() >= picTriggerEdges->width() || pos.y() < 0 || pos.y() >= picTriggerEdges->height())
    return;
  if (pos.y() <= m_highBandLimit)
    m_model->TriggerEdgesBand(M::Band::Above);
  else if (pos.y() >= m_lowBandLimit)
    m_model->TriggerEdgesBand(M::Band::Below);
  else
    m_model->TriggerEdgesBand(M::Band::Between);
}

void frmDataLoggingOptionsDialog::picTriggerEdges_KeyPress(int key) {
  if (m_model && key == Qt::Key_Space) m_model->TriggerEdgesSpace();
}

// The position is relative to the viewport, as the filter delivers it, so the viewport must do the
// mapping to screen coordinates.
void frmDataLoggingOptionsDialog::lstLoggingList_MouseUp(QPoint pos, Qt::MouseButton button) {
  if (button == Qt::RightButton) mnuPopupList->popup(lstLoggingList->viewport()->mapToGlobal(pos));
}

void frmDataLoggingOptionsDialog::showEvent(QShowEvent* event) {
  // Once per show; Qt activates the window again after each of its own
  // message boxes, which must not commit a refused edit.
  if (m_model && !event->spontaneous()) {
    // Drives and folders are made ready before Showing, so a refresh that the model signals from
    // there finds both in place.
    RefreshDrives();
    AttachFolders();
    m_model->Showing();
  }
  clsSmallDialog::showEvent(event);
}

// A spontaneous hide comes from the window system, such as minimising, and keeps the folders. Only
// a hide by the program detaches them, matching showEvent, which attaches them again on the next
// program show.
void frmDataLoggingOptionsDialog::hideEvent(QHideEvent* event) {
  // A hidden window watches no folder: the view's model is what watches.
  if (!event->spontaneous()) DetachFolders();
  clsSmallDialog::hideEvent(event);
}

void frmDataLoggingOptionsDialog::cmdOK_Click() {
  // The window stays open when ApplyOptions returns false, so the user can correct the entry and
  // try again.
  if (m_model && m_model->ApplyOptions(true)) hide();
}

// The model drops the edits before the window hides. Unlike OK, this hides in every case, even
// without a model.
void frmDataLoggingOptionsDialog::cmdCancel_Click() {
  if (m_model) m_model->Cancel();
  hide();
}

// Applies and leaves the window open whatever the result; the result shows only through the
// model's signals.
void frmDataLoggingOptionsDialog::cmdApply_Click() {
  if (m_model) m_model->ApplyOptions(true);
}

// Sees the events of the filtered controls before they do. Only a handled Ctrl+A is swallowed
// here; focus and mouse events are acted on and then passed to the base class, so the controls
// still get their normal handling.
bool frmDataLoggingOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  if (event->type() == QEvent::FocusIn) {
    // Only the boxes filed by AddText have their text selected on focus. Other line edits, such as
    // one inside a Qt control, are left alone.
    if (auto* t = qobject_cast<QLineEdit*>(watched); t && m_texts.end() != std::find(m_texts.begin(), m_texts.end(), t))
      t->selectAll();
    // Reading the volumes as the box gains focus lets a drive plugged in while the window is open
    // appear in the list.
    if (watched == drvFileDrive) RefreshDrives();
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == lstLoggingList->viewport()) {
    auto* m = static_cast<QMouseEvent*>(event);
    lstLoggingList_MouseUp(m->position().toPoint(), m->button());
  }
  return clsSmallDialog::eventFilter(watched, event);
}
