#pragma once
// The read-back rows' texts and the four lamps at the screen's pace. A
// list arrives far more often than a screen can show it: each value given
// here is held as the latest of its row or lamp, and at the next screen
// tick (IntervalMs after the first value held) only the ones whose text or
// colour differs from what is shown reach the site. Nothing ticks while
// nothing is held.
//
// A row whose shown text the site can tell (ReadBackRowText) is compared
// with that; otherwise, and for the lamps, with what this object last
// showed, which Forget drops when the get list is programmed again (the
// rows are made anew, and a reconnect's first lamp values come after it).
#include <QObject>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "common/clsErrorLog.h"
#include "vexastation/core/IVexaConnectionSite.h"

class IVexaReadBackSite;
class clsXTimer;

class clsVexaScreenPace : public QObject {
  Q_OBJECT
 public:
  // Ten times a second: faster than that a changing number cannot be read,
  // and every repaint of the rows costs as much as a list's values.
  static constexpr int IntervalMs = 100;

  explicit clsVexaScreenPace(IVexaReadBackSite& site, QObject* parent = nullptr);
  ~clsVexaScreenPace() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Asked at the tick: false drops what is held instead of showing it (the
  // rows and lamps it was meant for are gone or reset).
  std::function<bool()> Live;

  void SetRowText(int intRow, const QString& strText);
  // The row shows the value as modMain::FormatEngineering writes it; the
  // text is made only when it is shown, not for every list.
  void SetRowEngineering(int intRow, double dblValue);
  void SetLamp(VexaLamp l, quint32 lngColor);
  // Drops what is held and what is known to be shown.
  void Forget();
  // Shows what is held now (the tick's work).
  void Flush();
  bool Holding() const { return !m_dirtyRows.isEmpty() || m_lampsHeld; }
  // Calls made on the site since construction, for the tests and benches.
  int RowsShown() const { return m_rowsShown; }
  int LampsShown() const { return m_lampsShown; }

 private:
  void Hold();
  void HoldRow(int intRow);
  void Tick();
  void Drop();

  IVexaReadBackSite& m_site;
  clsErrorLogRef m_log;
  clsXTimer* m_timer = nullptr;
  QVector<QString> m_rowText;      // held, by row
  QVector<double> m_rowValue;      // held instead of a text where m_rowIsValue
  QVector<bool> m_rowIsValue;
  QVector<QString> m_rowShown;     // last shown by this object, by row
  QVector<bool> m_rowKnown;        // m_rowShown holds a shown text
  QVector<bool> m_rowDirty;
  QVector<int> m_dirtyRows;        // rows held, in the order first held
  static constexpr int Lamps = 4;
  std::array<std::optional<quint32>, Lamps> m_lampHeld{};
  std::array<std::optional<quint32>, Lamps> m_lampShown{};
  bool m_lampsHeld = false;
  int m_rowsShown = 0;
  int m_lampsShown = 0;
};
