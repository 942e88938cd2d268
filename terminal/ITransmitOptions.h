#pragma once
// The transmit options of text-file sends and pastes, read from whoever
// holds them (the options dialog in the program) at the moment of a send.
#include <QtGlobal>

class ITransmitOptions {
 public:
  virtual ~ITransmitOptions() = default;
  // Chunk size in characters, 1 to 2048.
  virtual qint32 TransmitDelayBytes() const = 0;
  // Pause after every chunk in milliseconds, 0 to 3600000.
  virtual qint32 TransmitDelayMsec() const = 0;
  virtual bool SendLineFeeds() const = 0;
};
