// The phone's system calls have nothing to do on a desktop or in a test run.
#include "platform/Pdl.h"

int PDL_ScreenTimeoutEnable(int /*enable*/) { return 0; }
int PDL_SetOrientation(int /*orientation*/) { return 0; }
int PDL_NotifyMusicPlaying(int /*playing*/) { return 0; }
int PDL_BannerMessagesEnable(int /*enable*/) { return 0; }
int PDL_Quit() { return 0; }
