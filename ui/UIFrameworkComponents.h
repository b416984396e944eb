#pragma once
// Makes the views, sound sources, effect helpers and labels of ui/ known to the template
// loader, together with the engine's UI and animation components. Safe to call more than once.
void RegisterUIFrameworkComponents();
