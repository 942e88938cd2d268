#pragma once
// Python's csv module over a log file: the header block before "<DATA>"
// checked, then the rows after it, which must all have one field count.
// One line per row, the fields joined by "|"; a failure gives one line
// starting "python failed: ".
#include <QProcess>
#include <QString>
#include <QStringList>

inline QStringList PythonCsvRows(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import csv,sys\n"
                          "t=open(sys.argv[1],newline='',encoding='latin-1').read()\n"
                          "head,sep,data=t.partition('<DATA>\\r\\n')\n"
                          "assert sep, 'no <DATA> line'\n"
                          "h=head.split('\\r\\n')\n"
                          "assert h[0]=='<HEADER>' and h[1]=='Data Log File' and '</HEADER>' in h, repr(h)\n"
                          "rows=list(csv.reader(data.splitlines(True)))\n"
                          "assert len(set(len(r) for r in rows))==1, 'ragged rows'\n"
                          "print('\\n'.join('|'.join(r) for r in rows))\n"),
           path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return {QStringLiteral("python failed: ") + path + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError())};
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
