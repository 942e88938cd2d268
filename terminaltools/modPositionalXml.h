#pragma once
// The XML the recipe and macro-button files are made of, read and written
// by element position only: element names come from a template and are
// never looked at.
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <functional>

namespace modPositionalXml {
// Loads a whole file. False with the reason (missing file, or the parser's
// message with line and column) when it cannot be read or is not
// well-formed.
bool LoadFile(const QString& strFileName, QDomDocument& doc, QString& strReason);
// The child element at position (0-based), null when there is none.
QDomElement ChildElementAt(const QDomElement& parent, int position);
int ChildElementCount(const QDomElement& parent);
// Replaces everything inside the element with the text. A text of blanks
// only goes in as CDATA, since the parser drops blank-only text.
void SetElementText(QDomElement& element, const QString& strText);
// The position of the first character XML 1.0 cannot hold (most control
// characters, lone surrogates), -1 when every character can be stored.
int FirstUnstorableCharacter(const QString& strText);
// Fills the element at position with item 0 and appends a deep copy of it,
// filled with item i, as the parent's last child for each further item.
void FillRepeated(QDomElement& parent, int position, int count,
                  const std::function<void(QDomElement& element, int item)>& fill);
// Writes the document in the encoding its declaration names, replacing the
// file only once all of it was written. False with the reason otherwise.
bool SaveFile(const QDomDocument& doc, const QString& strFileName, QString& strReason);
}  // namespace modPositionalXml
