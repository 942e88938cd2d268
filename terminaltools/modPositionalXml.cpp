/*
 * Reads, edits and writes XML by counting child elements instead of looking up names. A caller
 * loads a document, reaches elements with ChildElementAt, writes values with SetElementText or
 * FillRepeated, and saves. QDomElement values are handles to shared nodes, so an edit made through
 * one shows in the document it came from. Loading and saving report failure as false with a
 * reason.
 */
#include "terminaltools/modPositionalXml.h"

#include "common/modMain.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

namespace modPositionalXml {

bool LoadFile(const QString& strFileName, QDomDocument& doc, QString& strReason) {
  QFile f(strFileName);
  if (!f.open(QIODevice::ReadOnly)) {
    strReason = f.errorString();
    return false;
  }
  QString msg;
  int line = 0, column = 0;
  if (!doc.setContent(&f, false, &msg, &line, &column)) {
    strReason = QStringLiteral("%1 (line %2, column %3)").arg(msg).arg(line).arg(column);
    return false;
  }
  if (doc.documentElement().isNull()) {
    strReason = QStringLiteral("The document has no root element");
    return false;
  }
  return true;
}

QDomElement ChildElementAt(const QDomElement& parent, int position) {
  if (position < 0) return {};
  QDomElement e = parent.firstChildElement();
  for (int i = 0; i < position && !e.isNull(); ++i) e = e.nextSiblingElement();
  return e;
}

int ChildElementCount(const QDomElement& parent) {
  int n = 0;
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) ++n;
  return n;
}

// Old content goes first, child elements included, so an empty text leaves the element empty.
void SetElementText(QDomElement& element, const QString& strText) {
  while (element.hasChildNodes()) element.removeChild(element.firstChild());
  if (strText.isEmpty()) return;
  QDomDocument doc = element.ownerDocument();
  if (strText.trimmed().isEmpty())
    element.appendChild(doc.createCDATASection(strText));
  else
    element.appendChild(doc.createTextNode(strText));
}

// Copies are cloned after item 0 was filled in, so fill has to overwrite everything that differs
// between items. They land behind any siblings that follow position, and a count below 1 leaves
// the template element as it was.
void FillRepeated(QDomElement& parent, int position, int count,
                  const std::function<void(QDomElement& element, int item)>& fill) {
  QDomElement first = ChildElementAt(parent, position);
  if (first.isNull() || count < 1) return;
  fill(first, 0);
  for (int i = 1; i < count; ++i) {
    QDomElement copy = first.cloneNode(true).toElement();
    fill(copy, i);
    parent.appendChild(copy);
  }
}

// A surrogate pair is stepped over as two units, so the result counts UTF-16 units: a control
// character after "A" and one pair is reported at 3.
int FirstUnstorableCharacter(const QString& strText) {
  for (int i = 0; i < strText.size(); ++i) {
    const char16_t c = strText.at(i).unicode();
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < strText.size() && QChar::isLowSurrogate(strText.at(i + 1).unicode())) {
        ++i;
        continue;
      }
      return i;
    }
    const bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
    if (!ok) return i;
  }
  return -1;
}

bool SaveFile(const QDomDocument& doc, const QString& strFileName, QString& strReason) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    doc.save(stream, 2, QDomNode::EncodingFromDocument);
    stream.flush();
  }
  return modMain::SaveBytesAtomically(strFileName, bytes, &strReason);
}

}  // namespace modPositionalXml
