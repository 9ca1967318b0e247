/*
 * Renders a MIDI file with FluidSynth and feeds the samples to a QAudioSink through a pull-mode
 * QIODevice. Play builds a complete Engine step by step: settings, synthesizer with a sound font,
 * file player, stream and sink. The engine is kept only if every step succeeds; an early return
 * destroys the partly built engine. Stop and destruction drop the engine, whose destructor tears
 * the sink down first and the settings last. Timing follows rendered samples, so the sequence
 * advances only as fast as the sink pulls audio.
 */
#include "shell/preview/midi_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>

namespace corvanel::shell {
namespace {

// Used by both the synthesizer setting and the audio format, so the two always agree.
constexpr int kSampleRate = 44100;

// Pulled by the audio sink: each read renders the next frames from the synthesizer, whose
// MIDI file player advances with the rendered samples.
class SynthStream final : public QIODevice {
 public:
  explicit SynthStream(fluid_synth_t* synth) : synth_(synth) {}
  bool isSequential() const override { return true; }
  // Always reports data available so the sink keeps pulling. Every read renders fresh samples, so
  // the stream never runs dry.
  qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }
  qint64 frames() const { return frames_.load(); }

 protected:
  // Fills data with interleaved 16-bit stereo. A frame is 4 bytes, so maxSize 16384 gives 4096
  // frames, capped at 8192 frames per read. The left channel starts at sample 0 and the right at
  // sample 1, each with stride 2. Leftover bytes that cannot hold a full frame stay unused. A
  // synthesizer error returns -1, a read failure.
  qint64 readData(char* data, qint64 maxSize) override {
    const int frames = static_cast<int>(std::min<qint64>(maxSize / 4, 8192));
    if (frames <= 0) return 0;
    if (fluid_synth_write_s16(synth_, frames, data, 0, 2, data, 1, 2) != FLUID_OK) return -1;
    frames_ += frames;
    return static_cast<qint64>(frames) * 4;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  fluid_synth_t* synth_;
  // Atomic, so frames() can be read while readData updates the count on another thread.
  std::atomic<qint64> frames_{0};
};

}  // namespace

QString MidiSoundFont() {
  // Once the variable is set it always decides. If it is empty or names no file, the result is no
  // font, and the list below is not tried.
  const QByteArray chosen = qgetenv("CORVANEL_SOUNDFONT");
  if (qEnvironmentVariableIsSet("CORVANEL_SOUNDFONT"))
    return QFileInfo(QString::fromLocal8Bit(chosen)).isFile() ? QString::fromLocal8Bit(chosen) : QString();
  // Otherwise the first existing file from this fixed list, checked in order.
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                           "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2"}) {
    const QString p = QString::fromLatin1(path);
    if (QFileInfo(p).isFile()) return p;
  }
  return {};
}

struct MidiPlayer::Engine {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::unique_ptr<SynthStream> stream;
  std::unique_ptr<QAudioSink> sink;

  // The order matters. The sink stops before the stream it reads is freed, and the stream goes
  // before the synthesizer its readData writes into. The file player is stopped and freed before
  // the synthesizer it drives, and the settings go last because the synthesizer was made from
  // them.
  ~Engine() {
    if (sink) sink->stop();
    sink.reset();
    stream.reset();
    if (player) {
      fluid_player_stop(player);
      delete_fluid_player(player);
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

MidiPlayer::MidiPlayer() = default;

MidiPlayer::~MidiPlayer() = default;

bool MidiPlayer::Play(const QByteArray& smf, bool loop) {
  // The old engine is destroyed first, even when the new one then fails, so a failed Play leaves
  // silence.
  Stop();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  const QString font = MidiSoundFont();
  // These cheap checks run before any synthesizer is created.
  if (device.isNull() || font.isEmpty() || smf.isEmpty()) return false;

  // The library's own messages (a sound font it cannot read, a bad file) stay out of the
  // program's output: a failure here only means silence.
  fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

  // Owned locally until it is moved into engine_. Any return false before then deletes it together
  // with whatever parts are built so far.
  auto engine = std::make_unique<Engine>();
  engine->settings = new_fluid_settings();
  if (!engine->settings) return false;
  fluid_settings_setnum(engine->settings, "synth.sample-rate", kSampleRate);
  // Sample timing makes the file player advance by rendered samples rather than wall-clock time,
  // so tempo follows what the sink consumes.
  fluid_settings_setstr(engine->settings, "player.timing-source", "sample");
  fluid_settings_setint(engine->settings, "synth.lock-memory", 0);
  engine->synth = new_fluid_synth(engine->settings);
  if (!engine->synth) return false;
  const QByteArray fontPath = font.toLocal8Bit();
  // The final 1 makes the synthesizer reassign presets on all channels from the newly loaded font.
  if (fluid_synth_sfload(engine->synth, fontPath.constData(), 1) == FLUID_FAILED) return false;
  engine->player = new_fluid_player(engine->synth);
  if (!engine->player) return false;
  if (fluid_player_add_mem(engine->player, smf.constData(), static_cast<size_t>(smf.size())) != FLUID_OK) return false;
  // -1 repeats without end; 1 plays the file once.
  fluid_player_set_loop(engine->player, loop ? -1 : 1);
  if (fluid_player_play(engine->player) != FLUID_OK) return false;

  QAudioFormat format;
  format.setSampleRate(kSampleRate);
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Int16);
  // This check comes after the synthesizer is ready, so a device without 44.1 kHz stereo 16-bit
  // support still discards all of it.
  if (!device.isFormatSupported(format)) return false;
  engine->stream = std::make_unique<SynthStream>(engine->synth);
  engine->stream->open(QIODevice::ReadOnly);
  engine->sink = std::make_unique<QAudioSink>(device, format);
  engine->sink->setVolume(0.6);
  // Pull mode: the sink calls the stream's readData whenever it needs more audio.
  engine->sink->start(engine->stream.get());
  if (engine->sink->error() != QAudio::NoError) return false;
  engine_ = std::move(engine);
  return true;
}

void MidiPlayer::Stop() { engine_.reset(); }

// Needs a sink with no error that has not stopped. Idle and suspended states still count as
// playing.
bool MidiPlayer::Playing() const {
  return engine_ && engine_->sink && engine_->sink->error() == QAudio::NoError &&
         engine_->sink->state() != QAudio::StoppedState;
}

// Zero without an engine, that is after Stop or a failed Play.
qint64 MidiPlayer::FramesRendered() const { return engine_ && engine_->stream ? engine_->stream->frames() : 0; }

}  // namespace corvanel::shell

namespace corvanel::shell {

// Follows the file player's status, whether or not any audio reaches an output.
bool MidiPlayer::SequencePlaying() const {
  return engine_ && engine_->player && fluid_player_get_status(engine_->player) == FLUID_PLAYER_PLAYING;
}

}  // namespace corvanel::shell
