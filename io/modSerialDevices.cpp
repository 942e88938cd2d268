/*
 * Finds the device for a port number by looking for a stored override first and falling back to
 * the fixed map.
 */
#include "io/modSerialDevices.h"

#include "common/modSettings.h"

namespace {
const QString kSection = QStringLiteral("MsCommPortSettings");
}

namespace modSerialDevices {
QString DefaultDevicePath(int lngPortNumber) {
  if (lngPortNumber >= 1 && lngPortNumber <= 4) return QStringLiteral("/dev/ttyS%1").arg(lngPortNumber - 1);
  if (lngPortNumber >= 5 && lngPortNumber <= 16) return QStringLiteral("/dev/ttyUSB%1").arg(lngPortNumber - 5);
  return QString();
}

QString OverrideKey(int lngPortNumber) { return QStringLiteral("DevicePath") + QString::number(lngPortNumber); }

QString DevicePath(int lngPortNumber) {
  // The number is not range-checked here, so an override also gives a device to a number outside
  // the map, such as 20. A stored text of blanks only counts as none.
  const QString over = modSettings::GetSetting(kSection, OverrideKey(lngPortNumber)).trimmed();
  return over.isEmpty() ? DefaultDevicePath(lngPortNumber) : over;
}

void SetDeviceOverride(int lngPortNumber, const QString& strDevicePath) {
  // Blank text removes the entry, which brings the default back.
  if (strDevicePath.trimmed().isEmpty())
    modSettings::DeleteSetting(kSection, OverrideKey(lngPortNumber));
  else
    modSettings::SaveSetting(kSection, OverrideKey(lngPortNumber), strDevicePath.trimmed());
}
}  // namespace modSerialDevices
