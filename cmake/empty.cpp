// Keeps nf_game a valid library while a folder has no sources yet.
