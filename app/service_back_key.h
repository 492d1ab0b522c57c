#pragma once
// The back key while a phone service's own screen is over the game (an advert, the consent
// form, the games service's lists) belongs to that screen, never to the game's screens beneath.

// True when such a screen took the key: the games service's list closes; an advert and the
// consent form keep it and are left by their own buttons.
bool ServiceScreenTakesBackKey();
