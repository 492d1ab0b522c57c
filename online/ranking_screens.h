#pragma once
// The ranking screens as their openers see them (the lobby, the end-of-play screen and the
// ranking manager's hooks), and their component types.
#include "online/ranking_screen_parts.h"

class Panel;
namespace zv {
class ComponentTypes;
}

// Open the nickname popup or the rank list of the scene that is up, building it the first
// time and reopening the same one later; `done` is called once with the answer when it
// closes. Null when the screen cannot be shown (no UI root, no template).
Panel* OpenNicknamePopup(RankingScreenCallback done);
Panel* OpenRankList(RankingScreenCallback done);
// Closes the nickname popup as its close button does, when there is one open.
void CloseNicknamePopup();

void RegisterRankingScreens(zv::ComponentTypes& types);
