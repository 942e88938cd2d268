#pragma once
// The Arvelle unit's status reply ("T") and what it turns into: seven lamps,
// nine value labels, the faults box and the 17 items of the station's item
// list, in the order the station sends them. No widgets: the decoder writes
// through IArvelleStatusSink, which the station implements and tests record.
//
// The reply is split at every single blank (two blanks make an empty field
// and shift the later ones); fields 0 to 10 are read. A field that is
// missing or cannot be read stops the decoding with ArvelleDecodeError;
// what was shown and sent before it stays.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace modArvelleStatus {

enum class Lamp { RfOn, CexEnabled, PulsingEnabled, InterlockNotOk, Fault, OutOfRegulation, PowerLimiting };
inline constexpr int LampCount = 7;

enum class Value {
  Setpoint,
  Forward,
  Reflected,
  Delivered,
  LevelingMode,
  PulseHighTime,
  PulseLowTime,
  ControllerOutput,
  Interface,
};
inline constexpr int ValueCount = 9;

// Lamp colours in the 0x00BBGGRR form; off is the window background.
inline constexpr quint32 LampGreen = 0x0000FF00;
inline constexpr quint32 LampYellow = 0x0000FFFF;
inline constexpr quint32 LampOff = 0x02885400;

// The item indexes of the station's list.
enum Item {
  ItemSetpoint = 0,
  ItemForward = 1,
  ItemReflected = 2,
  ItemDelivered = 3,
  ItemLevelingMode = 4,
  ItemRfOn = 5,
  ItemPulseHighTime = 6,
  ItemPulseLowTime = 7,
  ItemPulsingEnabled = 8,
  ItemControllerOutput = 9,
  ItemInterface = 10,
  ItemCexEnabled = 11,
  ItemInterlockOk = 12,
  ItemFault = 13,
  ItemFaultVector = 14,
  ItemOutOfRegulation = 15,
  ItemPowerLimiting = 16,
};
inline constexpr int ItemCount = 17;

class IArvelleStatusSink {
 public:
  virtual ~IArvelleStatusSink() = default;
  virtual void SetLamp(Lamp l, quint32 lngColor) = 0;
  virtual void SetValue(Value v, const QString& strText) = 0;
  virtual void SetFaults(const QString& strText) = 0;
  // Numbers and on/off values: to the strip chart while on an axis, and
  // always to the data logger.
  virtual void AppendBooleanItem(int intItem, bool boolValue) = 0;
  virtual void AppendSingleItem(int intItem, float sngValue) = 0;
  // Texts: to the data logger only.
  virtual void LogStringValue(int intItem, const QString& strValue) = 0;
};

// A decoding failure: its description and the upper bound of the fields
// the reply was split into.
class ArvelleDecodeError : public std::runtime_error {
 public:
  ArvelleDecodeError(const QString& description, int upperBound)
      : std::runtime_error(description.toStdString()), UBound(upperBound) {}
  int UBound;
};

// "001000" -> "1000", "000000" -> "0", "0" -> "0", "" -> "".
QString StripLeadingZeros(const QString& strText);
// Positions 10 and 11 of the status word: "00" Forward, "01" Load, "10"
// Open Loop, "11" External, else "?".
QString LevelingModeName(const QString& strTwo);
// The first six characters of the interface field.
QString InterfaceName(const QString& strField);
// The names of the set fault positions 16 to 12, each followed by CR LF.
QString FaultList(const QString& strFaultWord);

// Decodes one reply (the QCL host's stripped text) into the sink, in the
// order the station shows and sends. Throws ArvelleDecodeError.
void UpdateT(const QString& strReply, IArvelleStatusSink& sink);

// Every lamp off, every value and the faults box "?".
void ShowStatusUnknown(IArvelleStatusSink& sink);
// Every lamp off, every value and the faults box empty.
void ClearStatusDisplay(IArvelleStatusSink& sink);

}  // namespace modArvelleStatus
