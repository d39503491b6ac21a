#include "rotavist/platform/components/language_service.h"

#include "rotavist/platform/json/malformed_json.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/platform/framework/scene_object.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rotavist::platform {

namespace {

constexpr std::int32_t kInvalidFileFormat = 321;
// A language table holds a few hundred texts; anything far larger is no table.
constexpr std::uintmax_t kMaxTableBytes = 1024 * 1024;

[[noreturn]] void badTable(const std::filesystem::path& file, const std::string& what) {
    throw Failure(kInvalidFileFormat,
                  "Language table '" + file.string() + "' is not valid: " + what,
                  std::string(kLanguageSource));
}

std::string readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        throw Failure(err::kFileNotFound, "Language table '" + file.string() + "' not found",
                      std::string(kLanguageSource));
    if (size > kMaxTableBytes)
        badTable(file, "it has " + std::to_string(size) + " bytes, more than " +
                           std::to_string(kMaxTableBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Failure(err::kFileNotFound, "Language table '" + file.string() + "' cannot be opened",
                      std::string(kLanguageSource));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

Language LanguageService::loadTable(const std::filesystem::path& file) {
    const std::string text = readWhole(file);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        badTable(file, malformedJson(text, e));
    }
    if (!json.is_object())
        badTable(file, "it is no JSON object");

    Language language;
    language.code = file.stem().string();
    language.name = language.code;
    if (const auto it = json.find("name"); it != json.end()) {
        if (!it->is_string())
            badTable(file, "\"name\" is no text");
        language.name = it->get<std::string>();
    }
    const auto font = json.find("font");
    if (font == json.end() || !font->is_string())
        badTable(file, "\"font\" is missing or no text");
    language.fontName = font->get<std::string>();
    if (const auto it = json.find("charset"); it != json.end()) {
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > 255)
            badTable(file, "\"charset\" is no whole number from 0 to 255");
        language.charset = static_cast<std::int16_t>(it->get<std::int64_t>());
    }
    const auto texts = json.find("texts");
    if (texts == json.end() || !texts->is_object())
        badTable(file, "\"texts\" is missing or no object");
    for (const auto& [key, value] : texts->items()) {
        if (!value.is_string())
            badTable(file, "the text of \"" + key + "\" is no text");
        language.texts.emplace(key, value.get<std::string>());
    }
    return language;
}

LanguageService::LanguageService(const std::filesystem::path& directory,
                                 const std::string& defaultLanguage) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) &&
            ascii::lowered(it->path().extension().string()) == ".json")
            files.push_back(it->path());
    }
    if (ec) {
        m_loadFailures.emplace_back(err::kPathNotFound,
                                    "Language folder '" + directory.string() +
                                        "' cannot be read: " + ec.message(),
                                    std::string(kLanguageSource));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return ascii::lowered(a.stem().string()) < ascii::lowered(b.stem().string());
    });
    for (const auto& file : files) {
        try {
            Language language = loadTable(file);
            if (find(language.code))
                throw Failure(kInvalidFileFormat,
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
            m_current = static_cast<std::size_t>(language - m_languages.data());
            break;
        }
    }
    const Language& chosen = m_languages[m_current];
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
    m_current = static_cast<std::size_t>(language - m_languages.data());
    // A listener may remove itself while it is told.
    std::vector<int> ids;
    for (const auto& entry : m_listeners)
        ids.push_back(entry.first);
    for (int id : ids)
        if (const auto it = m_listeners.find(id); it != m_listeners.end())
            it->second();
}

std::string LanguageService::text(std::string_view key) const {
    const Language& language = current();
    const auto it = language.texts.find(std::string(key));
    if (it == language.texts.end())
        throw Failure(err::kInvalidProcedureCall,
                      "Text key '" + std::string(key) + "' is missing in language '" +
                          language.code + "' (" + language.name + ")",
                      std::string(kLanguageSource));
    return it->second;
}

int LanguageService::addListener(std::function<void()> listener) {
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void LanguageService::removeListener(int id) {
    m_listeners.erase(id);
}

} // namespace rotavist::platform
