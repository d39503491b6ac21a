/*
 * Passes the language tables' load failures to the platform's log under their own numbers, then
 * the choice note, if any, under number 0.
 */
#include "rotavist/platform/line/language_notes.h"

namespace rotavist::platform {

void sayLanguageNotes(const LanguageService& languages, LinePlatform& platform) {
    const std::string source(kLanguageSource);
    for (const Failure& failure : languages.loadFailures())
        platform.logNote(failure.number(), failure.description(), source);
    if (!languages.choiceNote().empty())
        platform.logNote(0, languages.choiceNote(), source);
}

} // namespace rotavist::platform
