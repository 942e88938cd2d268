/*
 * Fills two menus through one routine, Build, run once per port, and turns clicks into signals,
 * which for the items made there carry the port index p. State comes back by a separate path: the
 * click handlers here enable and tick nothing, while the two Update methods read the model and the
 * channel state and set the actions from them. They work on the pointers that Build stored in
 * Terminal and Vexa during construction.
 */
#include "terminal/clsTerminalPortMenus.h"

#include "io/frmDualPortSettings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {
QAction* Add(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {}) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}
}  // namespace

clsTerminalPortMenus::clsTerminalPortMenus(QMenu* mnuTerminalPort, QMenu* mnuVexaPort, QObject* parent)
    : QObject(parent) {
  // Build has to come first, so that the separator and Clear Receive Buffer land below Port
  // Settings.
  Build(Terminal, mnuTerminalPort, 0);
  mnuTerminalPort->addSeparator();
  mnuTerminalPortClearReceiveBuffer = Add(mnuTerminalPort, QStringLiteral("mnuTerminalPortClearReceiveBuffer"),
                                          QStringLiteral("Clear Receive B&uffer"), Qt::CTRL | Qt::Key_Y);
  connect(mnuTerminalPortClearReceiveBuffer, &QAction::triggered, this, &clsTerminalPortMenus::ClearReceiveBuffer);
  Build(Vexa, mnuVexaPort, 1);
}

void clsTerminalPortMenus::Build(PortMenu& m, QMenu* menu, int p) {
  const QString prefix = p == 0 ? QStringLiteral("mnuTerminalPort") : QStringLiteral("mnuVexaPort");
  // Added to the keys both ports share: Port Settings is F6 for port 0 and Shift+F6 for port 1.
  // Open and Close do not use it, since Shift already marks Close there (F5 and Shift+F5, F7 and
  // Shift+F7).
  const Qt::KeyboardModifiers vexaShift = p == 0 ? Qt::NoModifier : Qt::ShiftModifier;
  m.Open = Add(menu, prefix + QStringLiteral("Open"), QStringLiteral("&Open Port"), p == 0 ? Qt::Key_F5 : Qt::Key_F7);
  m.Close = Add(menu, prefix + QStringLiteral("Close"), QStringLiteral("C&lose Port"),
                p == 0 ? QKeySequence(Qt::SHIFT | Qt::Key_F5) : QKeySequence(Qt::SHIFT | Qt::Key_F7));
  menu->addSeparator();
  m.Type = menu->addMenu(QStringLiteral("Port T&ype"));
  m.Type->setObjectName(prefix + QStringLiteral("Type"));
  m.Number = menu->addMenu(QStringLiteral("&Port Number"));
  m.Number->setObjectName(prefix + QStringLiteral("Number"));
  m.BaudRate = menu->addMenu(QStringLiteral("&Baud Rate"));
  m.BaudRate->setObjectName(prefix + QStringLiteral("BaudRate"));
  // Needs the three submenus to exist, and goes before the separator and the cycle item so that
  // these follow the port types.
  m.Items = modPortMenus::AddPortMenus(m.Type, m.Number, m.BaudRate, p);
  m.Type->addSeparator();
  m.CycleNext = Add(m.Type, prefix + QStringLiteral("TypeCycleNext"), QStringLiteral("&Cycle to Next Port Type"),
                    QKeySequence(vexaShift | Qt::Key_F12));
  m.Settings = Add(menu, prefix + QStringLiteral("Settings"), QStringLiteral("Port &Settings..."),
                   QKeySequence(vexaShift | Qt::Key_F6));

  for (QAction* a : m.Items.PortType)
    if (a) a->setObjectName(prefix + QStringLiteral("TypeValue"));
  // The index is the port number itself, so entry 0 is passed over; a null entry has no action to
  // name.
  for (int n = 1; n < m.Items.PortNumber.size(); ++n) {
    QAction* a = m.Items.PortNumber.at(n);
    if (!a) continue;
    a->setObjectName(prefix + QStringLiteral("NumberValue"));
    // Ctrl+F1 .. Ctrl+F9 (with Shift for the VEXA port) on ports 1 to 9.
    if (n <= 9) a->setShortcut(QKeySequence(Qt::ControlModifier | vexaShift | Qt::Key(Qt::Key_F1 + n - 1)));
  }
  for (QAction* a : m.Items.BaudRate)
    if (a) a->setObjectName(prefix + QStringLiteral("BaudRateValue"));

  // With direct connections the request is carried out before ChoiceHandled goes out, so the
  // refresh it asks for sees the result.
  connect(m.Open, &QAction::triggered, this, [this, p] {
    emit OpenPort(p);
    emit ChoiceHandled(p);
  });
  connect(m.Close, &QAction::triggered, this, [this, p] {
    emit ClosePort(p);
    emit ChoiceHandled(p);
  });
  connect(m.CycleNext, &QAction::triggered, this, [this, p] {
    emit CyclePortType(p);
    emit ChoiceHandled(p);
  });
  connect(m.Settings, &QAction::triggered, this, [this, p] { emit PortSettings(p); });
  // The position in the list is the port type sent, so a null entry is skipped but still counts.
  for (int i = 0; i < m.Items.PortType.size(); ++i) {
    if (QAction* a = m.Items.PortType.at(i)) connect(a, &QAction::triggered, this, [this, p, i] {
        emit SetPortType(p, i);
        emit ChoiceHandled(p);
      });
  }
  for (int n = 1; n < m.Items.PortNumber.size(); ++n) {
    if (QAction* a = m.Items.PortNumber.at(n)) connect(a, &QAction::triggered, this, [this, p, n] {
        emit SetPortNumber(p, n);
        emit ChoiceHandled(p);
      });
  }
  for (QAction* a : m.Items.BaudRate) {
    if (a) connect(a, &QAction::triggered, this, [this, p, a] {
        // The rate is taken from the action's data, not from its caption; data that does not read
        // as a whole number gives 0.
        emit SetBaudRate(p, a->data().toString().toInt());
        emit ChoiceHandled(p);
      });
  }
}

void clsTerminalPortMenus::UpdateTerminalPort(const frmDualPortSettings& model, bool boolChannelOpen) {
  Terminal.Open->setEnabled(!boolChannelOpen);
  Terminal.Close->setEnabled(boolChannelOpen);
  const bool serial = model.PortType(0) == frmDualPortSettings::SerialPortType;
  // Disabling the menu action greys the submenu's entry as a whole; the items inside keep their
  // own state.
  Terminal.Number->menuAction()->setEnabled(serial);
  Terminal.BaudRate->menuAction()->setEnabled(serial);
  modPortMenus::UpdateTerminalPortMenus(model, Terminal.Items);
  mnuTerminalPortClearReceiveBuffer->setEnabled(boolChannelOpen);
}

void clsTerminalPortMenus::UpdateVexaPort(const frmDualPortSettings& model, bool boolChannelOpen) {
  Vexa.Open->setEnabled(!boolChannelOpen);
  Vexa.Close->setEnabled(boolChannelOpen);
  // A shared VEXA port answers with the terminal port's type.
  const bool serial = model.PortType(1) == frmDualPortSettings::SerialPortType;
  Vexa.Number->menuAction()->setEnabled(serial);
  Vexa.BaudRate->menuAction()->setEnabled(serial);
  modPortMenus::UpdateVexaPortMenus(model, Vexa.Items);
}
