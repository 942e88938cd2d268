#include "common/modMain.h"

#include <QLocale>

namespace modMain {

QString GeneralDate(const QDateTime& dt) {
  const QLocale c = QLocale::c();
  const QString date = c.toString(dt.date(), QStringLiteral("M/d/yyyy"));
  const QTime t = dt.time();
  if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return date;
  return date + QLatin1Char(' ') + c.toString(dt.time(), QStringLiteral("h:mm:ss AP"));
}

}  // namespace modMain
