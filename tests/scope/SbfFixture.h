#pragma once
// Scope files for the tests, made by the fixture writer in tests/peers
// (written from the format's description, not from the reader), and the
// CSV checker of the same script.
#include "tests/support/PeerProcess.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace SbfFixture {

inline bool RunScript(const QStringList& args, QString* output = nullptr) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), QStringList{PeerProcess::peersDir() + QStringLiteral("/sbf_file.py")} + args);
  if (!py.waitForFinished(60000)) return false;
  const QString out = QString::fromLocal8Bit(py.readAllStandardOutput() + py.readAllStandardError());
  if (output) *output = out;
  if (py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0) {
    qWarning("sbf_file.py %s: %s", qPrintable(args.join(QLatin1Char(' '))), qPrintable(out));
    return false;
  }
  return true;
}

// Writes the scope file of spec (see sbf_file.py) to path.
// The spec goes through a file: a command-line argument holds 128 KiB at most.
inline bool Write(const QString& path, const QJsonObject& spec) {
  const QString specPath = path + QStringLiteral(".json");
  {
    QFile f(specPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(spec).toJson(QJsonDocument::Compact)) < 0) return false;
  }
  const bool ok = RunScript({QStringLiteral("write"), path, specPath});
  QFile::remove(specPath);
  return ok;
}

// The bytes of the scope file of spec; empty when the script failed.
inline QByteArray Bytes(const QJsonObject& spec) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fixture.sbf"));
  if (!Write(path, spec)) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Spec from inline JSON text, for compact test tables.
inline QJsonObject Spec(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

}  // namespace SbfFixture
