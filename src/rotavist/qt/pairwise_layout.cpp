#include "rotavist/qt/pairwise_layout.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace rotavist::qt {

namespace {

// Big-endian reads that fail (nullopt) past the table's end, so a damaged font is refused, and
// past a budget: offsets may share one table many times over, which must not make a
// malformed font take long.
class Table {
public:
    explicit Table(const QByteArray& bytes) : m_bytes(bytes) {}
    bool empty() const { return m_bytes.isEmpty(); }
    std::optional<std::uint32_t> u16(std::size_t at) const { return read(at, 2); }
    std::optional<std::uint32_t> u32(std::size_t at) const { return read(at, 4); }

private:
    static constexpr std::size_t kMaxReads = std::size_t{1} << 22;
    std::optional<std::uint32_t> read(std::size_t at, std::size_t size) const {
        if (++m_reads > kMaxReads || at + size > static_cast<std::size_t>(m_bytes.size()))
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value =
                value << 8 | static_cast<unsigned char>(m_bytes[static_cast<qsizetype>(at + i)]);
        return value;
    }
    const QByteArray& m_bytes;
    mutable std::size_t m_reads = 0;
};

using Glyphs = std::set<std::uint32_t>;

// Features the shaper leaves off unless asked (the fraction ones only around U+2044, which no
// figure holds): their lookups never touch a figure's default layout.
bool offByDefault(std::string_view tag) {
    static constexpr std::array<std::string_view, 29> kOff = {
        "aalt", "afrc", "c2pc", "c2sc", "case", "cpsp", "dlig", "dnom", "frac", "hist",
        "hlig", "lnum", "nalt", "numr", "onum", "ordn", "ornm", "pcap", "pnum", "salt",
        "sinf", "smcp", "subs", "sups", "swsh", "titl", "tnum", "unic", "zero"};
    if (tag.substr(0, 2) == "ss" || tag.substr(0, 2) == "cv")
        return true;
    return std::find(kOff.begin(), kOff.end(), tag) != kOff.end();
}

// Whether the coverage table at `at` holds any of glyphs (nullopt: not understood).
std::optional<bool> covers(const Table& table, std::size_t at, const Glyphs& glyphs) {
    const auto format = table.u16(at);
    const auto count = table.u16(at + 2);
    if (!format || !count)
        return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (*format == 1) {
            const auto glyph = table.u16(at + 4 + 2 * i);
            if (!glyph)
                return std::nullopt;
            if (glyphs.count(*glyph))
                return true;
        } else if (*format == 2) {
            const auto first = table.u16(at + 4 + 6 * i);
            const auto last = table.u16(at + 6 + 6 * i);
            if (!first || !last)
                return std::nullopt;
            if (glyphs.lower_bound(*first) != glyphs.upper_bound(*last))
                return true;
        } else {
            return std::nullopt;
        }
    }
    return false;
}

// The place of glyph in the coverage table at `at` (-1: not there; nullopt: not understood).
std::optional<int> coverageIndex(const Table& table, std::size_t at, std::uint32_t glyph) {
    const auto format = table.u16(at);
    const auto count = table.u16(at + 2);
    if (!format || !count)
        return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (*format == 1) {
            const auto covered = table.u16(at + 4 + 2 * i);
            if (!covered)
                return std::nullopt;
            if (*covered == glyph)
                return static_cast<int>(i);
        } else if (*format == 2) {
            const auto first = table.u16(at + 4 + 6 * i);
            const auto last = table.u16(at + 6 + 6 * i);
            const auto start = table.u16(at + 8 + 6 * i);
            if (!first || !last || !start)
                return std::nullopt;
            if (glyph >= *first && glyph <= *last)
                return static_cast<int>(*start + glyph - *first);
        } else {
            return std::nullopt;
        }
    }
    return -1;
}

// Whether a ligature subtable joins no run of glyphs alone: a ligature needs every one of its
// parts in a row, so one with a part outside them never forms in their text.
std::optional<bool> joinsNone(const Table& table, std::size_t at, std::size_t coverage,
                              const Glyphs& glyphs) {
    const auto sets = table.u16(at + 4);
    if (table.u16(at) != 1u || !sets)
        return std::nullopt;
    for (const std::uint32_t glyph : glyphs) {
        const auto index = coverageIndex(table, coverage, glyph);
        if (!index || *index >= static_cast<int>(*sets))
            return std::nullopt;
        if (*index < 0)
            continue;
        const auto set = table.u16(at + 6 + 2 * static_cast<std::size_t>(*index));
        const auto count = set ? table.u16(at + *set) : std::nullopt;
        if (!count)
            return std::nullopt;
        for (std::uint32_t l = 0; l < *count; ++l) {
            const auto ligature = table.u16(at + *set + 2 + 2 * l);
            const std::size_t from = at + *set + (ligature ? *ligature : 0);
            const auto parts = table.u16(from + 2);
            if (!ligature || !parts || *parts == 0)
                return std::nullopt;
            bool allTheirs = true;
            for (std::uint32_t c = 1; c < *parts && allTheirs; ++c) {
                const auto part = table.u16(from + 2 + 2 * c);
                if (!part)
                    return std::nullopt;
                allTheirs = glyphs.count(*part) != 0;
            }
            if (allTheirs)
                return false;
        }
    }
    return true;
}

// The lookups a shaper applies by default: those of every feature not left off.
std::optional<std::set<std::uint32_t>> defaultLookups(const Table& table) {
    const auto minor = table.u16(2);
    const auto features = table.u16(6);
    if (!minor || !features)
        return std::nullopt;
    // Variations swap feature tables by the font's axes: not followed here.
    if (*minor >= 1 && table.u32(10).value_or(1) != 0)
        return std::nullopt;
    const auto count = table.u16(*features);
    if (!count)
        return std::nullopt;
    std::set<std::uint32_t> lookups;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t record = *features + 2 + 6 * i;
        const auto tag = table.u32(record);
        const auto offset = table.u16(record + 4);
        if (!tag || !offset)
            return std::nullopt;
        const char name[4] = {static_cast<char>(*tag >> 24), static_cast<char>(*tag >> 16),
                              static_cast<char>(*tag >> 8), static_cast<char>(*tag)};
        if (offByDefault(std::string_view(name, 4)))
            continue;
        const std::size_t feature = *features + *offset;
        const auto indices = table.u16(feature + 2);
        if (!indices)
            return std::nullopt;
        for (std::uint32_t k = 0; k < *indices; ++k) {
            const auto index = table.u16(feature + 4 + 2 * k);
            if (!index)
                return std::nullopt;
            lookups.insert(*index);
        }
    }
    return lookups;
}

struct Subtable {
    std::uint32_t type;
    std::size_t at;
};

// The subtable's own type and place, an extension followed to what it holds.
std::optional<Subtable> resolved(const Table& table, std::uint32_t type, std::size_t at,
                                 std::uint32_t extensionType) {
    if (type != extensionType)
        return Subtable{type, at};
    const auto inner = table.u16(at + 2);
    const auto offset = table.u32(at + 4);
    if (table.u16(at) != 1u || !inner || !offset || *inner == extensionType)
        return std::nullopt;
    return Subtable{*inner, at + *offset};
}

// Where the coverage of the glyph a rule starts at lies: every rule of a figure's text starts
// at one of its glyphs, so a subtable whose coverage holds none of them never applies to it.
std::optional<std::size_t> startCoverage(const Table& table, const Subtable& subtable,
                                         std::uint32_t contextType, std::uint32_t chainType) {
    const auto format = table.u16(subtable.at);
    if (!format)
        return std::nullopt;
    std::optional<std::uint32_t> offset;
    if (subtable.type == contextType && *format == 3) {
        offset = table.u16(subtable.at + 6);
    } else if (subtable.type == chainType && *format == 3) {
        const auto backtrack = table.u16(subtable.at + 2);
        if (backtrack)
            offset = table.u16(subtable.at + 6 + 2 * *backtrack);
    } else {
        offset = table.u16(subtable.at + 2);
    }
    if (!offset)
        return std::nullopt;
    return subtable.at + *offset;
}

enum class Kind { Substitutions, Positions };

// Whether every default rule of the table that can start at one of glyphs is a pair
// adjustment of the first glyph's advance alone.
bool onlyAdvanceKerning(const Table& table, Kind kind, const Glyphs& glyphs) {
    if (table.empty())
        return true;
    const auto lookups = defaultLookups(table);
    const auto list = table.u16(8);
    if (!lookups || !list)
        return false;
    const std::uint32_t extension = kind == Kind::Substitutions ? 7 : 9;
    const std::uint32_t context = kind == Kind::Substitutions ? 5 : 7;
    const std::uint32_t chain = kind == Kind::Substitutions ? 6 : 8;
    constexpr std::uint32_t kPair = 2, kLigature = 4;
    constexpr std::uint32_t kXAdvance = 0x0004, kXAdvanceDevice = 0x0040;
    constexpr std::uint32_t kIgnoreBasesOrLigatures = 0x0006;
    for (const std::uint32_t index : *lookups) {
        const auto offset = table.u16(*list + 2 + 2 * index);
        if (!offset || index >= table.u16(*list).value_or(0))
            return false;
        const std::size_t lookup = *list + *offset;
        const auto type = table.u16(lookup);
        const auto flags = table.u16(lookup + 2);
        const auto count = table.u16(lookup + 4);
        if (!type || !flags || !count)
            return false;
        for (std::uint32_t s = 0; s < *count; ++s) {
            const auto at = table.u16(lookup + 6 + 2 * s);
            if (!at)
                return false;
            const auto subtable = resolved(table, *type, lookup + *at, extension);
            if (!subtable)
                return false;
            const auto coverage = startCoverage(table, *subtable, context, chain);
            if (!coverage)
                return false;
            const auto touches = covers(table, *coverage, glyphs);
            if (!touches)
                return false;
            if (!*touches)
                continue;
            if (kind == Kind::Substitutions && subtable->type == kLigature) {
                const auto none = joinsNone(table, subtable->at, *coverage, glyphs);
                if (!none || !*none)
                    return false;
                continue;
            }
            if (kind == Kind::Substitutions || subtable->type != kPair ||
                (*flags & kIgnoreBasesOrLigatures) != 0)
                return false;
            const auto first = table.u16(subtable->at + 4);
            const auto second = table.u16(subtable->at + 6);
            if (!first || !second || (*first & ~(kXAdvance | kXAdvanceDevice)) != 0 || *second != 0)
                return false;
        }
    }
    return true;
}

// Whether the glyph class table marks none of glyphs as a mark (which the shaper attaches).
bool noneIsAMark(const Table& table, const Glyphs& glyphs) {
    if (table.empty())
        return true;
    const auto offset = table.u16(4);
    if (!offset)
        return false;
    if (*offset == 0)
        return true;
    constexpr std::uint32_t kMark = 3;
    const std::size_t at = *offset;
    const auto format = table.u16(at);
    if (format == 1u) {
        const auto start = table.u16(at + 2);
        const auto count = table.u16(at + 4);
        if (!start || !count)
            return false;
        for (const std::uint32_t glyph : glyphs)
            if (glyph >= *start && glyph < *start + *count &&
                table.u16(at + 6 + 2 * (glyph - *start)).value_or(kMark) == kMark)
                return false;
        return true;
    }
    if (format != 2u)
        return false;
    const auto count = table.u16(at + 2);
    if (!count)
        return false;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto first = table.u16(at + 4 + 6 * i);
        const auto last = table.u16(at + 6 + 6 * i);
        const auto glyphClass = table.u16(at + 8 + 6 * i);
        if (!first || !last || !glyphClass)
            return false;
        if (*glyphClass == kMark && glyphs.lower_bound(*first) != glyphs.upper_bound(*last))
            return false;
    }
    return true;
}

// Whether the old kerning table kerns no pair of glyphs: the shaper splits such a kern
// between both glyphs' advances and moves the second, which pair advances do not show.
bool kernTableSparesThem(const Table& table, const Glyphs& glyphs) {
    if (table.empty())
        return true;
    const auto version = table.u16(0);
    const auto count = table.u16(2);
    if (version != 0u || !count)
        return false;
    std::size_t at = 4;
    for (std::uint32_t t = 0; t < *count; ++t) {
        const auto length = table.u16(at + 2);
        const auto coverage = table.u16(at + 4);
        const auto pairs = table.u16(at + 6);
        if (!length || !coverage || !pairs || (*coverage >> 8) != 0)
            return false;
        for (std::uint32_t p = 0; p < *pairs; ++p) {
            const auto left = table.u16(at + 14 + 6 * p);
            const auto right = table.u16(at + 16 + 6 * p);
            if (!left || !right)
                return false;
            if (glyphs.count(*left) && glyphs.count(*right))
                return false;
        }
        at += *length;
    }
    return true;
}

} // namespace

bool laysOutPairwise(const QRawFont& face, const QList<quint32>& glyphs) {
    // Apple's layout tables take the place of the OpenType ones: not followed here.
    for (const char* tag : {"morx", "mort", "kerx", "trak"})
        if (!face.fontTable(tag).isEmpty())
            return false;
    const Glyphs set(glyphs.begin(), glyphs.end());
    const QByteArray substitutions = face.fontTable("GSUB");
    const QByteArray positions = face.fontTable("GPOS");
    const QByteArray classes = face.fontTable("GDEF");
    const QByteArray kerning = face.fontTable("kern");
    return onlyAdvanceKerning(Table(substitutions), Kind::Substitutions, set) &&
           onlyAdvanceKerning(Table(positions), Kind::Positions, set) &&
           noneIsAMark(Table(classes), set) && kernTableSparesThem(Table(kerning), set);
}

} // namespace rotavist::qt
