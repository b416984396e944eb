#pragma once
// Makes the home screen, the round-end screens, the options, pause, language and shop
// dialogs, the small tips and the trophy display known to the template loader (with the
// dialog framework's components). Safe to call more than once.
void RegisterScreenComponents();
