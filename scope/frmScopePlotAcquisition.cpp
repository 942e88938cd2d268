// The active scope's share of the scope window: the owner's calls, the
// buttons and setting handlers, and the window as the view of the active
// scope's site.
#include "scope/clsScopeAcquisitionSite.h"
#include "scope/frmScopePlot.h"

#include "commands/clsPortStatusMirror.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsVexaCommandTable.h"
#include "scope/core/netDownload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Ties the window's scope controls to the connected unit's put table and passes clicks, ticks and
// finished puts on to the acquisition object. ProgramGetList writes a put index into the Tag
// property of the setting controls, and SetupValues later hands those tags over together with the
// raw texts. In the other direction the site calls back through the view methods: puts leave as
// signals, and captured files arrive in StoreCapture. CreateAcquisition has to run before the
// forwarding calls, because they use m_acquisition without a null check.
const char* const TagProperty = "Tag";

// The tag is stored as text. A control that was not tagged yet yields an empty string, which fails
// to convert and gives -1, the same value as an entry the unit lacks. The range test comes before
// the narrowing: 40000 becomes -1 instead of wrapping to a negative qint16.
qint16 TagOf(const QWidget* w) {
  bool ok = false;
  const int v = w->property(TagProperty).toString().toInt(&ok);
  return ok && v >= -1 && v <= 32767 ? qint16(v) : qint16(-1);
}
}  // namespace

// ---------------------------------------------------------------- view

void frmScopePlot::RaisePut(qint16 index, const Variant& v) { emit SendVexaPutCommand(index, v); }
void frmScopePlot::RaisePutByDescription(const QString& d, const Variant& v) {
  emit SendVexaPutCommandDescription(d, v);
}
bool frmScopePlot::StartEnabled() const { return cmdScopeStart->isEnabled(); }
void frmScopePlot::SetStartEnabled(bool b) { cmdScopeStart->setEnabled(b); }
bool frmScopePlot::StopEnabled() const { return cmdScopeStop->isEnabled(); }

void frmScopePlot::RefuseSetting(ScopeSettingBox box, const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(this, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text);
  // The trigger value box is the fallback for a box kind not named here. Its text is selected
  // after the message, so that typing replaces the refused value.
  QLineEdit* target = box == ScopeSettingBox::NumberOfPoints     ? txtScopeNumberOfPoints
                      : box == ScopeSettingBox::Pretrigger       ? txtScopePretrigger
                      : box == ScopeSettingBox::SamplesPerSecond ? txtScopeSamplesPerSecond
                                                                 : txtScopeTriggerValue;
  modMain::SelectAllInTextBox(this, target);
}

void frmScopePlot::ShowTcpIpRequired() {
  // The box has no icon of its own; the service's plainest is information.
  modDialogs::Service().MessageBox(
      this, IDialogService::Icon::Information, QStringLiteral("TCP/IP Required for Active Scope"),
      QStringLiteral("The active scope requires that the VEXA connection uses a TCP/IP client connection.  "
                     "It is currently set to use a serial port.  Please change the VEXA Port Settings "
                     "to TCP/IP client and set the IP address to use the active scope."));
}

bool frmScopePlot::CsvExportRunning() const { return objSbfParser->SavingToCsv(); }
QString frmScopePlot::NewestCachedPath() const { return m_ring.FileName(m_ring.NewestScopeFileIndex()); }

// ---------------------------------------------------------------- window

void frmScopePlot::CreateAcquisition() {
  // The site receives references to the downloader and the timer, so both must exist before it is
  // built. The window is the downloader's Qt parent and deletes it in the QWidget destructor,
  // which runs after the members, the site among them, are gone.
  netScope = new netDownload(this);
  netScope->setObjectName(QStringLiteral("netScope"));
  // The view interface is a private base, so the conversion has to be made here, inside the class;
  // make_unique could not do it itself.
  m_acquisitionSite = std::make_unique<clsScopeAcquisitionSite>(static_cast<IScopeAcquisitionView&>(*this), *netScope, *tmrScopeUpdate, m_log);
  m_acquisition = &m_acquisitionSite->Acquisition();
}

void frmScopePlot::ConnectAcquisitionControls() {
  cmdScopeStart->setToolTip(QStringLiteral(
      "Starts the scope running based on trigger source.  See the status bar for information on the scopes state."));
  cmdScopeStop->setToolTip(QStringLiteral("Stops the scope from running."));
  cmdScopeForce->setToolTip(
      QStringLiteral("Forces a single scope trigger no matter what the trigger source is set to"));
  connect(cmdScopeStart, &QPushButton::clicked, this, [this] { cmdScopeStart_Click(); });
  connect(cmdScopeStop, &QPushButton::clicked, this, [this] { cmdScopeStop_Click(); });
  connect(cmdScopeForce, &QPushButton::clicked, this, [this] { cmdScopeForce_Click(); });
  // currentIndexChanged also fires when code changes the selection, so filling or restoring these
  // lists resets the scope too.
  connect(cboScopeTriggerCompare, &QComboBox::currentIndexChanged, this, [this] { ResetScope(); });
  connect(cboScopeTriggerBoolean, &QComboBox::currentIndexChanged, this, [this] { ResetScope(); });
  connect(chkMaxSamplesPerSecond, &QCheckBox::toggled, this, [this] {
    UpdateSamplesPerSecondEnabled();
    ResetScope();
  });
  // Enter in a setting box applies the settings and selects the box's text.
  for (QLineEdit* box : {txtScopeTriggerValue, txtScopePretrigger, txtScopeSamplesPerSecond, txtScopeNumberOfPoints})
    connect(box, &QLineEdit::returnPressed, this, [this, box] {
      ResetScope();
      modMain::SelectAllInTextBox(this, box);
    });
}

void frmScopePlot::ReadHttpPort() {
  const clsSettingsReader reader(m_section);
  // An absent key and an unusable value both come back empty from the table. The raw text tells
  // them apart: with no text the default port is taken silently, with a rejected text it is taken
  // after a log line. The row is dereferenced unchecked, so HttpPortKey must stay in the settings
  // table.
  const auto port = clsSettingsTable::Read(reader, *modScopeSettings::Settings(m_section).Row(HttpPortKey));
  const QString text = reader.Text(QLatin1String(HttpPortKey));
  if (!text.isEmpty() && !port) LogError(QStringLiteral("ReadHttpPort"), QStringLiteral("Invalid HTTP port: ") + text);
  m_acquisition->setHttpPort(port ? port->Int() : clsScopeAcquisition::DefaultHttpPort);
}

// Texts are passed on as typed, with no parsing or range check at this point. The trigger value
// has no tag in the result, although ProgramGetList gives its controls one.
ScopeSetupValues frmScopePlot::SetupValues() const {
  ScopeSetupValues v;
  v.TriggerSource = cboScopeTriggerSource->currentText();
  v.TriggerKind = TriggerKind(cboScopeTriggerSource->currentIndex());
  v.TriggerBoolean = cboScopeTriggerBoolean->currentText();
  v.TriggerCompare = cboScopeTriggerCompare->currentText();
  v.TriggerValue = txtScopeTriggerValue->text();
  v.Pretrigger = txtScopePretrigger->text();
  v.SamplesPerSecond = txtScopeSamplesPerSecond->text();
  v.UseMaxSamplesPerSecond = chkMaxSamplesPerSecond->isChecked();
  v.NumberOfPoints = txtScopeNumberOfPoints->text();
  v.TagTriggerSource = TagOf(cboScopeTriggerSource);
  v.TagPretrigger = TagOf(txtScopePretrigger);
  v.TagSamplesPerSecond = TagOf(txtScopeSamplesPerSecond);
  v.TagNumberOfPoints = TagOf(txtScopeNumberOfPoints);
  return v;
}

void frmScopePlot::StoreCapture(const QString& path, const QString& name, const QByteArray& data) {
  // Parsing works from the bytes in memory and comes before the disk steps, so a capture is still
  // read when there is no data folder or the write fails.
  objSbfParser->SetAndParseFile(path, data);
  if (modMain::GetDataFolder().isEmpty()) {
    LogError(QStringLiteral("tmrScopeUpdate_Timer"), QStringLiteral("No Data Folder"));
    return;
  }
  // A capture that is not on disk stays out of the ring: Save As and Save
  // All would fail on it. WriteWholeFile has shown its box.
  if (!modMain::WriteWholeFileBytes(path, data)) return;
  AddScopeFileName(name);
  m_ring.setFileShown(true);
}

// ---------------------------------------------------------------- owner

void frmScopePlot::ProgramGetList(const clsVexaCommandTable& table) {
  auto lookup = [&](const QString& d) { return table.SearchPutTableForIndex(d); };
  // The tag is written even when the lookup gives -1, so that an index from an earlier unit does
  // not survive. A missing entry leaves the enabled state as it was; turning controls off is left
  // to Disconnect.
  auto enable = [&](QWidget* control, const char* label, const char* description) {
    const qint16 pos = lookup(QLatin1String(description));
    control->setProperty(TagProperty, QString::number(pos));
    if (pos < 0) return;
    if (auto* l = findChild<QLabel*>(QLatin1String(label))) l->setEnabled(true);
    control->setEnabled(true);
  };
  enable(cboScopeTriggerSource, "lblScopeTriggerSource", "Scope Trigger Source");
  // Three controls share one put, since the trigger kind decides which of them are visible.
  for (QWidget* w : std::initializer_list<QWidget*>{cboScopeTriggerBoolean, cboScopeTriggerCompare, txtScopeTriggerValue})
    enable(w, "lblScopeTriggerValue", "Scope Trigger Value");
  // Must follow the loop above, which may have enabled the value controls although the source is
  // unsupported or set to Auto-Trigger; this call turns them off again.
  UpdateTriggerControls();
  enable(txtScopePretrigger, "lblScopePretrigger", "Scope Pretrigger");
  enable(txtScopeSamplesPerSecond, "lblScopeSamplesPerSecond", "Scope Samples Per Sec");
  // The check box copies the text box's state before the next call may disable that box. With a
  // put index of 12 and the box ticked, the text box is enabled, the check box follows, and then
  // the text box is disabled again.
  chkMaxSamplesPerSecond->setEnabled(txtScopeSamplesPerSecond->isEnabled());
  UpdateSamplesPerSecondEnabled();
  enable(txtScopeNumberOfPoints, "lblScopeNumberOfPoints", "Scope Data Points");
  m_acquisition->ProgramGetList(lookup);
  // Read after the acquisition has been given the lookup. A negative action index disables the
  // three buttons together.
  cmdScopeStart->setEnabled(m_acquisition->ScopeActionIndex() >= 0);
  cmdScopeStop->setEnabled(cmdScopeStart->isEnabled());
  cmdScopeForce->setEnabled(cmdScopeStart->isEnabled());
}

void frmScopePlot::PutSingleFinished(qint16 index, bool boolSuccess) {
  m_acquisition->PutSingleFinished(index, boolSuccess);
}

void frmScopePlot::Disconnect() {
  // The tags stay on the controls; the next ProgramGetList overwrites them.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdScopeStart, cmdScopeStop, cmdScopeForce, cboScopeTriggerSource, cboScopeTriggerBoolean,
           cboScopeTriggerCompare, txtScopeTriggerValue, txtScopePretrigger, txtScopeSamplesPerSecond,
           chkMaxSamplesPerSecond, txtScopeNumberOfPoints})
    w->setEnabled(false);
  for (const char* l : {"lblScopeTriggerSource", "lblScopeTriggerValue", "lblScopePretrigger",
                        "lblScopeSamplesPerSecond", "lblScopeNumberOfPoints"})
    if (auto* label = findChild<QLabel*>(QLatin1String(l))) label->setEnabled(false);
  m_acquisition->Disconnect();
}

void frmScopePlot::SetVexaPortStatus(const frmDualPortSettings& ports, const QString& strWindowCaption) {
  // The host is the model's, of the port the VEXA traffic really uses.
  const int used = ports.VexaIOIsTerminalIO() ? frmDualPortSettings::TerminalPortIndex : frmDualPortSettings::VexaPortIndex;
  // Kept because Start and Force pass it along at the click; it is 0 until this method has run.
  lngVexaPortType = ports.PortType(used);
  m_acquisition->setIpAddress(ports.Applied(used).RemoteHost);
  ReadHttpPort();
  m_portStatus->SetVexaPortStatus(ports, strWindowCaption);
}

clsScopeAcquisition& frmScopePlot::Acquisition() { return *m_acquisition; }
int32_t frmScopePlot::ScopeState() const { return m_acquisition->State(); }
// Changes the state alone: the next state and the mode are read back and passed in unchanged.
void frmScopePlot::SetScopeState(int32_t state) {
  m_acquisition->SetState(state, m_acquisition->NextState(), m_acquisition->Mode());
}

void frmScopePlot::setIpAddress(const QString& s) { m_acquisition->setIpAddress(s); }
QString frmScopePlot::IpAddress() const { return m_acquisition->IpAddress(); }

// ---------------------------------------------------------------- handlers

void frmScopePlot::cmdScopeStart_Click() { m_acquisition->cmdScopeStart_Click(lngVexaPortType); }
void frmScopePlot::cmdScopeForce_Click() { m_acquisition->cmdScopeForce_Click(lngVexaPortType); }
void frmScopePlot::cmdScopeStop_Click() { m_acquisition->cmdScopeStop_Click(); }
void frmScopePlot::tmrScopeUpdate_Timer() { m_acquisition->tmrScopeUpdate_Timer(); }
void frmScopePlot::ResetScope() { m_acquisition->ResetScope(); }

// Kind 4, a truth value, swaps the comparison and value boxes for the true/false list; kinds -1, 0
// and 1 show the comparison and the value.
void frmScopePlot::UpdateTriggerControls() {
  const int kind = TriggerKind(cboScopeTriggerSource->currentIndex());
  cboScopeTriggerBoolean->setVisible(kind == 4);
  cboScopeTriggerCompare->setVisible(kind != 4);
  txtScopeTriggerValue->setVisible(kind != 4);
  // Matched against the displayed text, so rewording that list item would leave the value controls
  // enabled for it.
  const bool enabled =
      cboScopeTriggerSource->isEnabled() && cboScopeTriggerSource->currentText() != QLatin1String("Auto-Trigger");
  cboScopeTriggerBoolean->setEnabled(enabled);
  cboScopeTriggerCompare->setEnabled(enabled);
  txtScopeTriggerValue->setEnabled(enabled);
  if (auto* l = findChild<QLabel*>(QStringLiteral("lblScopeTriggerValue"))) l->setEnabled(enabled);
}

// The check box's enabled state stands for the unit's support of the setting, so it must be set
// before this call. Qt also reports it as disabled while a parent widget is disabled.
void frmScopePlot::UpdateSamplesPerSecondEnabled() {
  txtScopeSamplesPerSecond->setEnabled(chkMaxSamplesPerSecond->isEnabled() && !chkMaxSamplesPerSecond->isChecked());
}
