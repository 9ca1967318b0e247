// The instant preview's music: MP3 and WAV through Qt Multimedia, MIDI through the
// synthesizer, each repeating until stopped. Without an audio device (or, for MIDI, a
// sound font) the file is silent; the request is still remembered, so the window and its
// tests see what is meant to play.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace corvanel::shell {

class MidiPlayer;

class PreviewMusic final : public QObject {
  Q_OBJECT
 public:
  explicit PreviewMusic(QObject* parent = nullptr);
  ~PreviewMusic() override;

  // Stops what plays and plays `nativePath` in a loop.
  void Play(const QString& nativePath);
  void Stop();
  // The file asked to play, empty when stopped.
  QString Current() const { return current_; }
  // True when sound is actually coming out (a device exists and the file decodes).
  bool Audible() const;

 private:
  QString current_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  std::unique_ptr<MidiPlayer> midi_;
};

}  // namespace corvanel::shell
