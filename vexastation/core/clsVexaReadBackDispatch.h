#pragma once
// The handler of each get list 0 reply: the parser's records become the
// read-back rows' texts (each row found by its command index and word),
// the four lamps, the fault and warning panels (rebuilt only when the
// vector words change), the gamma pairs of the Smith chart, the scatter
// latch, the pulse-edge values, the strip chart's and the data logger's
// values and the Pyrance station's DisplayData; then it asks for the next
// list at once. Once a second it shows the list rate. The rows and lamps
// follow at the screen's pace (clsVexaScreenPace); the charts, the logger
// and the Pyrance station get every list.
//
// A value that does not convert empties every row of its item. Unsigned
// get entries are shown, charted and logged as unsigned numbers (the
// Pyrance station gets the record as the parser made it). A failed or
// unparsable reply disconnects from the event loop, never inside the
// host's event.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class clsVexaConnection;
class clsVexaReadBackLoop;
class clsVexaScreenPace;
class IVexaReadBackSite;
class Variant;

class clsVexaReadBackDispatch {
 public:
  static constexpr quint32 LampOff = 0x02885400;
  static constexpr quint32 LampCyan = 0x00FFFF00;
  static constexpr quint32 LampYellow = 0x0000FFFF;
  static constexpr quint32 LampGreen = 0x0000FF00;

  clsVexaReadBackDispatch(clsVexaConnection& engine, IVexaReadBackSite& site, clsVexaReadBackLoop& loop);
  ~clsVexaReadBackDispatch();

  void objVexaHost_GetListFinished(bool boolSuccess, qint16 intListIndex, qint16 intWidth, const QByteArray& bytRxData);
  // Once a second: the lists of that second, or, once a request has gone
  // unanswered for longer than the host's time-out, NoAnswerStatus (gone
  // again with the next list).
  void tmrListsPerSecond_Timer();
  static inline const QString NoAnswerStatus = QStringLiteral("VEXA: No Answer From Unit - Retrying");

  void LatchScatterValue(int intListIndex, float sngValue);
  void StorePulseEdgeValue(int intPulseEdgeIndex, qint16 intCommandIndex, int intWord, float sngValue);
  // True when the two vectors differ in length or in any word.
  static bool CompareVectors(const QVector<qint32>& newWords, const QVector<qint32>& lastWords);

  // Series 0 to 4: the latest X and Y.
  std::array<std::pair<float, float>, 5> ScatterLatch{};
  // Numbers in [0, 1) for the random Smith test.
  std::function<double()> Random;
  // The rows' texts and the lamps go out through it, at the screen's pace.
  clsVexaScreenPace& ScreenPace() { return *m_pace; }

 private:
  void Dispatch(int intRecord, qint16 intCommandIndex, const Variant& v, bool boolUnsigned);
  void Value(qint16 c, int w, float sngValue, const QString* strRow);
  void Log(const QString& strText);
  void ShowListsPerSecond();

  clsVexaConnection& m_engine;
  IVexaReadBackSite& m_site;
  clsVexaReadBackLoop& m_loop;
  struct Gamma {
    double Magnitude = 0.0, Degrees = 0.0;
    bool MagnitudeSeen = false, AngleSeen = false;
  };
  std::array<Gamma, 4> m_gamma{};
  std::unique_ptr<clsVexaScreenPace> m_pace;
  int m_silentSeconds = 0;  // whole seconds without a list while a request is under way
  bool m_noAnswerShown = false;
};
