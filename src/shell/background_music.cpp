/*
 * Builds a tune in code as 16-bit mono PCM, wraps it as WAV with PcmWav and plays it with
 * QSoundEffect from a temporary file. The player is built lazily, on the first SetPlayCount call
 * that wants sound, and only one attempt is made: without an audio device, or when the file cannot
 * be written, the tune stays silent from then on. A count of 0 loops the tune, 1 plays it once and
 * 2 stops it.
 */
#include "shell/background_music.h"

#include "shell/notify/notify_sounds.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace corvanel::shell {
namespace {

constexpr int kSampleRate = 22050;
constexpr int kNoteMs = 320;

}  // namespace

QByteArray BackgroundTuneWav() {
  // A pentatonic phrase; 0 is a rest. Each note is a soft plucked tone that dies away
  // within its own slot, so the loop joins without a click.
  static const double kNotes[] = {523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 0,
                                  440.00, 523.25, 587.33, 659.25, 587.33, 523.25, 440.00, 0,
                                  392.00, 440.00, 523.25, 587.33, 659.25, 783.99, 880.00, 783.99,
                                  659.25, 587.33, 523.25, 587.33, 523.25, 440.00, 523.25, 0};
  // 22050 * 320 / 1000 gives 7056 frames per note; the 32 slots make 225792 frames, about 10.24 s.
  const int noteFrames = kSampleRate * kNoteMs / 1000;
  const int frames = noteFrames * static_cast<int>(std::size(kNotes));
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(frames));
  const double amplitude = 32767.0 * 0.18;
  // 22050 / 200 gives 110 frames of fade-in, and the same number of frames of fade-out at the end
  // of each note.
  const int attack = kSampleRate / 200;  // 5 ms
  for (double hz : kNotes) {
    for (int i = 0; i < noteFrames; ++i) {
      double sample = 0;
      if (hz > 0) {
        const double t = static_cast<double>(i) / kSampleRate;
        // By the end of a 320 ms slot the decay has fallen to exp(-2.24), about 0.11 of the start.
        double envelope = std::exp(-t * 7.0);
        if (i < attack) envelope *= static_cast<double>(i) / attack;
        // The last few milliseconds fade to silence.
        const int left = noteFrames - 1 - i;
        // left reaches 0 on the slot's last frame, so each note ends on a zero sample.
        if (left < attack) envelope *= static_cast<double>(left) / attack;
        const double phase = 2 * std::numbers::pi * hz * t;
        // The fundamental plus 0.3 of the second harmonic peaks at 1.3, so dividing by 1.3 keeps
        // the peak at about 5898, well inside int16.
        sample = amplitude * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)) / 1.3;
      }
      samples.push_back(static_cast<std::int16_t>(std::lround(sample)));
    }
  }
  return PcmWav(samples, 1, kSampleRate);
}

struct BackgroundMusic::Player {
  QTemporaryFile file;
  std::unique_ptr<QSoundEffect> effect;
};

BackgroundMusic::BackgroundMusic(QObject* parent) : QObject(parent) {}

BackgroundMusic::~BackgroundMusic() {
  if (player_) player_->effect->stop();
}

bool BackgroundMusic::ensurePlayer() {
  // A failed attempt leaves player_ null, and every later call returns false without retrying.
  if (triedPlayer_) return player_ != nullptr;
  triedPlayer_ = true;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  auto player = std::make_unique<Player>();
  player->file.setFileTemplate(QDir::tempPath() + QStringLiteral("/corvanel-tune-XXXXXX.wav"));
  const QByteArray wav = BackgroundTuneWav();
  // On a failed open or short write, the Player and its temporary file are dropped.
  if (!player->file.open() || player->file.write(wav) != wav.size()) return false;
  player->file.close();
  player->effect = std::make_unique<QSoundEffect>(device);
  // Player keeps the temporary file alongside the effect, because the effect reads the clip from
  // that path.
  player->effect->setSource(QUrl::fromLocalFile(player->file.fileName()));
  player->effect->setVolume(0.5f);
  player_ = std::move(player);
  return true;
}

void BackgroundMusic::SetPlayCount(int count) {
  playCount_ = count;
  // Stopping never creates a player.
  if (count == 2) {
    if (player_) player_->effect->stop();
    return;
  }
  if (!ensurePlayer()) return;
  player_->effect->setLoopCount(count == 0 ? QSoundEffect::Infinite : 1);
  player_->effect->play();
}

}  // namespace corvanel::shell
