#pragma once
// The log's line layouts: the text of a value, comma-separated fields and
// fixed-width columns. Everything in the C locale.
#include "common/modMain.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace modDataLogFormat {

// One value slot of a record: empty, a Boolean, a single or a string.
using LogValue = std::variant<std::monostate, bool, float, QString>;

// "True"/"False", a single with up to 7 significant digits ("0.1",
// "1.234568E+07", "1E-05"), a string unchanged, an empty slot "".
QString ValueText(const LogValue& value);
QString GeneralSingle(float sngValue);
// A relative time in ten-thousandths of a second as "0.000".
QString RelativeTimeText(qint64 ticks);

// A field as a CSV reader sees it (the shared rule).
using modMain::CsvField;
QString CsvLine(const QStringList& fields);

// The column width: 25, or the longest description plus 2.
int TextColumnWidth(const QStringList& descriptions);
// Field k (from 1) starts in column (k - 1) * W + 1 and the separator after
// it stands in column k * W; a field longer than W - 1 is written whole and
// pushes what follows to the right. CR and LF inside a field become blanks.
QString TextLine(const QStringList& fields, int intWidth, const QString& strSeparator);

}  // namespace modDataLogFormat
