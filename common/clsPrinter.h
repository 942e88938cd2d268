#pragma once
// Prints a text or a picture on the printer chosen for the job, any number
// of copies, each copy a print document of its own.
//
// A print command: clsPrinter::UseCurrentPrinter(printer); show the print
// dialog on it; clsPrinter(printer).PrintText(text, dialogCopies). The
// copy count is done here, so the printer's own copy count is set to 1
// while printing. A printer that writes to a file (PDF) writes copy 1 to
// its file name and copy n to "<name>-n.<suffix>".
//
// The program's current printer is what its next print jobs start on. The
// system's default printer is never changed: SetDefaultPrinter only makes
// the named printer the program's current one.
#include <QImage>
#include <QString>
#include <cstdint>

class QPrinter;

class clsPrinter {
 public:
  explicit clsPrinter(QPrinter& printer) : m_printer(printer) {}

  // The program's current printer for its next jobs; the system default
  // stays as it is. An unknown name changes nothing.
  static void SetDefaultPrinter(const QString& strDeviceName);
  // Makes the printer of exactly that name (case-sensitive) the program's
  // current printer; false, and nothing changed, when there is none.
  static bool SelectPrinter(const QString& strDeviceName);
  // Empty until a printer was selected: the system default is used.
  static QString CurrentPrinterName();
  // Points a job's printer at the program's current printer.
  static void UseCurrentPrinter(QPrinter& printer);
  // The file copy n of a file print goes to.
  static QString CopyFileName(const QString& outputFileName, int copy);

  // The text and one line end, from the top-left margin, lines broken at
  // line ends and at the page width, as many pages as it needs. A count of
  // 0 or less prints nothing. False when a document could not be printed.
  bool PrintText(const QString& strPrintText, int32_t lngCopies);
  // The picture stretched over the page's whole printable area (the
  // aspect ratio is not kept).
  bool PrintPicture(const QImage& picPicture, int32_t lngCopies);

 private:
  template <typename PrintOne>
  bool EachCopy(int32_t copies, PrintOne printOne);

  QPrinter& m_printer;
};
