#pragma once
// Makes the board's components known to the template loader ("Prefabs/BlockMap", ...).
void RegisterBoardComponents();
