#include "arvelle/frmArvelleGenRep.h"

#include "common/modLook.h"
#include "common/modProgram.h"
#include "io/IIOChannel.h"

frmArvelleGenRep::frmArvelleGenRep(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmArvelleGenRep"));
  setModal(true);
  setWindowTitle(modProgram::Caption(QStringLiteral("Gen Rep")));
  modLook::ApplyDialogLook(this);
  modLook::FixClientTwips(this, 7800, 7665);
}
