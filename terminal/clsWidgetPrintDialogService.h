/*
 * Implements the print dialog interface with a single call that blocks until the user answers.
 */
#pragma once
// The real print dialog (QPrintDialog).
#include "terminal/IPrintDialogService.h"

class clsWidgetPrintDialogService : public IPrintDialogService {
 public:
  PrintChoice ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& strTitle,
                              bool boolOfferSelection) override;
};
