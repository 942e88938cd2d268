/*
 * Turns plain structs into byte arrays. Each record function writes one struct as a fixed-size
 * record, and each image function joins the records of two lists behind a four-byte length. That
 * length counts the first list's bytes alone, so it marks where the second list begins.
 */
#pragma once
// Builders for the table images a unit uploads, used by the table and
// parser tests.
#include <QByteArray>
#include <QList>
#include <QString>

namespace VexaImages {

// Least significant byte first on any host: 0x80000000 becomes 00 00 00 80.
inline void AppendLong(QByteArray& b, quint32 v) {
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 32-byte description field: the text's Latin-1 bytes, zero-filled.
inline QByteArray TextField(const QByteArray& text) {
  // Cutting first keeps the fill count from going negative; a text of 32 bytes or more leaves no
  // zero at the end.
  QByteArray f = text.left(32);
  f.append(QByteArray(32 - f.size(), '\0'));
  return f;
}

struct Command {
  quint16 index = 0;
  quint8 type = 0;
  quint8 width = 0;
  quint8 words = 0;
  quint8 priority = 0;
  quint8 endUser = 0;
  QByteArray description;
};

inline QByteArray CommandRecord(const Command& c) {
  QByteArray r;
  r.append(static_cast<char>(c.index & 0xFF));
  r.append(static_cast<char>(c.index >> 8));
  r.append(static_cast<char>(c.type));
  r.append(static_cast<char>(c.width));
  r.append(static_cast<char>(c.words));
  r.append(static_cast<char>(c.priority));
  r.append(static_cast<char>(c.endUser));
  r.append(QByteArray(3, '\0'));
  r.append(TextField(c.description));
  return r;
}

inline QByteArray CommandImage(const QList<Command>& gets, const QList<Command>& puts) {
  QByteArray g, p;
  for (const Command& c : gets) g += CommandRecord(c);
  for (const Command& c : puts) p += CommandRecord(c);
  QByteArray img;
  // Records are 42 bytes, so two gets store 84 here, as 54 00 00 00.
  AppendLong(img, static_cast<quint32>(g.size()));
  return img + g + p;
}

struct FaultRecord {
  FaultRecord(quint8 w, quint32 m, const QByteArray& d, const QByteArray& r = QByteArray())
      : word(w), mask(m), description(d), raw(r) {}
  quint8 word;
  quint32 mask;
  QByteArray description;
  QByteArray raw;  // when set, the 32 description bytes as they stand
};

inline QByteArray FltWrnRecord(const FaultRecord& f) {
  QByteArray r(2, '\x7E');  // bytes the program does not read
  r.append(static_cast<char>(f.word));
  AppendLong(r, f.mask);
  // A raw field goes in unpadded and uncut, so a length other than 32 would shift the records
  // after it.
  r.append(f.raw.isEmpty() ? TextField(f.description) : f.raw);
  return r;
}

inline QByteArray FltWrnImage(const QList<FaultRecord>& faults, const QList<FaultRecord>& warnings) {
  QByteArray fb, wb;
  for (const FaultRecord& f : faults) fb += FltWrnRecord(f);
  for (const FaultRecord& w : warnings) wb += FltWrnRecord(w);
  QByteArray img;
  AppendLong(img, static_cast<quint32>(fb.size()));
  return img + fb + wb;
}

}  // namespace VexaImages
