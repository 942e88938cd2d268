/*
 * Builds the About window and lays it out by hand in twips. The constructor creates every control
 * once, then Form_Load fills in the version and year and chooses the layout without a product
 * panel. The two product panels share one place at the top; their setters write the text and then
 * call ArrangeLayout, which shows one panel, moves everything else down and resizes the window.
 * Refresh only raises a signal, and the owner answers by calling a setter with new text.
 */
#include "common/about/frmAbout.h"

#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "framectl/modFrames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The maker's own texts, supplied with the build.
const char* const CreditText = "Tessaline engineering team";
const char* const RightsStartText = "Copyright \u00A9 2003-";
const char* const LegalNotice =
    "This program is the property of Norvane Devices, Inc. and is provided for use with "
    "Norvane Devices products only. It may not be copied, changed or passed on, in whole or in "
    "part, without the written permission of Norvane Devices, Inc.";

// 120 + 6255 + 120 = 6495; a change to the frames' width has to be carried over here.
constexpr int WindowWidth = 6495;  // twips: the frames plus a margin each side
constexpr int TitleHeight = 1695;

using modLook::Arial;
using modNumeric::TwipsToPixels;
// Taking the address through auto works only while PlaceTwips has no overloads.
constexpr auto Place = &modLook::PlaceTwips;

// The parent owns the label. The object name is read as Latin-1, so it should stay plain ASCII.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, double points) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(Arial(points));
  return l;
}

// With both scroll bars off, nothing shows that text runs on below the edge, so the height given
// to Place has to fit the expected lines: 975 twips for three lines, 1935 for eight.
QPlainTextEdit* MakeInfoBox(Panelry* frame, const char* name) {
  auto* t = new QPlainTextEdit(frame);
  t->setObjectName(QString::fromLatin1(name));
  t->setReadOnly(true);
  t->setFrameShape(QFrame::NoFrame);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setFont(Arial(9.75));
  return t;
}

// The text box breaks lines at LF; a CR before it would show as a glyph.
QString ShownText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The program's icon at 64 pixels; drawn here if the build carries none.
QPixmap ProgramIcon() {
  // The aspect ratio is kept, so an icon that is not square comes out shorter than 64 pixels on
  // one side.
  if (modMain::HasIconResource(QStringLiteral("APPICON")))
    return QPixmap(QStringLiteral(":/icons/APPICON.png")).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap pm(64, 64);
  // A new QPixmap has undefined content; without this fill the corners outside the rounded square
  // would show it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(modColor::ToQColor(modColor::SeparatorColor));
  p.setPen(Qt::NoPen);
  // The square leaves 4 pixels free on each side (4 + 56 + 4 = 64). The pen is off for the shape,
  // to give it no outline, and has to be set again before the letter is drawn.
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
  p.setPen(Qt::white);
  QFont f = Arial(26);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("T"));
  return pm;
}

// The size in pixels, 164 by 53, is repeated in ArrangeLayout where the label is placed; change
// both together, or the label cuts the picture or leaves a gap.
QPixmap DrawnLogo() {
  QPixmap pm(164, 53);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(modColor::ToQColor(modColor::BackColor));
  QFont f = Arial(18);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 164, 36), Qt::AlignCenter, QStringLiteral("NORVANE"));
  p.setFont(Arial(7.5));
  p.drawText(QRect(0, 34, 164, 16), Qt::AlignCenter, QStringLiteral("DEVICES, INC."));
  return pm;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  // CustomizeWindowHint turns off the default title bar hints, so only those listed appear: title,
  // system menu and close box, with no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setWindowTitle(QStringLiteral("About ") + modProgram::ProgramTitle + QStringLiteral(" - ") +
                 modProgram::CompanyName);
  modMain::SetWindowIcon(this, QStringLiteral("APPICON"), true, true, false);
  modLook::ApplyDialogLook(this);
  setFont(Arial(9.75));
  // The product text boxes share the window's colours.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, modColor::ToQColor(modColor::BackColor));
  pal.setColor(QPalette::Text, Qt::white);
  setPalette(pal);

  fmeArvelleProductInfo = modFrames::AddFrame(this, QStringLiteral("fmeArvelleProductInfo"),
                                              QStringLiteral("Arvelle Product Information"), 120, 120, 6255, 1455);
  txtArvelleProductInfo = MakeInfoBox(fmeArvelleProductInfo, "txtArvelleProductInfo");
  Place(txtArvelleProductInfo, 240, 360, 5775, 975);
  // Lies at the same place as the first panel, so the two must not be visible together;
  // ArrangeLayout sees to that.
  fmeVexaProductInfo = modFrames::AddFrame(this, QStringLiteral("fmeVexaProductInfo"),
                                           QStringLiteral("Product Information"), 120, 120, 6255, 2535);
  txtVexaProductInfo = MakeInfoBox(fmeVexaProductInfo, "txtVexaProductInfo");
  Place(txtVexaProductInfo, 240, 360, 5775, 1935);

  fmeTitle = modFrames::AddFrame(this, QStringLiteral("fmeTitle"), QString(), 120, 120, 6255, TitleHeight);
  picTSIcon = new QLabel(fmeTitle);
  picTSIcon->setObjectName(QStringLiteral("picTSIcon"));
  picTSIcon->setPixmap(ProgramIcon());
  // The position is in twips but the size in pixels, since the pixmap has a fixed pixel size and
  // must not be cut on a screen with another scale.
  picTSIcon->setGeometry(TwipsToPixels(240), TwipsToPixels(360), 64, 64);
  lblTitle = MakeLabel(fmeTitle, "lblTitle", modProgram::ProgramTitle, 24);
  Place(lblTitle, 1440, 240, 4575, 615);
  lblTitle2 = MakeLabel(fmeTitle, "lblTitle2", QStringLiteral("Build Steady... Run Steady"), 13.5);
  Place(lblTitle2, 1440, 840, 4575, 375);
  lblVersion = MakeLabel(fmeTitle, "lblVersion", QString(), 12);
  Place(lblVersion, 1440, 1200, 4575, 255);
  for (QLabel* l : {lblTitle, lblTitle2, lblVersion}) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  lblAuthor = MakeLabel(this, "lblAuthor", QString::fromUtf8(CreditText), 9.75);
  picNorvaneLogo = new QLabel(this);
  picNorvaneLogo->setObjectName(QStringLiteral("picNorvaneLogo"));
  picNorvaneLogo->setPixmap(DrawnLogo());
  lblCopyRight = MakeLabel(this, "lblCopyRight", QString::fromUtf8(RightsStartText), 9.75);
  lblCopyRightEndYear = MakeLabel(this, "lblCopyRightEndYear", QString(), 9.75);
  lblCompany = MakeLabel(this, "lblCompany", modProgram::CompanyName, 9.75);
  lblChangeAgreement = MakeLabel(this, "lblChangeAgreement", QString::fromUtf8(LegalNotice), 8.25);
  lblChangeAgreement->setWordWrap(true);
  lblChangeAgreement->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  lneCloseSeparator = modLook::MakeSeparator(this);
  lneCloseSeparator->setObjectName(QStringLiteral("lneCloseSeparator"));

  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  // QDialog makes its push buttons auto default unless told otherwise. With this off, Enter on a
  // focused Close does not press it but goes to the default button.
  cmdClose->setAutoDefault(false);
  cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
  cmdRefresh->setAutoDefault(false);
  // Refresh is the default button but starts hidden, and QDialog presses a default button on Enter
  // only while it is visible. So Enter refreshes only after setShowRefreshButton(true).
  cmdRefresh->setDefault(true);
  cmdRefresh->hide();
  // Buttons keep the ordinary button look on the coloured window.
  for (QPushButton* b : {cmdClose, cmdRefresh}) modLook::UseSystemColours(b);
  connect(cmdClose, &QPushButton::clicked, this, &frmAbout::cmdClose_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmAbout::cmdRefresh_Click);

  // Has to stay last: it fills and places controls that must all exist by then.
  Form_Load();
}

void frmAbout::Form_Load() {
  lblVersion->setText(QStringLiteral("Version: %1.%2.%3")
                          .arg(modProgram::VersionMajor)
                          .arg(modProgram::VersionMinor)
                          .arg(modProgram::VersionRevision));
  // The year comes from the computer's clock when the window is built and is not updated later.
  lblCopyRightEndYear->setText(QString::number(QDate::currentDate().year()).rightJustified(4, QLatin1Char('0')));
  ArrangeLayout(0);
}

void frmAbout::ArrangeLayout(int layout) {
  int titleTop = 120;
  // The heights are not worked out from the chain below, so a change in spacing means changing all
  // three by hand. In layout 0 the buttons run from 4425 to 4800, which leaves 615 twips under
  // them.
  int height = 5415;
  // The title starts 105 twips below the panel shown: the first panel ends at 120 + 1455 = 1575,
  // giving 1680, and the second at 120 + 2535 = 2655, giving 2760.
  if (layout == 1) {
    titleTop = 1680;
    height = 6975;
  } else if (layout == 2) {
    titleTop = 2760;
    height = 8040;
  }
  fmeArvelleProductInfo->setVisible(layout == 1);
  fmeVexaProductInfo->setVisible(layout == 2);
  Place(fmeTitle, 120, titleTop, 6255, TitleHeight);

  // Everything below the title frame is chained from the control above it.
  const int authorTop = titleTop + TitleHeight + 120;
  Place(lblAuthor, 120, authorTop, 2655, 255);
  picNorvaneLogo->setGeometry(TwipsToPixels(3840), TwipsToPixels(authorTop), 164, 53);
  const int copyTop = authorTop + 255 + 20;
  Place(lblCopyRight, 120, copyTop, 1695, 255);
  Place(lblCopyRightEndYear, 1800, copyTop, 1695, 255);
  const int companyTop = copyTop + 255 + 20;
  Place(lblCompany, 120, companyTop, 3615, 255);
  const int agreementTop = companyTop + 255 + 240;
  Place(lblChangeAgreement, 120, agreementTop, 6255, 1305);
  // PlaceSeparator takes this height in twips but the line's length in pixels, hence the
  // conversion of WindowWidth in the call.
  const int separatorY = agreementTop + 1305 + 20;
  // The line runs past both edges of the window.
  modLook::PlaceSeparator(lneCloseSeparator, separatorY, TwipsToPixels(WindowWidth));
  const int buttonTop = separatorY + 120;
  Place(cmdClose, 5040, buttonTop, 1335, 375);
  Place(cmdRefresh, 3600, buttonTop, 1335, 375);
  modLook::FixClientTwips(this, WindowWidth, height);
}

// ArrangeLayout places the button in every layout even while it is hidden, so it can be shown at
// any time without a new layout.
void frmAbout::setShowRefreshButton(bool boolShowRefreshButton) { cmdRefresh->setVisible(boolShowRefreshButton); }

void frmAbout::setArvelleProductInfo(const QString& strProductInfo) {
  // Only this panel's text changes; the other panel is hidden by the layout call but keeps its old
  // text.
  txtArvelleProductInfo->setPlainText(ShownText(strProductInfo));
  ArrangeLayout(1);
}

// Goes through the normal setter, so the panel also appears when nothing is known about the unit,
// with question marks for the values.
void frmAbout::ArvelleProductInfoUnknown() {
  setArvelleProductInfo(QStringLiteral("Build revision : ?\r\n"
                                       "Software memory core revision : ?\r\n"
                                       "Software interface core revision : ?"));
}

void frmAbout::setVexaProductInfo(const QString& strProductInfo) {
  txtVexaProductInfo->setPlainText(ShownText(strProductInfo));
  ArrangeLayout(2);
}

void frmAbout::VexaProductInfoUnknown() {
  setVexaProductInfo(QStringLiteral("Software Version: ?\r\n"
                                    "Software Checksum: ?\r\n"
                                    "Software Compile Date: ?\r\n"
                                    "Software Compile Time: ?\r\n"
                                    "Unit Part Number: ?\r\n"
                                    "Unit Serial Number: ?\r\n"
                                    "Product Type: ?\r\n"
                                    "Product ID: ?"));
}

// Hides the dialog and ends a running exec() with Rejected, the same result QDialog gives for Esc.
void frmAbout::cmdClose_Click() { done(QDialog::Rejected); }

void frmAbout::cmdRefresh_Click() { emit Refresh(); }

void frmAbout::closeEvent(QCloseEvent* event) {
  // The close box only hides the window, as Close does; a close from code
  // goes ahead.
  if (event->spontaneous()) {
    // The window system's request is refused and the hiding left to cmdClose_Click, so a modal
    // exec() ends the same way for the close box as for the button.
    event->ignore();
    cmdClose_Click();
    return;
  }
  QDialog::closeEvent(event);
}

void frmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Uses the size at the moment of showing, so the layout should be chosen first. A 433 by 361
  // window on a 1920 by 1040 area goes to 959 - 216 = 743 and 519 - 180 = 339.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}
