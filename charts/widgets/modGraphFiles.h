#pragma once
// What every chart window's Save and Print commands share: the print
// dialog and writing the window's picture as a bitmap file.
#include <QPixmap>
#include <QString>

class QPrinter;
class QWidget;

namespace modGraphFiles {
// The platform's print dialog with only the copy count to choose; false
// when the user cancels.
bool ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& title, int& copies);
// Writes picture to path as a .bmp, whole or not at all (the old file
// stays on failure). Returns the failure text, empty on success; number
// takes the failure's number where given.
QString WriteBitmap(const QString& path, const QPixmap& picture, int* number = nullptr);
}  // namespace modGraphFiles
