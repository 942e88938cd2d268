/*
 * Adapts the form to the interface the station calls. Calls go on to the form, its panel or its
 * control registry, and unit data is turned from Variant into QVariant on the way in. In the other
 * direction the form's SendVexaPutCommand signal passes through ToVariant to the stored put
 * handler. The form is created in the constructor and lives as long as this object, so the
 * forwarding methods use it without a null test.
 */
#include "pyrance/widgets/clsVexaPyranceWindow.h"

#include "pyrance/clsPyranceDisplay.h"

#include <QToolBar>

clsVexaPyranceWindow::clsVexaPyranceWindow() : m_form(std::make_unique<frmPyranceWorkStation>()) {
  QObject::connect(m_form.get(), &frmPyranceWorkStation::SendVexaPutCommand, m_form.get(),
                   [this](int index, QVariant& value, bool save) {
                     // Puts raised while no handler is set are dropped. The signal's value is only
                     // read here, so the emitter's variable keeps its content.
                     if (m_putHandler) m_putHandler(qint16(index), ToVariant(value), save);
                   });
}

clsVexaPyranceWindow::~clsVexaPyranceWindow() = default;

// Folds the listed integer types into one 32-bit integer, while bool, float, double and string
// keep their kind. A whole number outside the 32-bit range becomes Null instead of being cut: an
// unsigned 4000000000 gives Null, 27120001 stays a number.
Variant clsVexaPyranceWindow::ToVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::Float: return Variant(v.toFloat());
    case QMetaType::Double: return Variant(v.toDouble());
    case QMetaType::QString: return Variant(v.toString());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      if (ok && n >= INT32_MIN && n <= INT32_MAX) return Variant(qint32(n));
      return Variant::MakeNull();
    }
    // Keeps two cases apart: an invalid QVariant, meaning no value, gives a default Variant, and a
    // valid one of an unlisted type gives Null.
    default: return v.isValid() ? Variant::MakeNull() : Variant();
  }
}

QWidget* clsVexaPyranceWindow::Window() { return m_form.get(); }
clsChildWindowEvents* clsVexaPyranceWindow::Events() { return m_form->Events(); }
void clsVexaPyranceWindow::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_form->setErrorLogObj(std::move(objNewErrorLog)); }
void clsVexaPyranceWindow::Load() { m_form->Form_Load(); }
void clsVexaPyranceWindow::Unload() { m_form->Unload(); }
void clsVexaPyranceWindow::setCaption(const QString& strCaption) { m_form->setWindowTitle(strCaption); }

void clsVexaPyranceWindow::setMenuVisible(const QString& strMenuName, bool boolVisible) {
  m_form->Commands().setVisible(strMenuName, boolVisible);
}

void clsVexaPyranceWindow::setToolbarButtonVisible(int intButtonIndex, bool boolVisible) {
  m_form->Commands().setButtonVisible(intButtonIndex, boolVisible);
}

// The unnamed caption argument is ignored; the form hands its own title to the port code.
void clsVexaPyranceWindow::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString&) {
  m_form->SetVexaPortStatus(frmPortSettings);
}

void clsVexaPyranceWindow::Restore() { m_form->Restore(); }

void clsVexaPyranceWindow::SetConnectionStatus(const QString& s) { m_form->SetConnectionStatus(s); }

void clsVexaPyranceWindow::setUnitStatusPanel(int intPanel, const QString& strText) {
  // Only panels 1 and 2 of the second bar (index 1) can be set this way; other numbers are ignored
  // without notice.
  if (intPanel == 1 || intPanel == 2) m_form->Panel().SetStatusPanelText(1, intPanel, strText);
}

void clsVexaPyranceWindow::Disconnect() { m_form->Disconnect(); }

void clsVexaPyranceWindow::PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) {
  m_form->PutSingleFinished(boolSuccess, intVexaCommandIndex);
}

void clsVexaPyranceWindow::AddItems(clsVexaParser* objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                                    bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                                    int intFrequencyTuningAlgorithm) {
  // The form takes the parser by reference, so a null pointer has to stop here.
  if (!objVexaParser) return;
  m_form->AddItems(*objVexaParser, intGetListIndex, objListModel, boolPulsingCapable, boolArcDetectionCapable,
                   boolMatchCapable, intFrequencyTuningAlgorithm);
}

void clsVexaPyranceWindow::ControlTextDefault(int intCommandIndex, const Variant& vntData) {
  m_form->ControlTextDefault(intCommandIndex, clsPyranceDisplay::ToQVariant(vntData));
}

void clsVexaPyranceWindow::setAutoInterfaceEnable(bool b) { m_form->AutoInterfaceEnable(b); }

void clsVexaPyranceWindow::setStatusText(int intIndex, const QString& strText) {
  // The text is set in the registry and not on the widget, because Mirror overwrites the widget
  // from the registry. An index without a matching control is ignored.
  clsPyranceControls& c = m_form->Controls();
  const int id = c.Find(QStringLiteral("txtStatus"), intIndex);
  if (id >= 0) c.SetText(id, strText);
}

void clsVexaPyranceWindow::Connect() { m_form->Connect(); }

void clsVexaPyranceWindow::DisplayData(qint16 intVexaCommandIndex, const Variant& vntData) {
  m_form->DisplayData(intVexaCommandIndex, clsPyranceDisplay::ToQVariant(vntData));
}

void clsVexaPyranceWindow::FaultsWarningsTabEnabled(bool boolFaultsEnabled, bool boolWarningsEnabled) {
  m_form->FaultsWarningsTabEnabled(boolFaultsEnabled, boolWarningsEnabled);
}
