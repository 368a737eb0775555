#pragma once
// Sound on the desktop through SDL2_mixer.
#include "engine/core/engine.h"

namespace dulsdl {

// Opens the sound device (once per process: 44.1 kHz stereo, 32 mixing channels, the low ones
// reserved for the sources' own clips), makes clips load into the mixer (WAV, OGG) and makes it
// the engine's audio. Call it before the first scene loads: clips loaded earlier stay silent.
// Without a device: false, one warning line, and the game runs silent (plays are still traced).
bool InstallSdlAudio(dul::Engine& engine);

// Starts opening the sound device on a thread of its own, to be taken up by InstallSdlAudio: an
// audio server can take a tenth of a second to answer, or to be found missing, and the window
// need not wait for it. Call it once SDL's video is up (or where there is no window), before
// InstallSdlAudio; it does nothing when a device is open or opening.
void OpenSdlAudioSoon();

// Silences every engine that uses the device, frees the loaded sounds and closes the device.
// Safe to call when nothing is open, and again after.
void ShutdownSdlAudio();

}  // namespace dulsdl
