#pragma once
// Plain transmit option values with the stored defaults, for tests and until
// an options object is given.
#include "terminal/ITransmitOptions.h"

class clsTransmitOptionValues : public ITransmitOptions {
 public:
  qint32 lngTransmitDelayBytes = 8;
  qint32 lngTransmitDelayMsec = 1;
  bool boolSendLineFeeds = true;

  qint32 TransmitDelayBytes() const override { return lngTransmitDelayBytes; }
  qint32 TransmitDelayMsec() const override { return lngTransmitDelayMsec; }
  bool SendLineFeeds() const override { return boolSendLineFeeds; }
};
