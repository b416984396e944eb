#pragma once
// Makes every component the game's templates use known to the template loader: the engine's,
// the board's, the round's, the screens' and the shell's own. Safe to call more than once.
void RegisterShellComponents();
