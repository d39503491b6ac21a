/*
 * Builds the JSON of a machine's trend from its gathered shifts. platform::summarize works out the
 * lines and captions, and trendJson writes an object for each line and adds what the gathering
 * skipped. A figure that cannot be had is written as null, which a viewer can tell from a zero.
 */
#include "rotavist/web/views/trend_data.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/platform/figures/shift_summary.h"

namespace rotavist::web {
namespace {

// The text beside the summary figure, as the control's language table gives it.
constexpr const char* kSummaryCaptionKey = "VRX_Speed.21";

// Looks only in the table with exactly this code. An unknown language or a missing text gives an
// empty caption, not one from another language.
std::string summaryCaption(const platform::LanguageService& languages,
                           const std::string& language) {
    for (const auto& table : languages.languages())
        if (table.code == language) {
            const auto found = table.texts.find(kSummaryCaptionKey);
            return found != table.texts.end() ? found->second : std::string();
        }
    return {};
}

// A missing share keeps its place in the array as null, so the shares after it stay at their own
// positions.
nlohmann::json optionalNumber(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Null covers two cases, a summary that is not shown and one whose cell is no number, so a single
// bad cell does not cost the whole trend.
nlohmann::json summaryNumber(const ShiftFigures& figures) {
    if (!figures.summaryShown)
        return nullptr;
    try {
        return figures.summary.toDouble();
    } catch (const Failure&) {
        return nullptr; // a summary cell that holds no number
    }
}

} // namespace

nlohmann::json trendJson(const platform::GatheredShifts& gathered,
                         const platform::LanguageService& languages, const std::string& language) {
    const auto summary = platform::summarize(gathered.shifts);
    auto shifts = nlohmann::json::array();
    for (const auto& line : summary.lines) {
        const auto& figures = line.shift->figures;
        auto shares = nlohmann::json::array();
        for (const auto& share : line.shares)
            shares.push_back(optionalNumber(share));
        // The JSON library by default throws when it writes text that is not valid UTF-8, so names
        // and captions are made valid first.
        shifts.push_back({{"name", platform::validUtf8(platform::shiftName(*line.shift))},
                          {"date", platform::dayText(figures.date)},
                          {"start", platform::timeText(figures.start)},
                          {"end", platform::timeText(figures.end)},
                          {"total", figures.totalText},
                          {"totalSeconds", figures.totalSeconds},
                          {"summary", summaryNumber(figures)},
                          {"shares", std::move(shares)}});
    }
    auto captions = nlohmann::json::array();
    for (const auto& caption : summary.captions)
        captions.push_back(platform::validUtf8(caption));
    return {{"captions", std::move(captions)},
            {"summaryCaption", summaryCaption(languages, language)},
            {"shifts", std::move(shifts)},
            {"skipped", gathered.skipped},
            {"note", gathered.nothingBecause}};
}

} // namespace rotavist::web
