// The two short sounds of the notifications: the popup sound, played as an InfoPopup
// appears, and the click sound of a clicked popup link. Both are PCM WAV clips made in
// code (stereo, 22050 Hz, 16-bit). Without an audio device they are silent.
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace corvanel::shell {

// A PCM WAV file of 16-bit samples (interleaved when `channels` is 2).
QByteArray PcmWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

// A tone gliding from `startHz` to `endHz`, with a short fade at both ends so that it
// starts and stops without a crack. `volume` is 0..1.
QByteArray MakeToneWav(double startHz, double endHz, int durationMs, double volume);

QByteArray PopupSoundWav();
QByteArray ClickSoundWav();

class NotifySounds : public QObject {
  Q_OBJECT

 public:
  explicit NotifySounds(QObject* parent = nullptr);
  ~NotifySounds() override;

  // Both start the clip and return at once.
  void PlayPopup();
  void PlayClick();

  // How many times each was asked for (whether or not a device played it).
  int PopupPlays() const { return popupPlays_; }
  int ClickPlays() const { return clickPlays_; }

 private:
  struct Players;
  bool ensurePlayers();

  std::unique_ptr<Players> players_;
  bool triedPlayers_ = false;
  int popupPlays_ = 0;
  int clickPlays_ = 0;
};

}  // namespace corvanel::shell
