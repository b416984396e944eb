#pragma once
// Registers the jigsaw's template components (pieces, browser, cards, result and lock tip).
void RegisterJigsawComponents();
