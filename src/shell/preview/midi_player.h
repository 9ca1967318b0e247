// Plays a Standard MIDI File through the FluidSynth synthesizer into Qt Multimedia's
// audio output, optionally in a loop. Without an audio device or without a General MIDI
// sound font it stays silent; nothing fails and nothing waits.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace corvanel::shell {

// The sound font the synthesizer loads: $CORVANEL_SOUNDFONT when set (an empty or missing
// file means none), else the first of Debian's General MIDI fonts that is installed.
QString MidiSoundFont();

class MidiPlayer {
 public:
  MidiPlayer();
  ~MidiPlayer();
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Stops what plays and starts `smf`. False (and silence) when there is no device, no
  // sound font, or the synthesizer refuses the data.
  bool Play(const QByteArray& smf, bool loop);
  void Stop();
  // Sound is being rendered into an active audio output.
  bool Playing() const;
  // The MIDI file's player is still going through its events (a loop keeps it so).
  bool SequencePlaying() const;
  // The number of sample frames rendered since the last Play.
  qint64 FramesRendered() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace corvanel::shell
