#pragma once
// Free helpers shared by every window and class.
#include <QDateTime>
#include <QString>

namespace modMain {
// The general date form used in log entries and file headers:
// "M/d/yyyy h:mm:ss AP", the time left out at exactly midnight.
QString GeneralDate(const QDateTime& dt);
}  // namespace modMain
