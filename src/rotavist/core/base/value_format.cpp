// A value's date/time formats. The host's texts are those of an English (United States)
// installation.
#include "rotavist/core/base/value.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/base/failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace rotavist {

namespace {

// Indexed by month - 1, and a three-letter form is the start of the full name, so September
// becomes "Sep".
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Indexed by Moment::weekday - 1, so Sunday has to stay first.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

using ascii::equalIgnoringCase;
using ascii::lower;
using ascii::startsWithIgnoringCase;
using date_serial::daysFromCivil;
using date_serial::secondOfDay;

// The pattern shows the hour of a 12-hour clock only with an AM/PM designator, and every
// designator begins with an "a".
bool mayHaveDesignator(std::string_view pattern) {
    // A miss is final and saves the token walk. A hit proves nothing yet, since the letter may
    // stand in quoted text or be a plain literal.
    for (const char c : pattern) {
        if (c == 'a' || c == 'A') {
            return true;
        }
    }
    return false;
}

// Appends n with at least `width` digits, zeros in front; the parts of dates and exponents are
// never negative.
void appendNumber(std::string& out, int n, int width = 1) {
    // The digits are written from the back of the buffer. Sixteen places hold the ten digits of a
    // 32-bit int and its sign; the callers here ask for a width of at most 2.
    char digits[16];
    char* const end = digits + sizeof digits;
    char* at = end;
    // Negating in the wider type keeps the lowest int from overflowing.
    auto rest = static_cast<unsigned>(n < 0 ? -static_cast<long long>(n) : n);
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    // Zeros go in before the sign, so -5 at width 2 gives "-05".
    while (end - at < width) {
        *--at = '0';
    }
    if (n < 0) {
        *--at = '-';
    }
    out.append(at, end);
}

// Writes n (0..99) as two digits.
char* putTwoDigits(char* at, int n) {
    *at++ = static_cast<char>('0' + n / 10);
    *at++ = static_cast<char>('0' + n % 10);
    // The position after the digits is returned so that the next part can be written there.
    return at;
}

int hour12(int hour) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    return hour % 12 == 0 ? 12 : hour % 12;
}

void appendShortDate(std::string& out, const DateParts& p) {
    // The year is not padded: 1 January 100 is "1/1/100".
    appendNumber(out, p.month);
    out += '/';
    appendNumber(out, p.day);
    out += '/';
    appendNumber(out, p.year);
}

void appendLongTime(std::string& out, const DateParts& p) {
    appendNumber(out, hour12(p.hour));
    out += ':';
    appendNumber(out, p.minute, 2);
    out += ':';
    appendNumber(out, p.second, 2);
    out += p.hour < 12 ? " AM" : " PM";
}

// The date is left out on day 0, the time at midnight; a value that is both shows the time.
// Unverified: a time that only rounds to midnight is left out too.
void appendGeneralDate(std::string& out, const DateParts& p) {
    // Day 0 is 30 December 1899. Parts of that day at 6:00:00 give "6:00:00 AM", and 5 March 2024
    // at midnight gives just "3/5/2024".
    const bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    if (hasDate) {
        appendShortDate(out, p);
    }
    if (!hasDate || hasTime) {
        if (hasDate) {
            out += ' ';
        }
        appendLongTime(out, p);
    }
}

// A serial taken apart once for a whole pattern walk; the nested walk for the long date reuses it.
struct Moment {
    DateParts parts;
    int weekday = 1; // 1 = Sunday
    int dayOfYear = 1;
    int weekOfYear = 1; // weeks start on Sunday, the first holds 1 January
};

// Weekday, day and week of the year come from the split parts and not from the serial, so they
// agree with the date that is printed.
Moment momentOf(double serial) {
    Moment m;
    m.parts = Value::splitDate(serial);
    const std::int64_t days = daysFromCivil(m.parts.year, m.parts.month, m.parts.day);
    const std::int64_t newYear = daysFromCivil(m.parts.year, 1, 1);
    // 1970-01-01 was a Thursday.
    const auto weekdayOf = [](std::int64_t d) { return static_cast<int>((d % 7 + 7 + 4) % 7); };
    // The day count is negative before 1970, and so is its remainder; adding 7 first keeps the
    // result in 0..6. Day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    m.weekday = weekdayOf(days) + 1;
    m.dayOfYear = static_cast<int>(days - newYear) + 1;
    // The days of the first week that belong to the old year are counted in. If 1 January is a
    // Saturday (6), day 1 gives 6 / 7 + 1 = 1 and day 2 gives 7 / 7 + 1 = 2.
    m.weekOfYear = (m.dayOfYear - 1 + weekdayOf(newYear)) / 7 + 1;
    return m;
}

// A kind names the letter, not the final meaning: the token's count chooses between weekday and
// week number or between year and day of the year, and appendMoment may turn a Month into minutes.
enum class Tok {
    Literal,
    Day,
    Week,
    Month,
    Quarter,
    Year,
    Hour,
    Minute,
    Second,
    LongTime,
    General,
    AmPm,
    AP,
    AmPmLocale
};

// The text is a view into the pattern, which therefore has to outlive the token.
struct Token {
    Tok kind = Tok::Literal;
    int count = 1;
    std::string_view text; // literal text, or the designator as written
};

// Date tokens are matched without regard to case ("MM" is "mm"); anything unknown is literal.
Token nextToken(std::string_view p, std::size_t& i) {
    // Needs i < p.size() and moves i on by at least one, which is what ends the callers' loops.
    const char c = p[i];
    const char l = lower(c);
    // The run may mix cases. One longer than its token is split: "yyy" becomes a two-digit year
    // and then "y", the day of the year.
    std::size_t run = 1;
    while (i + run < p.size() && lower(p[i + run]) == l) {
        ++run;
    }
    const auto take = [&](Tok kind, std::size_t count) {
        const Token t{kind, static_cast<int>(count), p.substr(i, count)};
        i += count;
        return t;
    };
    switch (l) {
    case 'd':
        return take(Tok::Day, std::min<std::size_t>(run, 6));
    case 'w':
        return take(Tok::Week, std::min<std::size_t>(run, 2));
    case 'm':
        return take(Tok::Month, std::min<std::size_t>(run, 4));
    case 'q':
        return take(Tok::Quarter, 1);
    case 'y':
        return take(Tok::Year, run >= 4 ? 4 : (run >= 2 ? 2 : 1));
    case 'h':
        return take(Tok::Hour, std::min<std::size_t>(run, 2));
    case 'n':
        return take(Tok::Minute, std::min<std::size_t>(run, 2));
    case 's':
        return take(Tok::Second, std::min<std::size_t>(run, 2));
    case 't':
        // Fewer than five are ordinary letters, handed out one at a time.
        return run >= 5 ? take(Tok::LongTime, 5) : take(Tok::Literal, 1);
    case 'c':
        return take(Tok::General, 1);
    case 'a': {
        // None of the three designators is the beginning of another, so the order of the tests
        // does not matter. The token keeps the spelling, from which appendMoment takes upper or
        // lower case.
        const std::string_view rest = p.substr(i);
        if (startsWithIgnoringCase(rest, "am/pm")) {
            return take(Tok::AmPm, 5);
        }
        if (startsWithIgnoringCase(rest, "a/p")) {
            return take(Tok::AP, 3);
        }
        if (startsWithIgnoringCase(rest, "ampm")) {
            return take(Tok::AmPmLocale, 4);
        }
        return take(Tok::Literal, 1);
    }
    case '\\': {
        // The character after the backslash loses its meaning, so "\d" prints a d. A backslash at
        // the very end yields an empty literal.
        const std::size_t n = i + 1 < p.size() ? 1 : 0;
        const Token t{Tok::Literal, 1, p.substr(i + 1, n)};
        i += 1 + n;
        return t;
    }
    case '"': {
        const std::size_t close = p.find('"', i + 1);
        // Without a closing quote the rest of the pattern is literal. The quotes themselves are
        // not printed.
        const std::size_t end = close == std::string_view::npos ? p.size() : close;
        const Token t{Tok::Literal, 1, p.substr(i + 1, end - i - 1)};
        i = close == std::string_view::npos ? p.size() : close + 1;
        return t;
    }
    case '0':
    case '#':
    case '%':
        // Digit placeholders make a number pattern, which nothing here formats.
        throw standardFailure(err::kInvalidProcedureCall);
    default:
        return take(Tok::Literal, 1);
    }
}

// Declared ahead because appendDay calls back into it for the long date. That inner pattern has no
// run of six d, so the recursion ends after one level.
void appendMoment(std::string& out, const Moment& m, std::string_view pattern);

void appendDay(std::string& out, const Moment& m, int count) {
    const DateParts& p = m.parts;
    const std::string_view name = kDayNames[static_cast<std::size_t>(m.weekday - 1)];
    switch (count) {
    case 1:
    case 2:
        // For one or two letters the count is also the width: the 5th is "5" or "05".
        appendNumber(out, p.day, count);
        break;
    case 3:
        out += name.substr(0, 3);
        break;
    case 4:
        out += name;
        break;
    case 5:
        appendShortDate(out, p);
        break;
    default:
        // For example "Tuesday, March 5, 2024".
        appendMoment(out, m, "dddd, mmmm d, yyyy");
        break;
    }
}

void appendMonth(std::string& out, const DateParts& p, int count) {
    const std::string_view name = kMonthNames[static_cast<std::size_t>(p.month - 1)];
    switch (count) {
    case 1:
    case 2:
        appendNumber(out, p.month, count);
        break;
    case 3:
        out += name.substr(0, 3);
        break;
    default:
        out += name;
        break;
    }
}

void appendYear(std::string& out, const Moment& m, int count) {
    switch (count) {
    case 1:
        // A single y is the day of the year, not a short year.
        appendNumber(out, m.dayOfYear);
        break;
    case 2:
        appendNumber(out, m.parts.year % 100, 2);
        break;
    default:
        appendNumber(out, m.parts.year);
        break;
    }
}

// Whether the pattern shows the hour of a 12-hour clock (it has an AM/PM designator).
bool hasTwelveHours(std::string_view pattern) {
    if (!mayHaveDesignator(pattern)) {
        return false;
    }
    // The pattern is walked by tokens rather than searched, so that a designator inside quotes
    // does not switch the clock to 12 hours.
    for (std::size_t i = 0; i < pattern.size();) {
        const Tok kind = nextToken(pattern, i).kind;
        if (kind == Tok::AmPm || kind == Tok::AP || kind == Tok::AmPmLocale) {
            return true;
        }
    }
    return false;
}

void appendMoment(std::string& out, const Moment& m, std::string_view pattern) {
    const DateParts& p = m.parts;
    // Settled before the walk, because the hour is usually written before the designator: 15:05 in
    // "hh:nn AM/PM" has to print "03" first.
    const bool twelveHours = hasTwelveHours(pattern);
    const bool pm = p.hour >= 12;
    // Only the first m or mm after an hour means minutes, and a day in between cancels that.
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const Token t = nextToken(pattern, i);
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Day:
            afterHour = false;
            appendDay(out, m, t.count);
            break;
        case Tok::Week:
            appendNumber(out, t.count == 1 ? m.weekday : m.weekOfYear);
            break;
        case Tok::Month:
            // In "hh:mm:ss" the mm is minutes; in "h:mm mm" the second one is the month again. A
            // longer "mmm" stays a month name and leaves the flag set, as an "n" does.
            if (afterHour && t.count <= 2) {
                afterHour = false;
                appendNumber(out, p.minute, t.count);
            } else {
                appendMonth(out, p, t.count);
            }
            break;
        case Tok::Quarter:
            // January to March give 1, and December gives 11 / 3 + 1 = 4.
            appendNumber(out, (p.month - 1) / 3 + 1);
            break;
        case Tok::Year:
            appendYear(out, m, t.count);
            break;
        case Tok::Hour:
            afterHour = true;
            appendNumber(out, twelveHours ? hour12(p.hour) : p.hour, t.count);
            break;
        case Tok::Minute:
            appendNumber(out, p.minute, t.count);
            break;
        case Tok::Second:
            appendNumber(out, p.second, t.count);
            break;
        case Tok::LongTime:
            appendLongTime(out, p);
            break;
        case Tok::General:
            appendGeneralDate(out, p);
            break;
        case Tok::AmPm:
            // Offset 3 skips the first half and the slash, so "am/pm" prints "pm" and "AM/PM"
            // prints "PM".
            out += pm ? t.text.substr(3, 2) : t.text.substr(0, 2);
            break;
        case Tok::AP:
            out += pm ? t.text[2] : t.text[0];
            break;
        case Tok::AmPmLocale:
            out += pm ? "PM" : "AM";
            break;
        }
    }
}

struct NamedFormat {
    std::string_view name;
    std::string_view pattern;
};

// The names have to be replaced before the walk, which would otherwise read their letters as date
// tokens.
constexpr std::array<NamedFormat, 7> kNamedDateFormats = {{
    {"General Date", "c"},
    {"Long Date", "dddddd"},
    {"Medium Date", "dd-mmm-yy"},
    {"Short Date", "ddddd"},
    {"Long Time", "ttttt"},
    {"Medium Time", "hh:nn AM/PM"},
    {"Short Time", "hh:nn"},
}};

// Known names without a date pattern. They are refused by name, since the walk would take the S of
// "Standard" for seconds.
constexpr std::array<std::string_view, 8> kNamedNumberFormats = {
    "Currency", "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off"};

constexpr std::string_view kDurationPattern = "hh:mm:ss";

} // namespace

// The decimal point matters just for the empty pattern and "General Number". The empty pattern may
// hand over to toText, which for a date calls back with "General Date"; that name is not empty, so
// the two do not circle.
std::string Value::format(std::string_view pattern, char decimalPoint) const {
    if (pattern.empty()) {
        return toText(decimalPoint);
    }
    if (equalIgnoringCase(pattern, kDurationPattern)) {
        // The display's durations, on every event: the text the pattern walk gives, directly.
        const int seconds = secondOfDay(toDouble());
        // Exactly "hh:mm:ss" without a terminator, so the hours must stay below 100. 3725 seconds
        // give 1, 62 % 60 = 2 and 5: "01:02:05".
        char text[8];
        char* at = putTwoDigits(text, seconds / 3600);
        *at++ = ':';
        at = putTwoDigits(at, seconds / 60 % 60);
        *at++ = ':';
        at = putTwoDigits(at, seconds % 60);
        return std::string(text, at);
    }
    if (equalIgnoringCase(pattern, "General Number")) {
        // Going through a double drops the original kind: True gives "-1" and a date gives its
        // serial number.
        return Value(toDouble()).toText(decimalPoint);
    }
    for (std::string_view name : kNamedNumberFormats) {
        if (equalIgnoringCase(pattern, name)) {
            throw standardFailure(err::kInvalidProcedureCall);
        }
    }
    for (const NamedFormat& named : kNamedDateFormats) {
        if (equalIgnoringCase(pattern, named.name)) {
            pattern = named.pattern;
            break;
        }
    }
    // Numbers and number texts are date values here; empty counts as 0.
    std::string out;
    appendMoment(out, momentOf(toDouble()), pattern);
    return out;
}

} // namespace rotavist
