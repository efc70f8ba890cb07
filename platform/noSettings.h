#pragma once

// The programs keep no settings, but Qt's own dialogs keep theirs in the user's configuration
// (the file dialog its history and last folder in QtProject.conf), where the next student on a
// shared computer would find them. From this call on, Qt's settings of the user are looked for
// where no folder can be made: nothing is read from there and nothing can be written. A dialog
// still opens with the choice made in it last, as long as the window that keeps it lives.
void keepNoSettings();
