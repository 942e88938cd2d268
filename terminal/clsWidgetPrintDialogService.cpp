/*
 * Shows Qt's print dialog for the caller's printer and reports the answer. The dialog stores the
 * user's choices in that printer, and the copy count and range are read back from it after
 * acceptance; otherwise a default PrintChoice is returned. A selection counts only if it was
 * offered.
 */
#include "terminal/clsWidgetPrintDialogService.h"

#include <QPrintDialog>
#include <QPrinter>

IPrintDialogService::PrintChoice clsWidgetPrintDialogService::ShowPrintDialog(QWidget* parent, QPrinter& printer,
                                                                              const QString& strTitle,
                                                                              bool boolOfferSelection) {
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(strTitle);
  dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, boolOfferSelection);
  PrintChoice choice;
  if (dlg.exec() != QDialog::Accepted) return choice;
  choice.boolAccepted = true;
  choice.lngCopies = printer.copyCount();
  choice.boolSelection = boolOfferSelection && printer.printRange() == QPrinter::Selection;
  return choice;
}
