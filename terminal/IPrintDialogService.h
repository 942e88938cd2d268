#pragma once
// The print dialog of the print commands, behind a service so tests can
// answer it (and point the printer at a PDF file).
#include <QString>
#include <QtGlobal>

class QPrinter;
class QWidget;

class IPrintDialogService {
 public:
  struct PrintChoice {
    bool boolAccepted = false;
    qint32 lngCopies = 1;
    bool boolSelection = false;  // the user chose to print the selection
  };
  virtual ~IPrintDialogService() = default;
  // Shows the dialog on printer: no print-to-file box, no page numbers, and
  // the selection choice only when boolOfferSelection. A cancel returns
  // boolAccepted false.
  virtual PrintChoice ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& strTitle,
                                      bool boolOfferSelection) = 0;
};
