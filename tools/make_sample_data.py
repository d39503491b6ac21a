#!/usr/bin/env python3
"""Writes the sheets of the sample line: the current shifts 1 to 8 of every machine and a few
days of archived shifts of every designation. Deterministic for a seed; run it again at will.

Sheet layout (CSV, "," apart, CR LF line ends, A1 addressing: row 1 is the first line,
column A the first field). What the control reads:

    B7            shift date                      YYYY-MM-DD
    B8, C8        shift start, shift end          hh:mm:ss
    D13 .. D20    captions of the eight speed classes (text such as "0-50 /min", or a number)
    E13 .. E20    time spent in each class        hh:mm:ss, together at most 8 hours
    E22           average speed                   a number with "." as decimal point

Everything else is for a person looking at the file: titles in column A, the machine and its
designation in rows 2 and 3, the shift of its day in row 4 (1 early, 2 late, 3 night), column headings in row 12, the total time in
E21 and its caption in D21, the caption of the average in D22. A caption in quotes is text.

Files:
    <line>/data/<topic>_<shift>d.csv                      current shifts, topics from Kavrin.ini
    <line>/drives/d/Archiv/VRX/d<designation>_<YYMMDD>_<SS>.csv   archived shifts

render_sheet() makes the text of one sheet; the line simulator follows the same layout.
"""

import argparse
import datetime
import os
import random
import tempfile
from pathlib import Path

DEFAULT_LINE = Path(__file__).resolve().parent.parent / "sample"
DEFAULT_TODAY = datetime.date(2026, 12, 22)
SHIFT_SECONDS = 8 * 3600
SHIFT_STARTS = {1: datetime.time(6), 2: datetime.time(14), 3: datetime.time(22)}
# The record's shape, as src/rotavist/core/control/shift_record.h describes it (a test compares the two).
DISPLAY_ROWS = 8
FIRST_SHEET_ROW = 13
TOTAL_SHEET_ROW = FIRST_SHEET_ROW + DISPLAY_ROWS
SUMMARY_SHEET_ROW = TOTAL_SHEET_ROW + 1
ROWS = SUMMARY_SHEET_ROW

MACHINES = [
    # topic, designation, speed class width (/min), captions as numbers
    ("VRX1", "M1", 50, False),
    ("VRX2", "M2", 50, True),
    ("VRX3", "M3", 60, False),
]


def hms(seconds):
    """hh:mm:ss; hours may pass 24."""
    seconds = int(round(seconds))
    return "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def class_captions(width, as_numbers):
    if as_numbers:
        return [str(width * (k + 1)) for k in range(DISPLAY_ROWS)]
    return ["%d-%d /min" % (width * k, width * (k + 1)) for k in range(DISPLAY_ROWS)]


def render_sheet(topic, designation, shift, shift_date, start, end, captions, durations,
                 average):
    """The text of one sheet.

    shift: 1 early, 2 late, 3 night; shift_date: datetime.date (the day the shift began);
    start, end: datetime.time; captions: 8 texts or numbers;
    durations: 8 seconds counts; average: a number.
    """
    rows = [[] for _ in range(ROWS + 1)]  # rows[1] .. rows[ROWS]
    rows[1] = ["Production data"]
    rows[2] = ["Machine", topic]
    rows[3] = ["Designation", designation]
    rows[4] = ["Shift", str(shift)]
    rows[7] = ["Date", shift_date.isoformat()]
    rows[8] = ["Shift time", start.strftime("%H:%M:%S"), end.strftime("%H:%M:%S")]
    rows[12] = ["", "", "", "Speed class", "Time"]
    for k in range(DISPLAY_ROWS):
        caption = captions[k]
        cell = str(caption) if isinstance(caption, (int, float)) else quoted(caption)
        rows[FIRST_SHEET_ROW + k] = ["", "", "", cell, hms(durations[k])]
    rows[TOTAL_SHEET_ROW] = ["", "", "", "Total", hms(sum(durations))]
    rows[SUMMARY_SHEET_ROW] = ["", "", "", "Average speed /min", "%.1f" % average]
    return "".join(",".join(row) + "\r\n" for row in rows[1:])


def shift_sheet(rng, topic, designation, width, as_numbers, shift, shift_date, start,
                running_seconds=SHIFT_SECONDS):
    """A believable shift: most of the time near one speed, less further off, some standstill."""
    end = (datetime.datetime.combine(shift_date, start) + datetime.timedelta(hours=8)).time()
    peak = rng.uniform(1.2, 4.2)
    weights = []
    for k in range(DISPLAY_ROWS):
        weight = 2.718 ** (-((k - peak) ** 2) / rng.uniform(1.0, 3.0))
        weights.append(0.0 if weight < 0.03 else weight * rng.uniform(0.7, 1.3))
    used = running_seconds * rng.uniform(0.72, 0.96)
    total = sum(weights)
    durations = [int(used * w / total) for w in weights]
    busy = sum(durations)
    average = 0.0
    if busy:
        average = sum(d * width * (k + 0.5) for k, d in enumerate(durations)) / busy
        average *= rng.uniform(0.97, 1.03)
    captions = class_captions(width, as_numbers)
    if as_numbers:
        captions = [int(c) for c in captions]
    return render_sheet(topic, designation, shift, shift_date, start, end, captions, durations,
                        average)


def write_atomically(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(prefix="." + path.name + ".", dir=path.parent)
    try:
        os.fchmod(handle, 0o644)  # mkstemp makes it private
        with os.fdopen(handle, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def current_shifts(today):
    """Shifts 1 to 8: the early shift of today (still running), then the seven before it, each
    as (key, date, number of the shift in its day)."""
    moment = datetime.datetime.combine(today, SHIFT_STARTS[1])
    numbers = {start: number for number, start in SHIFT_STARTS.items()}
    for key in range(1, 9):
        yield key, moment.date(), numbers[moment.time()]
        moment -= datetime.timedelta(hours=8)


def archived_shifts(rng, today, days, current):
    """(date, number) of the finished shifts of the days before today: every shift that is
    also a current one, and on the days before those an early and a late shift and most days
    a night shift."""
    for back in range(days, 0, -1):
        day = today - datetime.timedelta(days=back)
        night = (day, 3) in current or rng.random() < 0.6
        for number in (1, 2, 3) if night else (1, 2):
            yield day, number


def sheet_of(seed, machine, day, number, running):
    """The same shift gives the same sheet, current or archived."""
    topic, designation, width, as_numbers = machine
    rng = random.Random("%d/%s/%s/%d" % (seed, topic, day.isoformat(), number))
    seconds = rng.uniform(4, 6) * 3600 if running else SHIFT_SECONDS
    return shift_sheet(rng, topic, designation, width, as_numbers, number, day,
                       SHIFT_STARTS[number], seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--line", type=Path, default=DEFAULT_LINE,
                        help="line directory (default: the bundled sample line)")
    parser.add_argument("--seed", type=int, default=1212)
    parser.add_argument("--today", type=datetime.date.fromisoformat, default=DEFAULT_TODAY)
    parser.add_argument("--days", type=int, default=5, help="days of archived shifts")
    args = parser.parse_args()

    written = 0
    archive = args.line / "drives" / "d" / "Archiv" / "VRX"
    for machine in MACHINES:
        topic, designation = machine[0], machine[1]
        current = list(current_shifts(args.today))
        for key, day, number in current:
            running = key == 1
            text = sheet_of(args.seed, machine, day, number, running)
            write_atomically(args.line / "data" / ("%s_%dd.csv" % (topic, key)), text)
            written += 1
        finished = {(day, number) for key, day, number in current if key != 1}
        days = random.Random("%d/%s/archive" % (args.seed, designation))
        for day, number in archived_shifts(days, args.today, args.days, finished):
            text = sheet_of(args.seed, machine, day, number, False)
            name = "d%s_%s_%02d.csv" % (designation, day.strftime("%y%m%d"), number)
            write_atomically(archive / name, text)
            written += 1
    print("%d sheets written below %s" % (written, args.line))


if __name__ == "__main__":
    main()
