#pragma once
// What every chart window's Save and Print commands share: the print
// dialog, printing a picture of the window and writing it as a bitmap file.
#include <QPixmap>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace modGraphFiles {
// Shows the print dialog on printer with its title; true when the user
// chose to print, with the number of copies in copies. Tests point it at a
// PDF file.
using PrintDialog = std::function<bool(QWidget* parent, QPrinter& printer, const QString& title, int& copies)>;

// The platform's print dialog with only the copy count to choose; false
// when the user cancels.
bool ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& title, int& copies);

// One window's Print command: its texts and the hooks tests set.
struct PrintRequest {
  QString strDialogTitle;
  QString strErrorHeading;  // the failure box's title, before the program's
  QString strErrorText;     // the box's text before the fault
  // The wait cursor shows from the picture on (else only while printing).
  bool boolBusyFromCapture = false;
  PrintDialog dialog;  // empty: ShowPrintDialog
  std::function<void(QPrinter&)> beforePrint;
  // Logs the fault of a print that failed, before the box shows.
  std::function<void(const QString& fault)> logFault;
};
// Takes a picture of window before any dialog covers it, shows the print
// dialog on the program's current printer (the system's default printer
// is never changed) and prints the picture, one page a copy; a failure
// is logged and shown in a warning box.
void PrintWindowPicture(QWidget* window, const PrintRequest& request);
// Writes picture to path as a .bmp, whole or not at all (the old file
// stays on failure). Returns the failure text, empty on success; number
// takes the failure's number where given.
QString WriteBitmap(const QString& path, const QPixmap& picture, int* number = nullptr);
}  // namespace modGraphFiles
