/*
 * Writes the load failures of the language tables and the note on the chosen table through an
 * ErrorMessageComponent, so they take the same form as other error messages. With nothing to
 * report it returns before that component is created.
 */
#include "rotavist/platform/line/language_notes.h"

#include "rotavist/platform/components/error_message_component.h"

#include <string>
#include <vector>

namespace rotavist::platform {

void sayLanguageNotes(const LanguageService& languages, const std::filesystem::path& logFile,
                      const std::string& prefix, std::ostream* errors) {
    if (languages.loadFailures().empty() && languages.choiceNote().empty())
        return;
    // The notes come from no procedure of the control: their procedure field stays empty.
    ErrorMessageComponent log(logFile, {}, errors);
    // Set before the first message, so that each line on errors carries it.
    log.setStandardErrorPrefix(prefix);
    const auto say = [&log](double number, const std::string& text) {
        std::vector<Value> args{Value(number), Value(text), Value(std::string(kLanguageSource)),
                                Value(std::string())};
        log.callByName("ErrMessage", args);
    };
    for (const Failure& failure : languages.loadFailures())
        say(failure.number(), failure.description());
    // A choice note is no failure, so it goes out with number 0.
    if (!languages.choiceNote().empty())
        say(0, languages.choiceNote());
    std::vector<Value> none;
    log.callByName("CloseMe", none);
}

} // namespace rotavist::platform
