#pragma once
// Shared by the recipe and macro-button tests: files in a folder, the
// shipped templates, the debug log's lines and xmllint's view of a file.
#include "common/clsErrorLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString ShippedSystemFile(const QString& name) {
  return QDir(qEnvironmentVariable("TESSALINE_SOURCE_DIR")).filePath(QStringLiteral("System/") + name);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The log's entries without their date and time.
inline QStringList LogLines(const ErrorLogPtr& log) {
  QStringList lines;
  for (const QString& entry : log->GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    const qsizetype comma = entry.indexOf(QStringLiteral(", "));
    lines << (comma >= 0 ? entry.mid(comma + 2) : entry);
  }
  return lines;
}

// The dialog service showed exactly one box, with this icon, title and text.
#define VERIFY_ONLY_BOX(dialogs, boxIcon, boxTitle, boxText) \
  do {                                                      \
    QCOMPARE((dialogs).boxes.size(), 1);                    \
    QCOMPARE((dialogs).boxes[0].icon, boxIcon);             \
    QCOMPARE((dialogs).boxes[0].title, QString(boxTitle));  \
    QCOMPARE((dialogs).boxes[0].text, QString(boxText));    \
  } while (0)

// xmllint's answer to an XPath over the file; empty when the file is not
// well-formed.
#define XMLLINT_XPATH(path, xpath, result)                                                          \
  do {                                                                                              \
    const QString lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));                \
    QVERIFY2(!lint.isEmpty(), "xmllint (libxml2-utils) is not installed");                        \
    QProcess p;                                                                                     \
    p.start(lint, {QStringLiteral("--xpath"), QStringLiteral(xpath), path});                        \
    QVERIFY(p.waitForFinished(30000));                                                              \
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());                              \
    result = QString::fromUtf8(p.readAllStandardOutput()).trimmed();                                \
  } while (0)
