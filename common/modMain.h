#pragma once
// Free helpers shared by every window and class: the per-user data folder,
// the open and save dialogs, whole-file read and write, edit actions on the
// focused control, window icons, virtual-screen bounds, the data-file header
// and the engineering number format. The edit helpers and the window and
// screen helpers work on widgets: they are in the widgets library, the rest
// in the core library.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QComboBox;
class QProgressBar;

namespace modMain {

// The general date form used in log entries and file headers:
// "M/d/yyyy h:mm:ss AP", the time left out at exactly midnight.
QString GeneralDate(const QDateTime& dt);

// ---- Data folder ----
// The per-user data folder, "<user data location>/Ondrea/Orlimbo/", both
// levels created when missing; worked out once and then kept. Empty (and
// not kept, so the next call tries again) when the folder cannot be had.
QString GetDataFolder();
// The data folder followed by name, or empty when there is no data folder:
// callers must not fall back to the current directory.
QString DataFilePath(const QString& name);
// Forgets the kept folder (tests point the user data location elsewhere).
void ResetDataFolderCache();

// ---- Open and save dialogs ----
// What a caller keeps between showings, in place of a common-dialog control:
// the last full name chosen, its name without folder, and the last title
// and filter ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*").
struct DialogState {
  QString FileName;
  QString FileTitle;
  QString Title;
  QString Filter;
};
// Chosen: FileName and FileTitle hold the choice and its folder is now the
// current directory. Canceled: the user cancelled; end the command
// silently. NoFileName: a choice without a file name came back.
// Gone: the owner given to the dialog was released while it was up (an
// exit meanwhile); the state was left alone and the caller returns at once,
// touching nothing of the owner.
enum class DialogResult { Chosen, Canceled, NoFileName, Gone };
inline constexpr int CancelErrorCode = 32755;

// The open box (the file must exist). Starts at the last FileName, or in the
// current directory.
// With an owner (the object dlg belongs to), nothing is written into dlg
// once the owner has gone during the dialog.
DialogResult ShowOpenDialog(DialogState& dlg, const QString& title, const QString& filter,
                            const QObject* owner = nullptr);
// The save box (asks before overwriting). boolTruncate is kept for callers
// that ask for an existing file to be emptied before they write: it never
// empties the file up front, so a failure in between cannot destroy the old
// content. WriteWholeFile replaces a file whole and atomically; a caller
// that writes in place (a log) opens the file truncated when it starts.
DialogResult ShowSaveDialog(DialogState& dlg, const QString& title, const QString& filter, bool boolTruncate,
                            const QObject* owner = nullptr);

// ---- Whole-file read and write (bytes as Latin-1, one character a byte) ----
// Returns false with errorText "<number>: <description>" on failure (a
// missing file fails); the text is then left unchanged. A file larger than
// maxBytes (when not negative) fails before anything is read. Needs about
// twice the file's size (the text), not a second copy of the bytes.
bool ReadWholeFile(const QString& path, QString& text, QString* errorText = nullptr, qint64 maxBytes = -1);
// For a file that ReadWholeFile refused as larger than maxBytes, which its
// owner would otherwise overwrite at its next save: renames it to the first
// free name of "<name>-too-large.<suffix>", "<name>-too-large-2.<suffix>",
// ... beside it. Returns what the owner adds to its log line of the refused
// read, "; Kept As: <new path>" or "; Not Kept Aside: <why>"; empty when the
// file is not larger than maxBytes (nothing is moved).
QString SetAsideOversizedFile(const QString& path, qint64 maxBytes);
// Writes the text exactly, with no line end added, as a new file that
// replaces the old one only once it is complete. On failure the old file
// is untouched, the "Save To File Error" box is shown and false returned.
bool WriteWholeFile(const QString& path, const QString& text);
// The same with the bytes as they are, without a text copy of them.
bool WriteWholeFileBytes(const QString& path, const QByteArray& bytes);
// The same without a box: the bytes become the file's content only when all
// of them were written; errorText as above. For any file that is replaced.
bool SaveBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// ---- Edit helpers ----
// Gives box the focus unless it already has it in form, then selects all.
// Takes a QLineEdit, QTextEdit or QPlainTextEdit.
void SelectAllInTextBox(QWidget* form, QWidget* box);
// The same for an editable combo box.
void SelectAllInComboBox(QWidget* form, QComboBox* box);
// The key filter of a window of text boxes, for its eventFilter: Ctrl+A
// is claimed from the shortcuts so that it arrives as a key press; a key
// press goes to handleKey (true: taken); the box boxOf names for a control
// that gets the focus selects all its text. True when the event is taken.
bool FilterTextEntryEvent(QEvent* event, const std::function<bool(QKeyEvent*)>& handleKey,
                          const std::function<QLineEdit*()>& boxOf);
// Edit actions on the focused control (QApplication::focusWidget): text
// boxes (QLineEdit, QTextEdit, QPlainTextEdit) and combo boxes; a read-only
// control is locked: Cut copies only, Paste does nothing.
void CutActiveControl();
void CopyActiveControl();
void PasteActiveControl();
void SelectAllActiveControl();

// ---- Text helpers ----
// (width - length) copies of pad's first character, then text; never cuts.
QString PadLeft(const QString& text, const QString& pad, int width);
// Occurrences of delimiter in text, left to right without overlap,
// case-sensitive; 0 for an empty delimiter.
int32_t CountDelimiters(const QString& text, const QString& delimiter);

// ---- Windows and screens ----
// Sets the named icon ("APPICON", "TS_DEBUG", ...) as the window's small
// (16 px) and/or large (32 px) icon; with owner also on its top-most owner.
// The terminal's and the work stations' names draw their toolbar pictures
// (modToolbarPictures::WindowIcon), the others their images.
void SetWindowIcon(QWidget* window, const QString& name, bool small, bool large, bool owner);
// The named icon at the given size, null for an unknown name.
bool HasIconResource(const QString& name);
// The bounds of all screens together, in twips; left and top are the real
// edges and may be negative (a monitor left of or above the primary).
float GetVirtualScreenLeft();
float GetVirtualScreenTop();
float GetVirtualScreenWidth();
float GetVirtualScreenHeight();
// The folder browser; empty on cancel.
QString BrowseForFolder(QWidget* owner, const QString& title);
// The program's platform always counts as a current one: true.
bool IsWindowsVistaOrLater();
// Progress-bar colours (0x00BBGGRR): the bar and its background.
void SetProgressBarColor(QProgressBar* bar, uint32_t color);
void SetProgressBackColor(QProgressBar* bar, uint32_t color);

// ---- Data-file header and number format ----
// "<HEADER>", kind, "Tessaline V6.3.0", the date, [blank, "File Comments:",
// comments,] "</HEADER>", blank, "<DATA>", each line ended by CR LF.
QString MakeFileHeader(const QString& fileKind, const QString& comments);
// A CSV field: quoted, with inner quotes doubled, when it holds a comma,
// a quote, CR or LF; as it is otherwise.
QString CsvField(const QString& field);
// Engineering notation: "0.000" mantissa from 1 to below 1000 and an
// exponent that is a multiple of 3 ("12.345e+3", "500.000e-3", "0"), with
// "." as the decimal point whatever the locale.
QString FormatEngineering(double x);

}  // namespace modMain
