/*
 * Synthesises the popup and click sounds as 16-bit stereo PCM WAV clips in memory, writes each to
 * a temporary file and plays it through QSoundEffect. The players are built on the first play and
 * only attempted once: if there is no output device or a file cannot be written, every later play
 * stays silent but is still counted. MakeToneWav produces a linear frequency glide with short
 * fades at both ends, and PcmWav wraps the samples in a 44-byte RIFF header.
 */
#include "shell/notify/notify_sounds.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace corvanel::shell {
namespace {

constexpr int kSampleRate = 22050;
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;

void putU32(QByteArray& out, std::uint32_t v) {
  // Little-endian: least significant byte first, as WAV requires.
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

QByteArray PcmWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
  // Two bytes per sample; samples are interleaved, so the count already covers every channel.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto frameBytes = static_cast<std::uint16_t>(channels * (kBitsPerSample / 8));
  QByteArray wav;
  wav.reserve(static_cast<qsizetype>(44 + dataBytes));
  wav.append("RIFF", 4);
  // The RIFF size excludes its first 8 bytes: 44 - 8 = 36 header bytes plus the data.
  putU32(wav, 36 + dataBytes);
  wav.append("WAVEfmt ", 8);
  putU32(wav, 16);  // size of the fmt chunk
  putU16(wav, 1);   // PCM
  putU16(wav, static_cast<std::uint16_t>(channels));
  putU32(wav, static_cast<std::uint32_t>(sampleRate));
  putU32(wav, static_cast<std::uint32_t>(sampleRate) * frameBytes);  // bytes per second
  putU16(wav, frameBytes);                                           // bytes per frame
  putU16(wav, kBitsPerSample);
  wav.append("data", 4);
  putU32(wav, dataBytes);
  // The cast keeps the two's-complement bit pattern of negative samples.
  for (std::int16_t sample : samples) putU16(wav, static_cast<std::uint16_t>(sample));
  return wav;
}

QByteArray MakeToneWav(double startHz, double endHz, int durationMs, double volume) {
  // 180 ms gives 22050 * 180 / 1000 = 3969 frames with a fade of min(992, 110) = 110 frames; 40 ms
  // gives 882 frames, also a 110-frame fade.
  const int frames = std::max(1, kSampleRate * durationMs / 1000);
  const int fadeFrames = std::max(1, std::min(frames / 4, kSampleRate / 200));  // at most 5 ms
  const double amplitude = 32767.0 * std::clamp(volume, 0.0, 1.0);
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(frames) * kChannels);
  // The phase is integrated so that the glide has no jumps.
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    const double hz = startHz + (endHz - startHz) * t;
    phase += 2 * std::numbers::pi * hz / kSampleRate;
    double envelope = 1.0;
    if (i < fadeFrames) envelope = static_cast<double>(i) / fadeFrames;
    // The first and last frames have envelope 0, so the clip starts and ends silent.
    if (frames - 1 - i < fadeFrames) envelope = static_cast<double>(frames - 1 - i) / fadeFrames;
    const auto sample = static_cast<std::int16_t>(std::lround(amplitude * envelope * std::sin(phase)));
    for (int c = 0; c < kChannels; ++c) samples.push_back(sample);
  }
  return PcmWav(samples, kChannels, kSampleRate);
}

QByteArray PopupSoundWav() { return MakeToneWav(660, 990, 180, 0.35); }
QByteArray ClickSoundWav() { return MakeToneWav(1400, 900, 40, 0.4); }

struct NotifySounds::Players {
  // The clips live in temporary files for as long as the players do.
  QTemporaryFile popupFile, clickFile;
  std::unique_ptr<QSoundEffect> popup, click;
};

NotifySounds::NotifySounds(QObject* parent) : QObject(parent) {}
NotifySounds::~NotifySounds() = default;

bool NotifySounds::ensurePlayers() {
  // Later calls report the first attempt's result without retrying.
  if (triedPlayers_) return players_ != nullptr;
  triedPlayers_ = true;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;

  auto players = std::make_unique<Players>();
  const auto prepare = [&](QTemporaryFile& file, const QByteArray& wav,
                           std::unique_ptr<QSoundEffect>& effect) {
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/corvanel-XXXXXX.wav"));
    if (!file.open() || file.write(wav) != wav.size()) return false;
    file.close();
    effect = std::make_unique<QSoundEffect>(device);
    effect->setSource(QUrl::fromLocalFile(file.fileName()));
    return true;
  };
  // If either clip fails, both players are dropped and players_ stays null.
  if (!prepare(players->popupFile, PopupSoundWav(), players->popup) ||
      !prepare(players->clickFile, ClickSoundWav(), players->click))
    return false;
  players_ = std::move(players);
  return true;
}

void NotifySounds::PlayPopup() {
  ++popupPlays_;
  if (ensurePlayers()) players_->popup->play();
}

void NotifySounds::PlayClick() {
  ++clickPlays_;
  if (ensurePlayers()) players_->click->play();
}

}  // namespace corvanel::shell
