#pragma once
// What the FPGA download needs of the station around it: the terminal
// channel it sends the image on, the window its boxes stand in front of,
// the terminal port's flow control (read, and set to XOn/XOff with the port
// opened again, by the terminal window), and the status poll, which it
// stops for the download and resumes once at its end and whose one-slot
// queue sends its key and data-mode commands. The station implements it
// and hands the replies of those commands back to the download; tests fake
// it.
class IIOChannel;
class QString;
class QWidget;

class IArvelleFpgaSite {
 public:
  virtual ~IArvelleFpgaSite() = default;
  virtual IIOChannel* IOChannel() const = 0;
  virtual QWidget* Window() = 0;
  // The terminal port's flow-control setting; 1 is XOn/XOff.
  virtual int PortFlowControl() = 0;
  virtual void RequestFlowControlXOnXOff() = 0;
  virtual void RequestOpenPort() = 0;
  virtual void StopStatusPoll() = 0;
  // Starts the poll again while the station is connected.
  virtual void ResumeStatusPoll() = 0;
  virtual void QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                                   const QString& strFailureTitle) = 0;
};
