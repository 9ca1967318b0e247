// The window's background tune: a short melody carried as PCM data made in code and
// played in a loop while the window exists, unless the user turned it off. Without an
// audio device it is silent.
#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

namespace corvanel::shell {

// The tune as a WAV clip: mono, 22050 Hz, 16-bit PCM, a few seconds long.
QByteArray BackgroundTuneWav();

class BackgroundMusic final : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundMusic(QObject* parent = nullptr);
  ~BackgroundMusic() override;

  // 0: loop, 1: once, 2: none (stops the tune). Silent until the first call.
  void SetPlayCount(int count);
  int PlayCount() const { return playCount_; }

 private:
  struct Player;
  bool ensurePlayer();

  std::unique_ptr<Player> player_;
  bool triedPlayer_ = false;
  int playCount_ = 2;
};

}  // namespace corvanel::shell
