/*
 * Loads the background tune from the Qt resource bundle and starts or stops it through a
 * MidiPlayer created on first use. The resource is registered again on every load. The player is
 * only made once something is to be played, and it is then kept.
 */
#include "shell/preview/background_music.h"

#include "shell/preview/midi_player.h"

#include <QFile>

// The resources of a static library are registered by hand.
static void initMusicResource() { Q_INIT_RESOURCE(music); }

namespace corvanel::shell {

QByteArray BackgroundTuneMidi() {
  initMusicResource();
  QFile file(QStringLiteral(":/music/background_tune.mid"));
  // A resource that cannot be opened yields an empty array, which MidiPlayer::Play turns into
  // silence.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BackgroundMusic::BackgroundMusic(QObject* parent) : QObject(parent) {}

BackgroundMusic::~BackgroundMusic() = default;

void BackgroundMusic::SetPlayCount(int count) {
  playCount_ = count;
  // Count 2 stops the player but keeps it. Any other value restarts the tune from the beginning,
  // even if it is already playing: 0 loops, and every other value plays once.
  if (count == 2) {
    if (player_) player_->Stop();
    return;
  }
  if (!player_) player_ = std::make_unique<MidiPlayer>();
  player_->Play(BackgroundTuneMidi(), count == 0);
}

bool BackgroundMusic::Audible() const { return player_ && player_->Playing(); }

}  // namespace corvanel::shell
