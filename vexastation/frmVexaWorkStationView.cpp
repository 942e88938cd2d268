// The VEXA work station window as its engine site sees it: the status
// bars, the lamps, the controls the engine binds by name, the read-back
// rows, the fault and warning panels, the collection lists and the put
// panel's calls.
#include "vexastation/frmVexaWorkStation.h"

#include "common/clsStationWindow.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "framectl/Panelry.h"
#include "terminal/clsPanelStatusBar.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/modVexaPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

namespace {
using modVexaPlace::Px;
}  // namespace

// ---------------------------------------------------------------- status bars and lamps

void frmVexaWorkStation::SetVexaStatusText(const QString& text) { m_c.sbrVexaStatus->setPanelText(1, text); }

void frmVexaWorkStation::SetUnitStatusText(int panel, const QString& text) {
  m_c.sbrUnitStatus->setPanelText(panel, text);
}

// The switch has no default case, so a compiler that checks enum switches can point out a lamp
// added without an entry. A value outside the enum falls through to null.
QFrame* frmVexaWorkStation::Lamp(VexaLamp l) const {
  switch (l) {
    case VexaLamp::shpStatusRfOn: return m_c.shpStatusRfOn;
    case VexaLamp::shpStatusFault: return m_c.shpStatusFault;
    case VexaLamp::shpStatusWarning: return m_c.shpStatusWarning;
    case VexaLamp::shpStatusInterfaceHasControl: return m_c.shpStatusInterfaceHasControl;
  }
  return nullptr;
}

void frmVexaWorkStation::PaintLamp(VexaLamp l, quint32 color) { modVexaPlace::FillLamp(Lamp(l), color); }

// The last arm takes whatever the first three do not match, so a lamp added to the enum would
// switch on the interface label until it gets an arm of its own.
void frmVexaWorkStation::EnableLampLabel(VexaLamp l) {
  QLabel* label = l == VexaLamp::shpStatusRfOn      ? m_c.lblStatusRfOn
                  : l == VexaLamp::shpStatusFault   ? m_c.lblStatusFault
                  : l == VexaLamp::shpStatusWarning ? m_c.lblStatusWarning
                                                    : m_c.lblStatusInterfaceHasControl;
  if (label) label->setEnabled(true);
}

bool frmVexaWorkStation::StationShown() const { return m_window->isVisible(); }

// ---------------------------------------------------------------- the controls the engine binds

QWidget* frmVexaWorkStation::ControlWidget(VexaControl c) const {
  // One of two lookups from the engine's control names; ControlAction is the other. Null means the
  // name does not stand for a single widget: it may be a menu action, a tab or a whole row list,
  // which callers handle separately.
  switch (c) {
    case VexaControl::cmdControlInterfaceEnable: return m_panel->cmdControlInterfaceEnable;
    case VexaControl::cmdControlInterfaceDisable: return m_panel->cmdControlInterfaceDisable;
    case VexaControl::cmdControlRfOn: return m_panel->cmdControlRfOn;
    case VexaControl::cmdControlRfOff: return m_panel->cmdControlRfOff;
    case VexaControl::chkAutoInterfaceEnable: return m_panel->chkAutoInterfaceEnable;
    case VexaControl::fmeInterfaceEnable: return m_panel->fmeInterfaceEnable;
    case VexaControl::fmeRfOnOff: return m_panel->fmeRfOnOff;
    case VexaControl::lstCollectionListFiltered: return m_c.lstCollectionListFiltered;
    case VexaControl::lstPutList: return m_panel->lstPutList;
    case VexaControl::cmdSend: return m_panel->cmdSend;
    // For the fault and warning labels element 0 speaks for the whole list when state is read or a
    // tag is set. value(0) keeps an empty list from failing and gives null instead.
    case VexaControl::lblFault: return m_c.lblFault.value(0);
    case VexaControl::lblWarning: return m_c.lblWarning.value(0);
    case VexaControl::lblStatusRfOn: return m_c.lblStatusRfOn;
    case VexaControl::lblStatusFault: return m_c.lblStatusFault;
    case VexaControl::lblStatusWarning: return m_c.lblStatusWarning;
    case VexaControl::lblStatusInterfaceHasControl: return m_c.lblStatusInterfaceHasControl;
    default: return nullptr;
  }
}

QAction* frmVexaWorkStation::ControlAction(VexaControl c) const {
  switch (c) {
    // The control menu array is read by position: interface enable, interface disable, RF on, RF
    // off. at() needs all four entries to exist, and a change in the menu's order has to be
    // followed here.
    case VexaControl::mnuControlInterfaceEnable: return m_c.mnuControl.at(0);
    case VexaControl::mnuControlInterfaceDisable: return m_c.mnuControl.at(1);
    case VexaControl::mnuControlRfOn: return m_c.mnuControl.at(2);
    case VexaControl::mnuControlRfOff: return m_c.mnuControl.at(3);
    case VexaControl::mnuControlAutoInterfaceEnable: return m_c.mnuControlAutoInterfaceEnable;
    case VexaControl::mnuFileSaveVexaGetPutTable: return m_c.mnuFileSaveVexaGetPutTable;
    case VexaControl::mnuFileSaveVexaFaultWarningTable: return m_c.mnuFileSaveVexaFaultWarningTable;
    default: return nullptr;
  }
}

// Works in three stages: row lists are switched as a whole, tabs by their index, and everything
// else through the two lookups.
void frmVexaWorkStation::SetControlEnabled(VexaControl c, bool enable) {
  auto all = [enable](const auto& widgets) {
    for (QWidget* w : widgets)
      if (w) w->setEnabled(enable);
  };
  // These cases return early because ControlWidget would give only element 0 for lblFault and
  // lblWarning, leaving the further rows in their old state.
  switch (c) {
    case VexaControl::lblInstructions: all(m_c.lblInstructions); return;
    case VexaControl::lblReadBack: all(m_c.lblReadBack); return;
    case VexaControl::txtReadBack: all(m_c.txtReadBack); return;
    case VexaControl::lblFault: all(m_c.lblFault); return;
    case VexaControl::lblWarning: all(m_c.lblWarning); return;
    // A tab has no widget of its own to look up; it is a position on tabDataTabs, 2 for faults and
    // 3 for warnings, as in ControlEnabled and SetFaultsWarningsTabsEnabled.
    case VexaControl::tabFaults: m_c.tabDataTabs->setTabEnabled(2, enable); return;
    case VexaControl::tabWarnings: m_c.tabDataTabs->setTabEnabled(3, enable); return;
    default: break;
  }
  // No name appears in both lookups, so at most one of these two lines takes effect, and a name in
  // neither is ignored.
  if (QAction* a = ControlAction(c)) a->setEnabled(enable);
  if (QWidget* w = ControlWidget(c)) w->setEnabled(enable);
}

// The state of the control itself: a frame or a list switched off keeps
// its children's own flags, as the engine's binding reads them.
bool frmVexaWorkStation::ControlEnabled(VexaControl c) const {
  switch (c) {
    case VexaControl::tabFaults: return m_c.tabDataTabs->isTabEnabled(2);
    case VexaControl::tabWarnings: return m_c.tabDataTabs->isTabEnabled(3);
    default: break;
  }
  if (QAction* a = ControlAction(c)) return a->isEnabled();
  // isEnabled would also be false when only a parent is disabled. WA_ForceDisabled is set by
  // switching off the widget itself, so a button left on inside a disabled frame still reports
  // true here.
  if (QWidget* w = ControlWidget(c)) return !w->testAttribute(Qt::WA_ForceDisabled);
  // Reached by names that neither lookup knows, so false can mean "not found" as well as
  // "disabled".
  return false;
}

// The tag is kept as a dynamic property named "Tag" on the widget or the action. Tabs and names
// without a lookup entry are skipped silently.
void frmVexaWorkStation::SetControlTag(VexaControl c, const QString& tag) {
  if (QWidget* w = ControlWidget(c)) w->setProperty("Tag", tag);
  if (QAction* a = ControlAction(c)) a->setProperty("Tag", tag);
}

// ---------------------------------------------------------------- the put panel

int frmVexaWorkStation::PutListIndex() const { return m_panel->lstPutList->currentRow(); }

void frmVexaWorkStation::SetControlPanelBackColor(quint32 color) {
  const QColor c = modColor::ToQColor(color);
  // Takes the raw colour as well as the converted one, since the test for the normal colour
  // compares the raw value.
  auto paint = [&c, color](QWidget* w) {
    // The normal colour is the boxes' own window background.
    if (color == clsVexaConnection::WindowBackColor) {
      // An empty palette drops the widget's own colours so that it inherits them again; painting
      // the normal colour explicitly would pin it against later theme changes.
      w->setPalette(QPalette());
      return;
    }
    // Starting from the current palette keeps the text and other roles. Both roles are set because
    // an edit box draws its background from Base, while a combo box may draw its face from Button.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
  };
  for (QLineEdit* t : m_panel->txtControl) paint(t);
  for (QComboBox* b : m_panel->cboControl) paint(b);
}

void frmVexaWorkStation::LoadPutCommandInfo() { m_panel->LoadPutCommandInfo(); }
void frmVexaWorkStation::txtFilter_Change() { m_panel->txtFilter_Change(); }
QList<PutCommandLastSent> frmVexaWorkStation::LastSentPuts() const { return m_panel->PutCommands.LastSentList(); }

// Both conditions must hold: the box is fully ticked and the enable button can be used. isEnabled
// here takes disabled parents into account, unlike ControlEnabled.
bool frmVexaWorkStation::AutoInterfaceEnableReady() const {
  return m_panel->chkAutoInterfaceEnable->checkState() == Qt::Checked &&
         m_panel->cmdControlInterfaceEnable->isEnabled();
}
// Runs the panel's click handler directly, so the button's enabled state is not looked at on the
// way; AutoInterfaceEnableReady is the test for that. PressInterfaceDisable works the same way.
void frmVexaWorkStation::PressInterfaceEnable() { m_panel->cmdControlInterfaceEnable_Click(); }
void frmVexaWorkStation::PressInterfaceDisable() { m_panel->cmdControlInterfaceDisable_Click(); }

// ---------------------------------------------------------------- collection lists

// Both boxes are refilled whole, with their own tick events held back.
void frmVexaWorkStation::FillCollectionLists(const QList<VexaCollectionEntry>& all,
                                             const QList<VexaFilteredEntry>& filtered) {
  {
    // The inner braces end this blocker once the full list is filled, so its signals are back on
    // before the filtered box is touched. Without it, each setCheckState would report a change as
    // if the user had ticked the item.
    const QSignalBlocker block(m_c.lstCollectionList);
    m_c.lstCollectionList->clear();
    for (const VexaCollectionEntry& e : all) {
      // Passing the list to the constructor appends the item and gives the list ownership, so
      // clear() deletes it at the next refill and no pointer to it should be kept.
      auto* item = new QListWidgetItem(e.Description, m_c.lstCollectionList);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  const QSignalBlocker block(m_c.lstCollectionListFiltered);
  m_c.lstCollectionListFiltered->clear();
  for (const VexaFilteredEntry& e : filtered) {
    auto* item = new QListWidgetItem(e.Description, m_c.lstCollectionListFiltered);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
    // Only the filtered box stores ItemData with its items, so an entry can be identified from the
    // item itself rather than from its row in the shortened list.
    item->setData(Qt::UserRole, e.ItemData);
  }
}

QString frmVexaWorkStation::FilterCollectionListText() const { return m_c.txtFilterCollectionList->text(); }

// ---------------------------------------------------------------- read-back rows and panels

void frmVexaWorkStation::ClearReadBackRows() {
  // Element 0 is hidden rather than deleted because it is the pattern for later rows: parent,
  // object name, enabled state, x and size are copied from it. The loops below delete the others
  // from the end until one is left.
  if (!m_c.lblReadBack.isEmpty()) m_c.lblReadBack.at(0)->hide();
  if (!m_c.txtReadBack.isEmpty()) m_c.txtReadBack.at(0)->hide();
  while (m_c.lblReadBack.size() > 1) delete m_c.lblReadBack.takeLast();
  while (m_c.txtReadBack.size() > 1) delete m_c.txtReadBack.takeLast();
}

// Row r: label at 150 + 420 r, box at 120 + 420 r; element 0 always exists
// and is hidden while there are no rows. Each row carries the command
// index and word of the value it shows.
void frmVexaWorkStation::SetReadBackRows(const QVector<VexaReadBackRow>& rows) {
  // Leaves one hidden pair at most. With three rows to show, row 0 then reuses that pair and rows
  // 1 and 2 are appended, so list index and row number agree.
  ClearReadBackRows();
  QLabel* label0 = m_c.lblReadBack.value(0);
  QLineEdit* box0 = m_c.txtReadBack.value(0);
  // Both patterns are needed; if either list is empty the call ends with the old rows already
  // cleared.
  if (!label0 || !box0) return;
  for (int r = 0; r < rows.size(); ++r) {
    QLabel* l = label0;
    QLineEdit* t = box0;
    // Only rows after the first need new widgets. The boxes are made read-only because they
    // display values, and the enabled state is copied so that an earlier SetControlEnabled on the
    // list also holds for new rows.
    if (r > 0) {
      l = new QLabel(label0->parentWidget());
      l->setObjectName(label0->objectName());
      l->setEnabled(label0->isEnabled());
      t = new QLineEdit(box0->parentWidget());
      t->setObjectName(box0->objectName());
      t->setReadOnly(true);
      t->setEnabled(box0->isEnabled());
      m_c.lblReadBack.append(l);
      m_c.txtReadBack.append(t);
    }
    // Row 1 puts its label at 150 + 420 = 570 twips and its box at 120 + 420 = 540; the label
    // stays 30 twips lower than its box in each row.
    l->setGeometry(label0->x(), Px(150 + 420.0 * r), label0->width(), label0->height());
    t->setGeometry(box0->x(), Px(120 + 420.0 * r), box0->width(), box0->height());
    l->setText(rows.at(r).Caption);
    // The reused first box may still hold the value of the command it showed before. Values come
    // in later through SetReadBackRowText.
    t->clear();
    for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(t)}) {
      // Stored as int because the property is a QVariant; ReadBackRowBinding narrows it back to
      // qint16.
      w->setProperty("CommandIndex", int(rows.at(r).CommandIndex));
      w->setProperty("CommandWord", int(rows.at(r).Word));
      w->show();
    }
  }
  // Rows created above would otherwise lie on top of the scroll bar where they overlap it.
  m_c.vsbScrollReadBacks->raise();
  Step([&] {
    // A QVector of line edits does not convert to a QVector of widgets, so the pointers are copied
    // into one for UpdateScrollBar; the widgets themselves are shared.
    QVector<QWidget*> r(m_c.txtReadBack.begin(), m_c.txtReadBack.end());
    UpdateScrollBar(r, m_c.vsbScrollReadBacks);
  });
}

// The label is the source of the binding and the caption. A row out of range, or one whose label
// is itself hidden, gives a default row, which covers element 0 while the list is empty.
VexaReadBackRow frmVexaWorkStation::ReadBackRowBinding(int r) const {
  QLabel* l = m_c.lblReadBack.value(r);
  if (!l || l->isHidden()) return {};
  return {qint16(l->property("CommandIndex").toInt()), qint16(l->property("CommandWord").toInt()), l->text()};
}

void frmVexaWorkStation::ResetRowScrollBars() {
  for (QScrollBar* b : {m_c.vsbScrollReadBacks, m_c.vsbScrollFaults, m_c.vsbScrollWarnings}) b->setValue(0);
}

void frmVexaWorkStation::SetFaultsWarningsTabsEnabled(bool faults, bool warnings) {
  m_c.tabDataTabs->setTabEnabled(2, faults);
  m_c.tabDataTabs->setTabEnabled(3, warnings);
}

void frmVexaWorkStation::ShowWarningBox(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(Window(), IDialogService::Icon::Warning, title, text);
}

// A row number outside the list is ignored, so a value that arrives after the rows were rebuilt
// shorter does no harm.
void frmVexaWorkStation::SetReadBackRowText(int r, const QString& text) {
  if (QLineEdit* t = m_c.txtReadBack.value(r)) t->setText(text);
}

// Returns no value for a row that does not exist, and an empty string for a row whose box was
// cleared.
std::optional<QString> frmVexaWorkStation::ReadBackRowText(int r) const {
  if (QLineEdit* t = m_c.txtReadBack.value(r)) return t->text();
  return std::nullopt;
}

// Shared by faults and warnings, which differ only in the widget lists and the wording. Labels and
// lamps must come in with equal length, as entry k uses index k of both.
void frmVexaWorkStation::ShowFaultWarningList(const QStringList& texts, QVector<QLabel*>& labels,
                                              QVector<QFrame*>& lamps, const QString& none) {
  if (labels.isEmpty() || lamps.isEmpty()) return;
  using modVexaPlace::FillLamp;
  while (labels.size() > std::max<qsizetype>(1, texts.size())) delete labels.takeLast();
  while (lamps.size() > std::max<qsizetype>(1, texts.size())) delete lamps.takeLast();
  // Trimming keeps at least one entry, so at(0) is valid here even when there are no texts. These
  // two also serve as the pattern for entries added below.
  QLabel* label0 = labels.at(0);
  QFrame* lamp0 = lamps.at(0);
  label0->show();
  lamp0->show();
  // With nothing active, element 0 alone carries the "none" wording and the other lamp colour; the
  // return keeps the loop's colour off it.
  if (texts.isEmpty()) {
    label0->setText(none);
    FillLamp(lamp0, 0x0000FF00);
    return;
  }
  for (int k = 0; k < texts.size(); ++k) {
    // Growing happens one pair at a time: from one entry to three texts, k = 1 and k = 2 each add
    // a label and a lamp.
    if (k >= labels.size()) {
      auto* l = new QLabel(label0->parentWidget());
      l->setObjectName(label0->objectName());
      l->setEnabled(label0->isEnabled());
      labels.append(l);
      auto* s = new QFrame(lamp0->parentWidget());
      s->setObjectName(lamp0->objectName());
      lamps.append(s);
    }
    QLabel* l = labels.at(k);
    QFrame* s = lamps.at(k);
    l->setText(texts.at(k));
    // For k = 2 the label goes to 180 + 960 = 1140 twips and the lamp to 120 + 960 = 1080.
    l->setGeometry(label0->x(), Px(180 + 480.0 * k), label0->width(), label0->height());
    s->setGeometry(lamp0->x(), Px(120 + 480.0 * k), lamp0->width(), lamp0->height());
    FillLamp(s, 0x0000FFFF);
    // Reused entries may have been hidden and new ones start hidden, so both widgets are shown in
    // each pass.
    l->show();
    s->show();
  }
}

void frmVexaWorkStation::ShowFaults(const QStringList& texts) {
  ShowFaultWarningList(texts, m_c.lblFault, m_c.shpFault, QStringLiteral("No Faults Exist"));
  // Raised after the list is rebuilt, since added labels and lamps stack above it.
  m_c.vsbScrollFaults->raise();
  Step([&] {
    // The bar is updated from the lamps, one for each entry. This must follow the rebuild, because
    // trimming deletes lamps and pointers collected earlier would dangle.
    QVector<QWidget*> r(m_c.shpFault.begin(), m_c.shpFault.end());
    UpdateScrollBar(r, m_c.vsbScrollFaults);
  });
}

void frmVexaWorkStation::ShowWarnings(const QStringList& texts) {
  ShowFaultWarningList(texts, m_c.lblWarning, m_c.shpWarning, QStringLiteral("No Warnings Exist"));
  m_c.vsbScrollWarnings->raise();
  Step([&] {
    QVector<QWidget*> r(m_c.shpWarning.begin(), m_c.shpWarning.end());
    UpdateScrollBar(r, m_c.vsbScrollWarnings);
  });
}

