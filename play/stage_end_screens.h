#pragma once
// Making the end-of-play screen and the continue offer for the stage-end flows.
class Game;
class GameResultPanel;
class GameClearPanel;

// A new end-of-play screen from the UI template "Panel_GameClear" (one per play end), kept in
// game.gameClearPanel; null when the template is missing.
GameClearPanel* MakeClearScreen(Game& game);
// The continue offer from "Panel_GameResult", made the first time and reused.
GameResultPanel* ContinueOffer(Game& game);
