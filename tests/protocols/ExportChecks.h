#pragma once
// Checks shared by the table export tests: golden files and reading a CSV
// export back through Python's csv module.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace ExportChecks {

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// The golden file's bytes; when the written file differs it is copied
// beside the other test artefacts for inspection.
inline QByteArray Golden(const QString& name, const QByteArray& actual) {
  const QByteArray expected =
      ReadFile(qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/protocols/data/") + name);
  if (actual != expected) {
    QFile out(qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + QLatin1Char('/') + name);
    if (out.open(QIODevice::WriteOnly)) out.write(actual);
  }
  return expected;
}

// The rows behind the "<DATA>" line as Python's csv reader splits them,
// each row's fields joined by "|"; empty on failure. By default the file is
// cut into lines first; wholeStream hands the reader the text as one stream,
// so a quoted field may hold a line break.
inline QStringList CsvRowsFromPython(const QString& path, bool wholeStream = false) {
  QProcess py;
  const QString lines = QStringLiteral(
      "lines=open(sys.argv[1],encoding='latin-1',newline='').read().split('\\r\\n')\n"
      "body=lines[lines.index('<DATA>')+1:]\n");
  const QString stream = QStringLiteral(
      "text=open(sys.argv[1],encoding='latin-1',newline='').read()\n"
      "body=io.StringIO(text[text.index('<DATA>\\r\\n')+8:],newline='')\n");
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import csv,io,json,sys\n") + (wholeStream ? stream : lines) +
                QStringLiteral("print(json.dumps(list(csv.reader(body))))\n"),
            path});
  if (!py.waitForFinished(20000) || py.exitCode() != 0) return {};
  QStringList got;
  for (const auto& r : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
    QStringList fields;
    for (const auto& f : r.toArray()) fields << f.toString();
    got << fields.join(QLatin1Char('|'));
  }
  return got;
}

}  // namespace ExportChecks
