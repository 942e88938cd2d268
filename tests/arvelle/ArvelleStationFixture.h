#pragma once
// The Arvelle work station loaded over an in-memory channel, with the
// debug log the tests read and a hook that plays the unit.
#include "arvelle/frmArvelleWorkStation.h"
#include "common/about/frmAbout.h"
#include "tests/protocols/FakeChannel.h"

#include <QPlainTextEdit>
#include <functional>

struct ArvelleStationFixture {
  FakeChannel channel;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  frmArvelleWorkStation s;
  ArvelleStationFixture() {
    s.Load();
    s.setErrorLogObj(log);
    s.setIOChannelObj(&channel);
  }
  ~ArvelleStationFixture() { s.Unload(); }
  QString Product() const {
    auto* t = s.AboutWindow()->findChild<QPlainTextEdit*>(QStringLiteral("txtArvelleProductInfo"));
    return t ? t->toPlainText() : QStringLiteral("<none>");
  }
  // The unit answers every write as the test's fake unit says.
  void Answer(std::function<QByteArray(const QByteArray&)> unit) {
    channel.OnSend = [this, unit](const QByteArray& b) {
      const QByteArray a = unit(b);
      if (!a.isEmpty()) channel.Feed(a);
    };
  }
};
