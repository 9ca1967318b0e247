// The window's background tune: a MIDI file carried in the program's resources, played
// through the synthesizer in a loop while the window exists, unless the user turned it
// off. Without an audio device or a sound font it is silent.
#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

namespace corvanel::shell {

class MidiPlayer;

// The tune: a Standard MIDI File.
QByteArray BackgroundTuneMidi();

class BackgroundMusic final : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundMusic(QObject* parent = nullptr);
  ~BackgroundMusic() override;

  // 0: loop, 1: once, 2: none (stops the tune). Silent until the first call.
  void SetPlayCount(int count);
  int PlayCount() const { return playCount_; }
  // Sound is being rendered into an audio output.
  bool Audible() const;

 private:
  std::unique_ptr<MidiPlayer> player_;
  int playCount_ = 2;
};

}  // namespace corvanel::shell
