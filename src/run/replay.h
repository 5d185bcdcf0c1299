#pragma once
// Recording and replaying a run. Given the keys at the moments it took them
// and the clock readings it made, the game plays the same way every time:
// the same secret, the same computer guesses, the same screens and ending.
// Two device decorators do it: RecordingDevice writes what the device it
// wraps delivered; ReplayDevice gives it back, and leaves showing, pausing
// and sounding to the device it wraps, so a run recorded on one device
// replays on any other. Both pass on the calls they leave alone
// (ForwardingDevice).
//
// The point of the run is the number of times the console has asked the
// device for keys so far (its pump_keys calls, which follow the game's own
// polling and so are the same on every replay of it).
//
// The file format: run/replay_format.h; reading it: run/replay_reader.h;
// the two devices: run/recorder.h and run/replayer.h.

#include "run/recorder.h"
#include "run/replayer.h"
