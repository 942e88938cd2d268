#pragma once
// The Intel-hex reader of the software images that go through the VEXA
// block loader (".mcs" and ".ldr" files). The image is the data bytes of the
// data records (type 00), concatenated in file order: load addresses are not
// used, so gaps are not filled and records out of address order stay where
// the file has them. Records of types 01 to 05 are skipped.
//
// Every record is checked before a byte is taken, since a corrupt image can
// leave a unit without working software: the start code, a count, address,
// type, data and checksum made of hexadecimal digits, a record exactly as
// long as its count says, a known type and a checksum that matches. A blank
// line is skipped; anything else fails the read.
#include <QByteArray>
#include <QString>

namespace modIntelHex {
// The largest file read; an image file is far smaller.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// Reads the image from the file's text. False with strError (the first
// failing line and why) when a record is bad or the file holds no data
// bytes; the image is then left empty.
bool ReadImage(const QByteArray& bytText, QByteArray& bytImage, QString& strError);
// A file's whole text in a buffer of its size; False with strError when it
// is missing, unreadable or larger than MaxFileBytes.
bool ReadFileText(const QString& strPath, QByteArray& bytText, QString& strError);
// The same for a file; a missing, unreadable or oversized file fails too.
bool ReadImageFile(const QString& strPath, QByteArray& bytImage, QString& strError);
}  // namespace modIntelHex
