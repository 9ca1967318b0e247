/*
 * Plays one preview file in a loop, chosen by extension. Names ending in ".mid" go to a
 * MidiPlayer, and all others go to a QMediaPlayer created on first use. current_ records the
 * request even when nothing sounds, and only Stop clears it. Audible asks whichever backend could
 * be sounding.
 */
#include "shell/preview/preview_music.h"

#include "shell/preview/midi_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace corvanel::shell {

PreviewMusic::PreviewMusic(QObject* parent) : QObject(parent) {}

PreviewMusic::~PreviewMusic() { Stop(); }

void PreviewMusic::Play(const QString& nativePath) {
  Stop();
  // Set before any check, so an unreadable file or a missing device still shows as current.
  current_ = nativePath;
  if (nativePath.endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive)) {
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) return;
    if (!midi_) midi_ = std::make_unique<MidiPlayer>();
    // Reads at most 4 << 20 = 4194304 bytes. Play's result is not used; a refusal just means
    // silence.
    midi_->Play(file.read(4 << 20), true);
    return;
  }
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;
  if (!player_) {
    // Both are parented to this object, so Qt deletes them with it.
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(device, this);
    player_->setAudioOutput(output_);
    player_->setLoops(QMediaPlayer::Infinite);
  }
  // The device is set again on every play, so a change of default output takes effect.
  output_->setDevice(device);
  player_->setSource(QUrl::fromLocalFile(nativePath));
  player_->play();
}

void PreviewMusic::Stop() {
  current_.clear();
  if (player_) {
    player_->stop();
    // Clearing the source after stopping lets the media player release the file.
    player_->setSource(QUrl());
  }
  if (midi_) midi_->Stop();
}

bool PreviewMusic::Audible() const {
  // An empty current_ means stopped, whatever the backends report.
  if (current_.isEmpty()) return false;
  if (midi_ && midi_->Playing()) return true;
  return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace corvanel::shell
