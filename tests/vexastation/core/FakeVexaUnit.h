#pragma once
// A VEXA unit played on a FakeChannel, for the connection tests with the
// test clock: 0x9F enters VEXA mode and ESC leaves it; request frames get
// their replies at once; a get of an upload entry announces the table's
// byte count and the host's next ACK starts the block upload. Every request
// it answers is written to the transcript, as the Python unit does.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

#include "protocols/modVexa.h"
#include "tests/protocols/FakeChannel.h"
#include "tests/protocols/VexaImages.h"

struct FakeVexaUnit {
  struct Item {
    QByteArray description;
    quint8 type = 0;
    quint8 width = 0;
    quint8 words = 0;
    QByteArray value;
    QByteArray upload;  // "getput" or "faultwarn" for an upload entry
    quint8 endUser = 1;
  };

  // Booleans travel as 0xA5 (True) and 0x5A (False).
  QList<Item> gets;
  QList<Item> puts;
  QList<VexaImages::FaultRecord> faults{{0, 1, "Over Temperature"}, {1, 0x80000000u, "Supply Fault"}};
  QList<VexaImages::FaultRecord> warnings{{0, 16, "High Reflected Power"}};
  QHash<QByteArray, qint32> announce;        // table -> announced byte count
  QHash<QByteArray, QByteArray> images;      // table -> image sent in place of the real one
  QHash<QByteArray, int> failGets;           // description -> ERR answers left (-1: always)
  QSet<QByteArray> silentPuts;               // puts left unanswered
  QSet<QByteArray> refusedPuts;              // puts answered with BAD_DATA
  QSet<QByteArray> refusedPutData;           // the same for puts of these data bytes (hex)
  // A unit that never gets a block of an upload right: every block with a
  // wrong checksum, or these bytes in place of each block.
  bool badBlockChecksums = false;
  QByteArray instead;
  QStringList transcript;
  bool vexaMode = false;
  // Get lists as programmed: get-table positions.
  QHash<int, QList<int>> lists, listSlots;

  static QByteArray Text(const QByteArray& t, int n) { return (t + QByteArray(n, '\0')).left(n); }
  static QByteArray Long(qint32 v) { return modVexa::LongToBytes(v); }
  static QByteArray Word(int v) { return modVexa::IntegerToBytes(qint16(v)); }

  FakeVexaUnit() {
    auto num = [](const char* d, quint8 type, quint8 width, QByteArray v) {
      return Item{d, type, width, 0, v.left(width), {}};
    };
    auto str = [](const char* d, int words, const QByteArray& v) {
      return Item{d, 5, 5, quint8(words), Text(v, words * 4), {}};
    };
    gets = {
        num("Forward Power", 4, 4, modVexa::SingleToBytes(12.5f)),
        num("Reflected Power", 4, 4, modVexa::SingleToBytes(0.25f)),
        num("Software Checksum", 2, 2, Word(0x0BEF)),
        str("Software Compile Date", 4, "Dec 17 2026"),
        str("Software Compile Time", 4, "06:30:00"),
        num("Table Revision", 2, 4, Long(7)),
        str("Unit Part Number", 4, "PN-4711"),
        str("Product Type", 4, "Pyrance 3000"),
        str("Product ID", 4, "ID-0042"),
        num("Software Version", 2, 4, Long(10203)),
        num("Pulsing Capable", 1, 1, QByteArray(1, char(0xA5))),
        num("Arc Detection Capable", 1, 1, QByteArray(1, char(0x5A))),
        num("Capable Match1", 1, 1, QByteArray(1, char(0xA5))),
        str("Unit Serial Number", 8, "SN-0001"),
        Item{"Upload Fault|Warn Table", 2, 4, 0, {}, "faultwarn"},
        Item{"Upload Get/Put Table", 2, 4, 0, {}, "getput"},
        num("AFT Algorithm", 2, 2, Word(3)),
        num("Vexa Max List Size", 2, 2, Word(40)),
        Item{"Fault Vector", 2, 5, 2, QByteArray(8, '\0'), {}},
        Item{"Warning Vector", 2, 5, 2, QByteArray(8, '\0'), {}},
        num("Temperature", 3, 2, Word(-40)),
        num("End of List", 0, 0, {}),
    };
    puts = {num("Setup Get List", 2, 4, {}), num("Ifc Enable", 1, 1, {}), num("Gen On|Off", 1, 1, {}),
            num("Setpoint", 4, 4, {})};
  }

  int GetIndex(const QByteArray& d) const {
    for (int i = 0; i < gets.size(); ++i)
      if (gets[i].description == d) return i;
    return -1;
  }
  void SetValue(const QByteArray& d, const QByteArray& v) {
    Item& e = gets[GetIndex(d)];
    e.value = Text(v, e.value.size());
  }
  void SetSerial(const QByteArray& s) { SetValue("Unit Serial Number", s); }
  // A get keeps its place under another name; a put is left out.
  void Without(const QByteArray& d) {
    const int g = GetIndex(d);
    if (g >= 0) {
      gets[g].description = "Spare " + QByteArray::number(g);
      gets[g].upload.clear();
    }
    puts.removeIf([&](const Item& p) { return p.description == d; });
  }

  QList<VexaImages::Command> Commands(const QList<Item>& items) const {
    QList<VexaImages::Command> out;
    for (int i = 0; i < items.size(); ++i)
      out.append({quint16(i), items[i].type, items[i].width, items[i].words, 0, items[i].endUser, items[i].description});
    return out;
  }
  QByteArray GetPutImage() const { return VexaImages::CommandImage(Commands(gets), Commands(puts)); }
  QByteArray FaultWarnImage() const { return VexaImages::FltWrnImage(faults, warnings); }
  int Count(const QString& prefix) const {
    int n = 0;
    for (const QString& l : transcript)
      if (l.startsWith(prefix)) ++n;
    return n;
  }

  void Attach(FakeChannel& c) {
    ch = &c;
    c.OnSend = [this](const QByteArray& b) { OnWrite(b); };
  }

 private:
  FakeChannel* ch = nullptr;
  QByteArray armedName, armedImage;
  // The running upload.
  bool uploading = false;
  QByteArray image;
  int pos = 0;
  int eots = 0;
  bool lastFull = false;

  void Send(const QByteArray& b) { ch->rx.append(b); }
  void Send(quint8 b) { ch->rx.append(char(b)); }

  void OnWrite(const QByteArray& b) {
    using namespace modVexa;
    if (uploading) {
      for (char c : b) OnUploadByte(quint8(c));
      return;
    }
    if (b.size() > 1 && quint8(b[0]) == SOT) {
      if (vexaMode) OnFrame(b);
      return;
    }
    for (char c : b) {
      const quint8 x = quint8(c);
      if (x == ExitVexa) {
        transcript.append(QStringLiteral("ESC"));
        vexaMode = false;
      } else if (!vexaMode) {
        if (x == VexaEscape) {
          vexaMode = true;
          transcript.append(QStringLiteral("VEXA"));
        }
      } else if (x == NACK) {
        Send(NACK);
      } else if (x == ERR) {
        armedName.clear();
      } else if (x == ACK && !armedName.isEmpty()) {
        transcript.append(QStringLiteral("UPLOAD %1 %2").arg(QString::fromLatin1(armedName)).arg(armedImage.size()));
        uploading = true;
        image = armedImage;
        pos = 0;
        eots = 0;
        lastFull = false;
        armedName.clear();
        Send(SOT);
      }
    }
  }

  void OnFrame(const QByteArray& b) {
    using namespace modVexa;
    QByteArray p;
    if (!DecodeFrame(b, p) || p.isEmpty()) {
      Send(NACK);
      return;
    }
    const quint8 code = quint8(p[0]);
    if (code == CodeGetSingle && p.size() == 3) {
      const int i = Bytes16ToLong(p.mid(1, 2), false);
      if (i >= gets.size()) return Send(ERR);
      const Item& e = gets[i];
      transcript.append(QStringLiteral("GET %1 %2").arg(i).arg(QString::fromLatin1(e.description)));
      if (int& left = failGets[e.description]; left != 0) {
        if (left > 0) --left;
        return Send(ERR);
      }
      failGets.remove(e.description);
      QByteArray v = e.value;
      if (!e.upload.isEmpty()) {
        armedName = e.upload;
        armedImage = images.value(e.upload, e.upload == "getput" ? GetPutImage() : FaultWarnImage());
        v = Long(announce.value(e.upload, qint32(armedImage.size())));
      }
      Send(SOT);
      Send(StuffWithChecksum(v));
      Send(EOT);
    } else if (code == CodePutSingle && p.size() >= 3) {
      const int i = Bytes16ToLong(p.mid(1, 2), false);
      if (i >= puts.size()) return Send(ERR);
      transcript.append(QStringLiteral("PUT %1 %2 %3")
                            .arg(i)
                            .arg(QString::fromLatin1(puts[i].description))
                            .arg(QString::fromLatin1(p.mid(3).toHex())));
      if (silentPuts.contains(puts[i].description)) return;
      // "Setup Get List" (index low, high, position, list) writes the list.
      if (puts[i].description == "Setup Get List" && p.size() == 7 && quint8(p[6]) <= 2) {
        QList<int>& positions = listSlots[quint8(p[6])];
        if (positions.isEmpty()) positions = QList<int>(256, 0);
        positions[quint8(p[5])] = quint8(p[3]) | (quint8(p[4]) << 8);
        lists[quint8(p[6])] = positions.mid(0, quint8(p[5]));
      }
      const bool refused = refusedPuts.contains(puts[i].description) || refusedPutData.contains(p.mid(3).toHex());
      Send(refused ? BAD_DATA : ACK);
    } else if (code == CodeGetList) {
      transcript.append(QStringLiteral("GETLIST %1").arg(p.size() > 1 ? quint8(p[1]) : -1));
      QByteArray values;
      for (int g : lists.value(p.size() > 1 ? quint8(p[1]) : -1))
        if (g < gets.size()) values += gets[g].value;
      Send(SOT);
      Send(StuffWithChecksum(values));
      Send(EOT);
    } else {
      Send(ERR);
    }
  }

  void SendBlock() {
    using namespace modVexa;
    const QByteArray data = image.mid(pos, 256);
    QByteArray wire;
    if (!instead.isEmpty()) {
      Send(instead);
      return;
    }
    for (char c : data) AppendStuffed(wire, quint8(c));
    AppendStuffed(wire, quint8(Checksum(data) + (badBlockChecksums ? 1 : 0)));
    wire.append(char(EOB));
    Send(wire);
  }

  void OnUploadByte(quint8 x) {
    using namespace modVexa;
    switch (x) {
      case SOT: Send(SOB); return;        // the host's echo: first block
      case SOB: SendBlock(); return;      // echo of SOB: the block
      case NACK: Send(SOB); return;       // again
      case ACK:
        lastFull = image.mid(pos, 256).size() == 256;
        pos += 256;
        if (pos < image.size())
          Send(SOB);
        else
          Send(EOT);
        return;
      case EOT:
        if (++eots == 1 && lastFull) {
          Send(EOT);  // one more after a last full block
          return;
        }
        uploading = false;
        transcript.append(QStringLiteral("UPLOAD DONE"));
        return;
      case ERR: uploading = false; return;
      default: return;
    }
  }
};
