// Music through a real audio server: a private PulseAudio server with a null sink stands
// in for the sound card. WAV, MP3 (made by a real encoder) and MIDI reach the playing
// state and keep playing past their own length; the background tune is the carried MIDI
// file.
#include "shell/window_fixture.h"

#include "shell/preview/background_music.h"
#include "shell/preview/midi_player.h"
#include "shell/preview/preview_music.h"

#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QAudioDevice>

#include <cmath>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// A MIDI file of one quarter-second note at 120 beats a minute.
QByteArray shortMidi() {
  const QByteArray track = QByteArray::fromHex("00c000"            // program 0
                                               "00903c64"          // note on
                                               "78803c00"          // after 120 ticks: note off
                                               "00ff2f00");        // end of track
  QByteArray smf = QByteArray::fromHex("4d546864000000060000000100f0");  // format 0, 240 ticks
  smf += QByteArray("MTrk");
  const int n = int(track.size());
  smf += char(n >> 24);
  smf += char(n >> 16);
  smf += char(n >> 8);
  smf += char(n);
  return smf + track;
}

}  // namespace

class PreviewMusicTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> dir_;
  QProcess server_;

 private Q_SLOTS:
  void initTestCase() {
    dir_ = std::make_unique<TempDir>();
    const QString runtime = QString::fromStdString(dir_->mkdir("pulse"));
    const QString socket = runtime + QStringLiteral("/native");
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    QVERIFY2(!pulseaudio.isEmpty(), "pulseaudio is installed by scripts/setup.sh");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), runtime);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime);
    server_.setProcessEnvironment(env);
    server_.setProgram(pulseaudio);
    server_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=test_null"),
                          QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start();
    QVERIFY(server_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::defaultAudioOutput().isNull(), 10000);

    // A one-second tone encoded to MP3 by a real encoder, and the WAV it came from.
    const QString wavPath = QString::fromStdString(dir_->path() + "/tone.wav");
    {
      QFile f(wavPath);
      QVERIFY(f.open(QIODevice::WriteOnly));
      const int rate = 22050, frames = rate / 2;
      QByteArray data;
      for (int i = 0; i < frames; ++i) {
        const qint16 s = qint16(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        data.append(char(s & 0xFF)).append(char((s >> 8) & 0xFF));
      }
      const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
      const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
      f.write("RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
              le32(rate * 2) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data);
    }
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    QVERIFY2(!lame.isEmpty(), "lame is installed by scripts/setup.sh");
    QProcess encode;
    encode.start(lame, {QStringLiteral("--quiet"), wavPath, QString::fromStdString(dir_->path() + "/tone.mp3")});
    QVERIFY(encode.waitForFinished(30000));
    QCOMPARE(encode.exitCode(), 0);
    QFile mid(QString::fromStdString(dir_->path() + "/note.mid"));
    QVERIFY(mid.open(QIODevice::WriteOnly));
    mid.write(shortMidi());
  }

  // Each kind reaches the playing state and is still playing after twice its length.
  void previewMusicPlaysAndLoops() {
    shell::PreviewMusic music;
    for (const char* name : {"tone.wav", "tone.mp3", "note.mid"}) {
      const QString path = QString::fromStdString(dir_->path() + "/" + name);
      music.Play(path);
      QCOMPARE(music.Current(), path);
      QTRY_VERIFY2_WITH_TIMEOUT(music.Audible(), name, 10000);
      QTest::qWait(1200);
      QVERIFY2(music.Audible(), name);
      music.Stop();
      QVERIFY(!music.Audible());
    }
  }

  // The synthesizer's file player loops when asked and ends when not.
  void midiLoopsOnlyWhenAsked() {
    shell::MidiPlayer looping, once;
    QVERIFY(looping.Play(shortMidi(), true));
    QVERIFY(once.Play(shortMidi(), false));
    QTRY_VERIFY_WITH_TIMEOUT(looping.FramesRendered() > 44100, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(once.FramesRendered() > 44100, 10000);
    // The file lasts a quarter second: the single pass ends, the loop goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!once.SequencePlaying(), 10000);
    QVERIFY(looping.SequencePlaying());
    QVERIFY(looping.Playing());
  }

  // The background tune is the carried MIDI file, played through the synthesizer.
  void backgroundTuneIsTheMidiFile() {
    const QByteArray tune = shell::BackgroundTuneMidi();
    QCOMPARE(tune.left(4), QByteArray("MThd"));
    shell::BackgroundMusic music;
    music.SetPlayCount(0);
    QTRY_VERIFY_WITH_TIMEOUT(music.Audible(), 10000);
    music.SetPlayCount(2);
    QVERIFY(!music.Audible());
  }

  // A device but no sound font: MIDI is silent, the rest plays.
  void noSoundFontIsSilence() {
    qputenv("CORVANEL_SOUNDFONT", "/nonexistent.sf2");
    shell::MidiPlayer midi;
    QVERIFY(!midi.Play(shortMidi(), true));
    QVERIFY(!midi.Playing());
    qunsetenv("CORVANEL_SOUNDFONT");
  }

  void cleanupTestCase() {
    server_.kill();
    server_.waitForFinished();
  }
};

QTEST_MAIN(PreviewMusicTest)
#include "preview_music_test.moc"
