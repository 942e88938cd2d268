#pragma once
// The pure parts of the FPGA image download over QCL: the unit's exact
// answer to "DY", the verdict it gives after the image (with its error
// codes), the lines it may send during the send, and the recovery line that
// ends a data mode the host gave up on.
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace modArvelleFpga {

inline constexpr int ChunkSize = 5;
inline constexpr double ChunkPauseSeconds = 0.001;
inline const QString DataModeCommand = QStringLiteral("DY");
// The whole text the QCL host collects for "DY" before its time-out ends it.
inline const QString ExpectedDataModeReply = QStringLiteral(
    "D\r\n\r\nAll previous data will be erased\r\nConfirm operation(Y/n): Y\r\nWaiting for data.\r\n");
inline const QString SuccessText = QStringLiteral("Data written successfully.\r\n*");
inline const QString WriteFailedText = QStringLiteral("DATA WRITE FAILED");
// 32 colons and the Intel-hex end-of-file record: 43 characters, no line end.
QString RecoveryLine();

// Exact, character for character.
bool IsExpectedDataModeReply(const QString& strUnstrippedData);

// A "DATA WRITE FAILED" whose code cannot be read: a signed or fractional
// number, or no CR LF after it. The download ends as a failed tick.
class VerdictError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class VerdictKind { Success, WriteFailed, Unknown };
struct Verdict {
  VerdictKind Kind = VerdictKind::Unknown;
  // WriteFailed: the code, read as hexadecimal, when the text was a number.
  std::optional<qint64> Code;
};
// The success text anywhere wins over a failure text; throws VerdictError
// as said above.
Verdict ReadVerdict(const QString& strText);
// "Bad Checksum" for 2; "Unknown Error Code" for a code not in the table.
QString ErrorCodeDescription(qint64 code);
// The warning box's text for a WriteFailed verdict.
QString WriteFailedMessage(const Verdict& v);

// Takes the first complete line (ended by CR LF) off the front of the
// received text, without its CR LF; nothing when no CR LF is there, and
// what does not end in CR LF stays.
std::optional<QString> TakeLine(QString& strReceived);
// The progress status for a line: "line, 42%".
QString LineStatus(const QString& line, qint64 sent, qint64 total);

}  // namespace modArvelleFpga
