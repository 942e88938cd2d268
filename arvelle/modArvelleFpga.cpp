/*
 * Reads the text a unit sends around an FPGA image download and words the outcome for the
 * operator. TakeLine and LineStatus serve the progress display while the image goes out;
 * ReadVerdict judges the answer, and WriteFailedMessage turns a failed verdict into the box text.
 * No state is kept here: the caller owns the receive buffer, and TakeLine shortens it in place.
 */
#include "arvelle/modArvelleFpga.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"

#include <algorithm>
#include <cctype>

namespace modArvelleFpga {
namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString Quote = QStringLiteral("\"");
}  // namespace

QString RecoveryLine() { return QString(32, u':') + QStringLiteral(":00000001FF"); }

bool IsExpectedDataModeReply(const QString& strUnstrippedData) { return strUnstrippedData == ExpectedDataModeReply; }

// Both outcomes are recognised with the help of a CR LF, so pass the raw text and not lines from
// TakeLine, which have lost it. With neither text present the verdict stays Unknown.
Verdict ReadVerdict(const QString& strText) {
  Verdict v;
  if (strText.contains(SuccessText)) {
    v.Kind = VerdictKind::Success;
    return v;
  }
  const qsizetype at = strText.indexOf(WriteFailedText);
  if (at < 0) return v;
  v.Kind = VerdictKind::WriteFailed;
  const qsizetype from = at + WriteFailedText.size();
  const qsizetype end = strText.indexOf(CrLf, from);
  if (end < 0) throw VerdictError("DATA WRITE FAILED without a line end after its code");
  const QString code = strText.mid(from, end - from).trimmed();
  // Only a number counts as a code, and it is read as hexadecimal; so
  // codes with letters are shown without one.
  if (!modNumericText::IsNumeric(code)) return v;
  // Signs and decimal points can pass as numeric but are not hexadecimal digits, so "-1" or "1.5"
  // throws here. "20" is read as 32.
  bool ok = std::all_of(code.begin(), code.end(), [](QChar c) { return std::isxdigit(c.unicode()) != 0; });
  const qint64 n = ok ? code.toLongLong(&ok, 16) : 0;
  if (!ok) throw VerdictError("the error code is not a hexadecimal number: " + code.toStdString());
  v.Code = n;
  return v;
}

// The cases are decimal values of codes the unit writes in hexadecimal: case 32 is the unit's
// "20".
QString ErrorCodeDescription(qint64 code) {
  switch (code) {
    case 0:
      return QStringLiteral("No Failure");
    case 1:
      return QStringLiteral("Interface To Memory Data FIFO Contains Erroneous Data");
    case 2:
      return QStringLiteral("Bad Checksum");
    case 4:
      return QStringLiteral("Invalid ASCII Character Was Received");
    case 6:
      return QStringLiteral("The Colon Could Not Be Located");
    case 32:
      return QStringLiteral("The CR And LF Are Not Located After The Checksum");
    default:
      return QStringLiteral("Unknown Error Code");
  }
}

QString WriteFailedMessage(const Verdict& v) {
  const QString head = QStringLiteral("There was an error while downloading the FGPA software.  The ") + Quote +
                       WriteFailedText + Quote;
  // The code is printed in decimal, so a unit's "20" appears in the box as 32.
  if (v.Code)
    return head + QStringLiteral(" string was received along with error code: ") + QString::number(*v.Code) +
           QStringLiteral(" - ") + Quote + ErrorCodeDescription(*v.Code) + Quote +
           QStringLiteral(".  Please check the debug log for details.");
  return head + QStringLiteral(" string was received.  Please check the debug log for details.");
}

// Call it repeatedly until it returns nothing. "ab\r\ncd" gives "ab" and leaves "cd"; a CR LF at
// the very front gives an empty line, which is not the same as nothing.
std::optional<QString> TakeLine(QString& strReceived) {
  const qsizetype end = strReceived.indexOf(CrLf);
  if (end < 0) return std::nullopt;
  QString line = strReceived.left(end);
  strReceived.remove(0, end + 2);
  return line;
}

QString LineStatus(const QString& line, qint64 sent, qint64 total) {
  return line + QStringLiteral(", ") + QString::number(modNumeric::PercentHalfEven(sent, total)) + u'%';
}

}  // namespace modArvelleFpga
