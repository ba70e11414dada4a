#pragma once
// Paths are kept with '/' inside the system; the preset browser turns them into the form with
// '\' that the rest of its path handling expects.

// Replaces every '/' by '\' in place; a null or empty text is left as it is.
void ConvertSlashesToBackslashes(char* text);
