// The user interface's language: Skedo's own translation and Qt's, chosen from the locale.
#pragma once

namespace skedo {

// Loads the translations for QLocale::system() (LANG / LC_ALL / LC_MESSAGES); English needs none.
// Call once, after the application object exists and before any window is made.
void installTranslations();

} // namespace skedo
