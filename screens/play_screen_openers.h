#pragma once
// The openers of the screens play asks for (play/play_screens.h); the help's is in menus/.
// app/ puts them into the registry. Each is defined in the file of its screen.
#include "online/ranking_screens.h"  // OpenNicknamePopup, OpenRankList
#include "play/play_screens.h"

PauseMenuScreen* PauseMenuOn(zv::Node& node);
EndOfPlayScreen* MakeEndOfPlayScreen();
ContinueOfferScreen* MakeContinueOffer();
BrickPassIntroScreen* OpenBrickPassIntro();
Panel* OpenPlayShop(Panel* kept, int tab, PanelCallback done);
