#include "graphengine/CDirectShowSystem2.h"

// Plain constants: nothing has to run before an executable's constructor sets them.
bool CDirectShowSystem2::sNeedsVideo = true;
bool CDirectShowSystem2::sNeedsAudio = true;
bool CDirectShowSystem2::sNeedsVideoCapture = true;
bool CDirectShowSystem2::sNeedsPlimsa = true;
bool CDirectShowSystem2::sLoadAvi = true;
bool CDirectShowSystem2::sLoadQt = true;
bool CDirectShowSystem2::sLoadWm = true;
bool CDirectShowSystem2::sLoadRm = true;
bool CDirectShowSystem2::sLoadff = false;
bool CDirectShowSystem2::sCapturing = false;
