/*
 * Reads the port model and sets check marks on menu items handed in by the caller; it keeps no
 * state and does not change the model. The two Update functions run the three Mark functions for
 * one port, and each mark ends in Tick, which absorbs indexes and null items that match nothing. A
 * mark may therefore pass on an index such as -1, and no item gets ticked.
 */
#include "io/modPortMenus.h"

#include "io/frmDualPortSettings.h"

#include <QAction>

namespace {
using modPortMenus::MenuItems;

void Tick(const MenuItems& items, int index, bool on) {
  if (index < 0 || index >= items.size() || !items[index]) return;
  // An action shows a tick only while it is checkable, so that is set before the state.
  items[index]->setCheckable(true);
  items[index]->setChecked(on);
}

void UntickAll(const MenuItems& items) {
  for (int i = 0; i < items.size(); ++i) Tick(items, i, false);
}

}  // namespace

namespace modPortMenus {

void UpdateTerminalPortMenus(const frmDualPortSettings& model, const MenuItems& typeItems,
                             const MenuItems& numberItems, const MenuItems& baudItems) {
  MarkTerminalPortTypeMenu(model, typeItems);
  MarkPortNumberMenu(0, model, numberItems);
  MarkBaudRateMenu(0, model, baudItems);
}

void UpdateVexaPortMenus(const frmDualPortSettings& model, const MenuItems& typeItems,
                         const MenuItems& numberItems, const MenuItems& baudItems) {
  MarkVexaPortTypeMenu(model, typeItems);
  MarkPortNumberMenu(1, model, numberItems);
  MarkBaudRateMenu(1, model, baudItems);
}

void MarkTerminalPortTypeMenu(const frmDualPortSettings& model, const MenuItems& typeItems) {
  const int type = model.PortType(0);
  for (int i = 0; i < 2; ++i) Tick(typeItems, i, type == i);
}

void MarkVexaPortTypeMenu(const frmDualPortSettings& model, const MenuItems& typeItems) {
  // VexaPortType() is read here instead of PortType(1) because this menu has a third choice, 2.
  const int type = model.VexaPortType();
  for (int i = 0; i < 3; ++i) Tick(typeItems, i, type == i);
}

void MarkPortNumberMenu(int piPortIndex, const frmDualPortSettings& model, const MenuItems& numberItems) {
  if (model.PortType(piPortIndex) != frmDualPortSettings::SerialPortType) return;
  // Clearing comes before the range test, so a number outside the range leaves the menu with no
  // tick instead of an outdated one.
  UntickAll(numberItems);
  const int n = model.SerialPortNumber(piPortIndex);
  if (n >= frmDualPortSettings::FirstSerialPortNumber && n <= frmDualPortSettings::LastSerialPortNumber)
    Tick(numberItems, n, true);
}

void MarkBaudRateMenu(int piPortIndex, const frmDualPortSettings& model, const MenuItems& baudItems) {
  if (model.PortType(piPortIndex) != frmDualPortSettings::SerialPortType) return;
  UntickAll(baudItems);
  // 230400 gives index 11; a rate not in the list gives -1, which Tick drops after the old tick is
  // gone.
  Tick(baudItems, BaudRateMenuIndex(model.BaudRate(piPortIndex)), true);
}

int BaudRateMenuIndex(int lngBaudRate) { return int(frmDualPortSettings::BaudRates().indexOf(lngBaudRate)); }

void SetBaudRateMenuTags(const MenuItems& baudItems) {
  const QList<int>& rates = frmDualPortSettings::BaudRates();
  for (int i = 0; i < baudItems.size() && i < rates.size(); ++i)
    if (baudItems[i]) baudItems[i]->setData(QString::number(rates[i]));
}

}  // namespace modPortMenus
