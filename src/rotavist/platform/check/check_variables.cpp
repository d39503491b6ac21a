// The process variables the control reads at start-up, read and converted as it does.
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/core/services/resolution.h"
#include "rotavist/platform/check/check_steps.h"
#include "rotavist/platform/line/json_view.h"

#include <optional>

namespace rotavist::platform {

namespace {

constexpr const char* kFile = "variables.json";
// More machines than this is a mistyped count rather than a line.
constexpr std::int16_t kMostMachines = 99;

// The first three kinds hand back the converted value. Compared hands back the value as it was
// read, because for it only the success of a numeric comparison matters.
enum class Kind { Int16, Text, Boolean, Compared };

struct Read {
    std::string name;
    Kind kind;
    // Placed after "; " in the warning, so it is worded as a clause that goes on from the middle
    // of a sentence.
    std::string instead; // what the control does when the read fails
};

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Int16:
        return "a 16-bit whole number";
    case Kind::Text:
        return "a text";
    case Kind::Boolean:
        return "true or false";
    case Kind::Compared:
        return "a number";
    }
    // Each enumerator returns inside the switch; this line only gives a Kind outside them a
    // defined result.
    return "";
}

// The value converted as the control converts it, or nothing (and a warning) when the control
// would fail: the setting then keeps its start value.
std::optional<Value> readAs(LineContext& context, const Read& read) {
    // Declared outside both try blocks so that the second handler can still quote the raw value
    // that would not convert.
    Value value;
    try {
        // Reading and converting are tried apart, so that a variable that is absent is reported as
        // missing and one that holds the wrong type is reported with its value.
        value = context.line.variables().ReadVariable(read.name);
    } catch (const Failure&) {
        context.faults.warning(kFile, read.name, "missing; " + read.instead);
        return std::nullopt;
    }
    try {
        switch (read.kind) {
        case Kind::Int16:
            return Value(value.toInt16());
        case Kind::Text:
            return Value(value.toText(context.component.decimalPoint()));
        case Kind::Boolean:
            return Value::boolean(value.toBool());
        case Kind::Compared:
            // The result of the comparison is dropped; the call is made only to see whether it
            // throws for this value.
            value.compareWith(1);
            return value;
        }
    } catch (const Failure& failure) {
        context.faults.warning(kFile, read.name,
                               valueToJson(value).dump() + " is not " + kindName(read.kind) + " (" +
                                   failure.description() + "); " + read.instead);
    }
    return std::nullopt;
}

// Width 700 gives a warning and leaves the class at 1280. Width 1100 passes the range test,
// becomes the class and is then reported as an error, since only three widths have a height.
void checkResolution(LineContext& context, std::int16_t width) {
    const std::string where = kAufloesungVariable;
    if (width > 1280 || width < 800) {
        context.faults.warning(kFile, where,
                               std::to_string(width) +
                                   " is no screen width from 800 to 1280; the control lays "
                                   "itself out for 1280");
        return;
    }
    // Set before the exact widths are tested, so the later steps see the class the control would
    // really take, even one that has just been reported.
    context.resolutionClass = width;
    if (width != 800 && width != 1024 && width != 1280)
        context.faults.error(kFile, where,
                             std::to_string(width) +
                                 " has no screen height (800, 1024 or 1280 have); the control "
                                 "is laid out 0 pixels high and shows nothing");
}

} // namespace

// Fills in the shown machine, the list of machines, their designations and the resolution class. A
// setting that cannot be read keeps the start value given in LineContext.
void checkVariables(LineContext& context) {
    const std::vector<Read> settings{
        {names::kFormatDatum, Kind::Int16, "dates show as MM-DD-YYYY"},
        {names::kDateForArchive, Kind::Text, "the shift selection starts empty"},
        {names::kHinterBde, Kind::Boolean, "the control uses its teal colour scheme"},
        {kArabischVariable, Kind::Boolean, "texts keep their left alignment"},
        {names::kMaschinenAnzahl, Kind::Compared,
         "the error is reported at each showing and footer key 9 shows the machine symbol"},
    };
    // The converted values are not kept here; these reads are made for their warnings alone.
    for (const auto& read : settings)
        readAs(context, read);

    if (const auto machine = readAs(context, {names::kAktuelleMaschine, Kind::Int16,
                                              "the control shows machine 0 (section M00)"}))
        context.machine = machine->toInt16();
    // Pushed before the count is read, so the list holds at least the shown machine even when the
    // count is missing, zero or negative.
    context.machines.push_back(context.machine);
    // The other machines of the line may run on other screens of the HMI: check them too.
    try {
        const double count =
            context.line.variables().ReadVariable(names::kMaschinenAnzahl).toDouble();
        // With a count of 3 and machine 2 shown, the list becomes 2, 1, 3. The cap of 99 also
        // keeps the 16-bit counter from overflowing on a huge count.
        for (std::int16_t n = 1; n <= count && n <= kMostMachines; ++n)
            if (n != context.machine)
                context.machines.push_back(n);
    } catch (const Failure&) {
    }
    // Runs after the list is complete, so each machine gets an entry in the settings, with an
    // empty designation when the variable could not be read.
    for (const std::int16_t n : context.machines) {
        const std::string text = context.machineText(n);
        const auto designation =
            readAs(context, {names::maschinenBez(text), Kind::Text,
                             "machine " + text +
                                 " has no designation: its archived shifts and machine "
                                 "symbol are looked up with an empty one"});
        context.settings[n].designation = designation ? designation->toText() : "";
    }

    if (const auto shift = readAs(
            context, {names::kAngewaehlteSchicht, Kind::Int16, "the control starts on shift 1"})) {
        const std::int16_t k = shift->toInt16();
        // Keys 1 to 8 pass without a word. Another number converts well enough, so readAs does not
        // object to it and the range has to be tested here.
        if (k < 1 || k > 8)
            context.faults.warning(kFile, names::kAngewaehlteSchicht,
                                   std::to_string(k) +
                                       " is no shift key from 1 to 8; the control starts on "
                                       "shift 1");
    }
    if (const auto width = readAs(
            context, {kAufloesungVariable, Kind::Int16, "the control lays itself out for 1280"}))
        checkResolution(context, width->toInt16());
}

} // namespace rotavist::platform
