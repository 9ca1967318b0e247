// Without an audio server, or without a sound font, music is silent: no error, no wait.
#include "shell/window_fixture.h"

#include "shell/preview/background_music.h"
#include "shell/preview/midi_player.h"
#include "shell/preview/preview_music.h"

#include <QMediaDevices>
#include <QAudioDevice>

using namespace corvanel;
using namespace corvanel::test;

class PreviewSilenceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Whatever the machine has, this program sees no sound server.
    qputenv("PULSE_SERVER", "unix:/nonexistent/corvanel-no-server");
    QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
  }

  void noDeviceIsSilence() {
    QCOMPARE(shell::BackgroundTuneMidi().left(4), QByteArray("MThd"));
    TempDir dir;
    dir.write("a.wav", "RIFF");
    dir.write("a.mid", shell::BackgroundTuneMidi().toStdString());
    shell::PreviewMusic music;
    for (const char* name : {"a.wav", "a.mid"}) {
      music.Play(QString::fromStdString(dir.path() + "/" + name));
      QVERIFY(!music.Audible());
    }
    shell::MidiPlayer midi;
    QVERIFY(!midi.Play(shell::BackgroundTuneMidi(), true));
    shell::BackgroundMusic tune;
    tune.SetPlayCount(0);
    QVERIFY(!tune.Audible());
    QCOMPARE(tune.PlayCount(), 0);
  }
};

QTEST_MAIN(PreviewSilenceTest)
#include "preview_silence_test.moc"
