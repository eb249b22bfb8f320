// The phone's system calls that the shell makes: screen time-out, orientation, music notification, banner
// messages and quit. A desktop has none of these, so each does nothing and answers 0.
#pragma once

int PDL_ScreenTimeoutEnable(int enable);
int PDL_SetOrientation(int orientation);
int PDL_NotifyMusicPlaying(int playing);
int PDL_BannerMessagesEnable(int enable);
int PDL_Quit();
