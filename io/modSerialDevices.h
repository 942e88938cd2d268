#pragma once
// Serial port numbers (COM1 = 1) and the devices they mean on this system.
//
// The default map, fixed and the same on every machine:
//   1 .. 4   -> /dev/ttyS0 .. /dev/ttyS3     (on-board UARTs)
//   5 .. 16  -> /dev/ttyUSB0 .. /dev/ttyUSB11 (USB serial adapters)
//   any other number -> no device (an open fails and is logged).
// A per-number override in the settings store replaces the default:
// section "MsCommPortSettings", key "DevicePath" followed by the number
// (for example "DevicePath5" = "/dev/ttyACM0"). An empty override means
// the default. Tests point a number at a pseudo-terminal this way.
#include <QString>

namespace modSerialDevices {
inline constexpr int FirstPortNumber = 1;
inline constexpr int LastPortNumber = 16;

// The device of the fixed map, or "" when the number has none.
QString DefaultDevicePath(int lngPortNumber);
// The override if one is stored, else the default.
QString DevicePath(int lngPortNumber);
QString OverrideKey(int lngPortNumber);
void SetDeviceOverride(int lngPortNumber, const QString& strDevicePath);
}  // namespace modSerialDevices
