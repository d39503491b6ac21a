/*
 * Writes error reports as tab-separated lines to a log file and folds a run of equal reports into
 * its first line and a line with a count. ErrMessage reaches report() through callByName;
 * m_repeats remembers the latest report and how often it has come again since. A pending count is
 * written when a different report arrives, when the interval has passed, on CloseMe and on
 * destruction. The listener, if there is one, is told of each report, repeats included.
 */
#include "rotavist/platform/components/error_message_component.h"

#include "rotavist/core/base/failure.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <system_error>

namespace rotavist::platform {

namespace {

// Folds the letters A to Z only, so the match does not depend on the locale.
bool sameMember(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Keeps a report on one line and its fields separable by tabs. The backslash is doubled so that an
// escaped tab can be told from a backslash followed by a t in the original text.
void appendEscaped(std::string& line, std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : field) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be escaped as control characters. The byte 0x1B becomes \x1B.
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
                line += "\\x";
                line += kHex[static_cast<unsigned char>(c) >> 4];
                line += kHex[static_cast<unsigned char>(c) & 0xF];
            } else {
                line += c;
            }
        }
    }
}

std::string isoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the fraction from 0 to 999 even for times before
    // 1970: one millisecond before the epoch gives second -1 and .999.
    const auto millis = floor<milliseconds>(time);
    const auto seconds = floor<std::chrono::seconds>(millis);
    const std::time_t t = system_clock::to_time_t(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ",
                  static_cast<int>((millis - seconds).count()));
    return std::string(text, length) + fraction;
}

std::string numberText(double number) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, number);
    // to_chars writes no terminating zero, so the end comes from result.ptr. It gives the shortest
    // text that reads back as the same number, with a point in any locale.
    return std::string(text, result.ptr);
}

// The number as HMI engineers read error codes: its 32 bits in hexadecimal, 0x80040201 for
// -2147220991; "-" for a number no 32-bit code has.
std::string hexText(double number) {
    // Written as a negated range so that NaN, for which both comparisons are false, also ends up
    // as "-".
    if (!(number >= -2147483648.0 && number <= 4294967295.0) || number != std::floor(number))
        return "-";
    // Goes through a signed 64-bit number because converting a negative double straight to an
    // unsigned type is undefined. The second step wraps modulo 2^32: -2147220991 becomes
    // 2147746305, which is 0x80040201.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", bits);
    return text;
}

} // namespace

ErrorMessageComponent::ErrorMessageComponent(std::filesystem::path logFile, Listener listener,
                                             std::ostream* errors, Clock clock,
                                             std::uintmax_t maxLogBytes)
    : ErrorMessageComponent(std::make_shared<LogFile>(std::move(logFile), maxLogBytes, errors),
                            std::move(listener), std::move(clock)) {}

ErrorMessageComponent::ErrorMessageComponent(std::shared_ptr<LogFile> log, Listener listener,
                                             Clock clock)
    : m_log(std::move(log)), m_listener(std::move(listener)),
      m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

ErrorMessageComponent::~ErrorMessageComponent() {
    writeRepeats();
}

std::string ErrorMessageComponent::formatLine(std::chrono::system_clock::time_point time,
                                              const ErrorReport& report) {
    std::string line = isoTime(time);
    line += '\t';
    line += numberText(report.number);
    line += '\t';
    line += hexText(report.number);
    for (const std::string* field : {&report.description, &report.source, &report.procedure}) {
        line += '\t';
        appendEscaped(line, *field);
    }
    return line;
}

Value ErrorMessageComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (sameMember(name, "ErrMessage")) {
        if (args.size() < 4 || args.size() > 5)
            throw Failure(err::kWrongArguments,
                          "Wrong number of arguments or invalid property assignment");
        ErrorReport received;
        received.number = args[0].toDouble();
        received.description = args[1].toText();
        received.source = args[2].toText();
        received.procedure = args[3].toText();
        // The fifth argument is optional and counts as false when absent; the size test must come
        // first to keep args[4] in range.
        received.first = args.size() == 5 && args[4].toBool();
        report(received);
        return Value();
    }
    if (sameMember(name, "CloseMe")) {
        // The pending count has to reach the log before it is reset and the log closed. After the
        // reset, even an equal report is written in full again.
        writeRepeats();
        m_repeats = Repeats();
        m_log->close();
        return Value();
    }
    throwMemberMissing(name);
}

// The count leaves out the first report, which has its own line. Five repeats, the last 4 seconds
// after the first report, give "repeated 5 times in 4 s".
void ErrorMessageComponent::writeRepeats() {
    if (m_repeats.count == 0)
        return;
    using std::chrono::duration_cast;
    const auto seconds = duration_cast<std::chrono::seconds>(m_repeats.last - m_repeats.since);
    m_log->append(formatLine(m_repeats.last, m_repeats.report) + "\trepeated " +
                  std::to_string(m_repeats.count) + (m_repeats.count == 1 ? " time" : " times") +
                  " in " + std::to_string(seconds.count()) + " s");
    // The report stays remembered, so further equal ones are still folded; their count and time
    // span start afresh from the last repeat.
    m_repeats.count = 0;
    m_repeats.since = m_repeats.last;
}

namespace {

// Leaves out the field first, so two reports that differ only in it count as equal.
bool sameReport(const ErrorReport& a, const ErrorReport& b) {
    return a.number == b.number && a.description == b.description && a.source == b.source &&
           a.procedure == b.procedure;
}

} // namespace

void ErrorMessageComponent::report(const ErrorReport& report) {
    const auto now = m_clock();
    if (m_repeats.active && sameReport(m_repeats.report, report)) {
        ++m_repeats.count;
        m_repeats.last = now;
        // Tested only when a repeat arrives, as no timer runs here. After a quiet spell the count
        // waits for the next report or the close.
        if (now - m_repeats.since >= kRepeatInterval)
            writeRepeats();
    } else {
        // Must come before m_repeats is overwritten, and it puts the count of the old report ahead
        // of the new one's line.
        writeRepeats();
        m_log->append(formatLine(now, report));
        m_repeats = {true, report, 0, now, now};
    }
    if (m_listener)
        m_listener(report);
}

} // namespace rotavist::platform
