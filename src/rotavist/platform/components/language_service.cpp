/*
 * Turns a folder of JSON tables into a list of languages and answers text lookups from the current
 * one. For one file, loadTable reads the bytes, feeds them to a TableReader as parser events, asks
 * the reader what is wrong and only then takes the Language out. The constructor does this for the
 * sorted files, keeps a Failure for a rejected one instead of stopping, and picks the start
 * language once the list is complete. From then on the list stays as it is and m_current indexes
 * it. setCurrent moves that index before it calls the listeners, so their lookups get the new
 * language.
 */
#include "rotavist/platform/components/language_service.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/scene_object.h"
#include "rotavist/platform/json/malformed_json.h"
#include "rotavist/platform/json/simdjson_sax.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <system_error>

namespace rotavist::platform {

namespace {

// A language table holds a few hundred texts; anything far larger is no table.
constexpr std::uintmax_t kMaxTableBytes = 1024 * 1024;

[[noreturn]] void badTable(const std::filesystem::path& file, const std::string& what) {
    throw Failure(err::kInvalidFileFormat,
                  "Language table '" + file.string() + "' is not valid: " + what,
                  std::string(kLanguageSource));
}

// The whole file, read with the system's calls: a stream's buffer costs more than a table.
std::string readWhole(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure(err::kFileNotFound,
                      "Language table '" + file.string() +
                          (errno == ENOENT ? "' not found" : "' cannot be opened"),
                      std::string(kLanguageSource));
    struct stat status {};
    std::string text;
    // Faults are only noted until the descriptor is closed; throwing from inside the loop would
    // leak it.
    bool readable = ::fstat(fd, &status) == 0;
    // The size is checked before memory is taken: an oversized file is not read and is rejected
    // after the close.
    if (readable && static_cast<std::uintmax_t>(status.st_size) <= kMaxTableBytes) {
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        // One read may deliver less than asked, so the next goes on at got; an interrupted one is
        // repeated.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                readable = n == 0; // 0: the file ended early, having just been shortened
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Cuts off the zero bytes that resize put in for a part that never came: of 500 expected
        // and 420 read, 420 stay.
        text.resize(got);
    }
    ::close(fd);
    if (!readable)
        throw Failure(err::kFileNotFound, "Language table '" + file.string() + "' cannot be opened",
                      std::string(kLanguageSource));
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxTableBytes)
        badTable(file, "it has " + std::to_string(status.st_size) + " bytes, more than " +
                           std::to_string(kMaxTableBytes));
    return text;
}

// Reads a table in one pass, straight into a Language: no document is built and copied. What
// is wrong with the table's shape is kept and said only once the whole text has parsed, so a
// syntax error anywhere is reported first, as a parsed document would have it; of several
// texts that are no text, the first by key is named.
class TableReader : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return scalar(Kind::Other); }
    bool boolean(bool) override { return scalar(Kind::Other); }
    bool number_integer(number_integer_t value) override {
        m_integer = value;
        return scalar(Kind::Integer);
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Above 255 the value becomes -1, so the cast cannot overflow and the range test in
        // value() refuses it: 300 arrives there as -1, 204 as 204.
        m_integer = value > 255 ? -1 : static_cast<std::int64_t>(value);
        return scalar(Kind::Integer);
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(Kind::Other); }
    bool string(string_t& value) override {
        // Good only during this event; value() moves the text out before the event returns.
        m_string = &value;
        return scalar(Kind::String);
    }
    bool binary(binary_t&) override { return scalar(Kind::Other); }
    // An object is judged at the depth of its key, so value() runs before m_depth rises. With
    // {"texts":{"a":"x"}} the outer brace goes from 0 to 1, the inner one is judged at 1 as the
    // value of "texts", and "x" arrives at depth 2.
    bool start_object(std::size_t) override {
        if (m_depth == 0)
            m_object = true;
        else
            value(Kind::Object);
        // Depth 2 alone does not mean texts, since an unknown key may hold an object too; hence
        // the flag.
        if (m_depth == 1 && m_key == "texts")
            m_inTexts = true;
        ++m_depth;
        return true;
    }
    bool end_object() override {
        --m_depth;
        // An object nested inside the texts closes to depth 2 and leaves the flag set; only the
        // end of the texts object itself comes back to 1.
        if (m_depth == 1)
            m_inTexts = false;
        return true;
    }
    bool start_array(std::size_t) override {
        // The array counts as one wrong value for a known key; its elements arrive a level deeper,
        // where value() passes over them.
        value(Kind::Other);
        ++m_depth;
        return true;
    }
    bool end_array() override {
        --m_depth;
        return true;
    }
    bool key(string_t& key) override {
        if (m_depth == 1)
            m_key = key;
        else if (m_depth == 2 && m_inTexts)
            m_textKey = key;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // Only a syntax error has a byte position; another parser error, such as a number out of
        // range, leaves it empty.
        if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&error))
            m_syntaxByte = syntax->byte;
        m_error = error.what();
        return false;
    }

    // The parser's message, and the byte it stopped at when the text is no JSON.
    const std::string& error() const { return m_error; }
    std::optional<std::size_t> syntaxByte() const { return m_syntaxByte; }
    // What keeps the parsed text from being a table, in the order a reader checks it.
    std::optional<std::string> problem() const {
        // The flags' starting values decide what may be absent: m_fontGood and m_textsGood start
        // false, so both keys are required, while m_nameBad and m_charsetBad start false, so those
        // two are optional.
        if (!m_object)
            return "it is no JSON object";
        if (m_nameBad)
            return "\"name\" is no text";
        if (!m_fontGood)
            return "\"font\" is missing or no text";
        if (m_charsetBad)
            return "\"charset\" is no whole number from 0 to 255";
        if (!m_textsGood)
            return "\"texts\" is missing or no object";
        if (!m_badTexts.empty())
            return "the text of \"" + *m_badTexts.begin() + "\" is no text";
        return std::nullopt;
    }
    bool named() const { return m_named; }
    // Empties the reader, so it is good for one call; named() still answers afterwards, from its
    // own flag.
    Language take() { return std::move(m_language); }

private:
    enum class Kind { String, Integer, Object, Other };

    // A document that is one bare value, such as 5, stops here; m_object stays false and problem()
    // reports it.
    bool scalar(Kind kind) {
        if (m_depth > 0)
            value(kind);
        return true;
    }
    // A value of the table's object, or of its texts; a later key of the same name wins.
    void value(Kind kind) {
        if (m_depth == 2 && m_inTexts) {
            if (kind == Kind::String) {
                // Must come before the next line, which may move m_textKey away; key() fills it
                // again before the next text.
                m_badTexts.erase(m_textKey);
                m_language.texts.insert_or_assign(std::move(m_textKey), std::move(*m_string));
            } else {
                // The last value decides in both directions: {"a":1,"a":"x"} is accepted with "x",
                // the reverse order is refused.
                m_badTexts.insert(m_textKey);
                m_language.texts.erase(m_textKey);
            }
            return;
        }
        if (m_depth != 1)
            return;
        if (m_key == "name") {
            // Records that the key was there at all, so loadTable can tell an empty name, which
            // stays empty, from a missing one.
            m_named = true;
            m_nameBad = kind != Kind::String;
            m_language.name = kind == Kind::String ? std::move(*m_string) : std::string();
        } else if (m_key == "font") {
            m_fontGood = kind == Kind::String;
            m_language.fontName = kind == Kind::String ? std::move(*m_string) : std::string();
        } else if (m_key == "charset") {
            // m_integer may still hold an earlier number when the value is of another kind, so the
            // kind is tested first.
            m_charsetBad = kind != Kind::Integer || m_integer < 0 || m_integer > 255;
            m_language.charset = m_charsetBad ? 0 : static_cast<std::int16_t>(m_integer);
        } else if (m_key == "texts") {
            m_textsGood = kind == Kind::Object;
            // A repeated "texts" replaces the earlier one whole, wrong entries included, instead
            // of being merged with it.
            m_language.texts.clear();
            m_badTexts.clear();
        }
    }

    Language m_language;
    // Objects and arrays currently open: 0 outside the document, 1 in the table's object, 2 in one
    // of its members.
    int m_depth = 0;
    bool m_object = false;
    bool m_inTexts = false; // inside the texts object, at depth 2
    std::string m_key;      // the last key of the table's object
    std::string m_textKey;  // the last key of the texts
    string_t* m_string = nullptr;
    std::int64_t m_integer = 0;
    bool m_named = false;
    bool m_nameBad = false;
    bool m_fontGood = false;
    bool m_charsetBad = false;
    bool m_textsGood = false;
    std::set<std::string> m_badTexts;
    std::string m_error;
    std::optional<std::size_t> m_syntaxByte;
};

// The table read by simdjson or, where it declines, by nlohmann, which also words what is
// wrong. Both give the reader the same events, so both judge a table alike.
TableReader readTable(const std::string& text, const std::filesystem::path& file) {
    // A run that was declined may have filled part of this reader, so the second parser starts
    // with a fresh one.
    TableReader fast;
    if (simdjsonSaxParse(text, fast))
        return fast;
    TableReader full;
    if (!nlohmann::json::sax_parse(text, &full))
        badTable(file, malformedJson(text, full.syntaxByte(), full.error()));
    return full;
}

} // namespace

Language LanguageService::loadTable(const std::filesystem::path& file) {
    const std::string text = readWhole(file);
    TableReader reader = readTable(text, file);
    if (const auto problem = reader.problem())
        badTable(file, *problem);
    Language language = reader.take();
    // The code comes from the file name alone, "de" for de.json; no key of the table can set it.
    language.code = file.stem().string();
    if (language.name.empty() && !reader.named())
        language.name = language.code;
    return language;
}

LanguageService::LanguageService(const std::filesystem::path& directory,
                                 const std::string& defaultLanguage) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec: an entry whose type cannot be read is skipped without ending the
        // walk through the folder.
        std::error_code typeError;
        if (it->is_regular_file(typeError) &&
            ascii::lowered(it->path().extension().string()) == ".json")
            files.push_back(it->path());
    }
    // Files found before the walk failed are still loaded below.
    if (ec) {
        m_loadFailures.emplace_back(err::kPathNotFound,
                                    "Language folder '" + directory.string() +
                                        "' cannot be read: " + ec.message(),
                                    std::string(kLanguageSource));
    }
    // A folder is listed in no fixed order; sorting settles which table is first, and so the last
    // resort of chooseFirst.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return ascii::lowered(a.stem().string()) < ascii::lowered(b.stem().string());
    });
    for (const auto& file : files) {
        try {
            Language language = loadTable(file);
            // The match disregards case, so of de.json and DE.json the first one loaded stays and
            // the other becomes a failure.
            if (find(language.code))
                throw Failure(err::kInvalidFileFormat,
                              "Language table '" + file.string() + "' repeats the language '" +
                                  language.code + "'",
                              std::string(kLanguageSource));
            m_languages.push_back(std::move(language));
        } catch (const Failure& failure) {
            m_loadFailures.push_back(failure);
        }
    }
    chooseFirst(defaultLanguage);
}

void LanguageService::chooseFirst(const std::string& defaultLanguage) {
    if (m_languages.empty()) {
        m_choiceNote = "No language table could be read; the texts stay as designed";
        return;
    }
    // A broken default falls back to English before the first table by code, which may be a
    // right-to-left one.
    for (const std::string& code : {defaultLanguage, std::string(kFallbackLanguage)}) {
        if (const Language* language = find(code)) {
            // The distance from the start of the vector is the index. When neither code is found
            // m_current keeps its initial 0, the first table.
            m_current = static_cast<std::size_t>(language - m_languages.data());
            break;
        }
    }
    const Language& chosen = m_languages[m_current];
    // With default "fr" and tables "de" and "en" the start is "en" and a note is left; a
    // difference in case alone leaves none.
    if (!ascii::equalIgnoringCase(chosen.code, defaultLanguage))
        m_choiceNote = "The default language '" + defaultLanguage +
                       "' has no readable table; the display starts in '" + chosen.code + "' (" +
                       chosen.name + ")";
}

const Language* LanguageService::find(std::string_view code) const {
    for (const auto& language : m_languages)
        if (ascii::equalIgnoringCase(language.code, code))
            return &language;
    return nullptr;
}

bool LanguageService::hasLanguage(std::string_view code) const {
    return find(code) != nullptr;
}

const Language& LanguageService::current() const {
    if (m_languages.empty())
        throw Failure(err::kInvalidProcedureCall, "No language table is loaded",
                      std::string(kLanguageSource));
    return m_languages[m_current];
}

void LanguageService::setCurrent(std::string_view code) {
    const Language* language = find(code);
    if (!language)
        throw Failure(err::kInvalidProcedureCall, "Unknown language '" + std::string(code) + "'",
                      std::string(kLanguageSource));
    // Set before anyone is told, so that a listener calling text() reads the new table. Choosing
    // the language that is already current tells the listeners as well.
    m_current = static_cast<std::size_t>(language - m_languages.data());
    // A listener may remove itself while it is told.
    std::vector<int> ids;
    // Ids rise and the map is sorted by them, which gives the order of adding. A listener added
    // during the round is first told at the next change.
    for (const auto& entry : m_listeners)
        ids.push_back(entry.first);
    // Looked up afresh, since an earlier listener may have removed this one.
    for (int id : ids)
        if (const auto it = m_listeners.find(id); it != m_listeners.end())
            it->second();
}

std::string LanguageService::text(std::string_view key) const {
    const Language& language = current();
    // There is no fallback to another language: a key missing here throws even when the English
    // table has it.
    const auto it = language.texts.find(std::string(key));
    if (it == language.texts.end())
        throw Failure(err::kInvalidProcedureCall,
                      "Text key '" + std::string(key) + "' is missing in language '" +
                          language.code + "' (" + language.name + ")",
                      std::string(kLanguageSource));
    return it->second;
}

int LanguageService::addListener(std::function<void()> listener) {
    // Ids are not handed out again after a removal, so an old id cannot remove a newer listener.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void LanguageService::removeListener(int id) {
    m_listeners.erase(id);
}

} // namespace rotavist::platform
