#!/usr/bin/env python3
"""Turns Google Benchmark JSON (with repetitions) and the viewer timing JSON
into one table of ratios: the project's median time over the reference's.

Usage: ratios.py OUT.md BENCH.json... [VIEWER.json] [INSTRUCTIONS.json]
(the viewer and instruction files are told apart by their names). Files named
*.pairedN.json are further runs of the paired rows only: a row's ratio is
then the median over all the runs, and the table shows their range.
Prints the table and writes it to OUT.md as well."""
import json
import re
import statistics
import sys

# The goal each row's ratio is held to; rows under "info/" have none.
GOALS = {"math": 1.00, "draw": 1.05, "frame": 1.05}
# Rows two decimals above their goal or less are even with it: the A/A
# control rows show that code placement alone moves a ratio that much.
EVEN = 0.005


def fmt_time(ns):
    if ns >= 1e6:
        return "%.3f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f us" % (ns / 1e3)
    return "%.1f ns" % ns


TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_rows(path):
    """{row: {side: {...}}} from one benchmark file: for each side its median
    time and spread, for the "paired" entry the median and spread of its ratio."""
    data = json.load(open(path))
    rows = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "aggregate" or b.get("aggregate_name") not in ("median", "cv", "stddev"):
            continue
        name = b["run_name"]
        real = name.endswith("/real_time")
        if real:
            name = name[: -len("/real_time")]
        row, side = name.rsplit("/", 1)
        entry = rows.setdefault(row, {}).setdefault(side, {"real": real})
        key = "real_time" if real else "cpu_time"
        entry["reps"] = b.get("repetitions", 0)
        if side == "paired":
            entry[b["aggregate_name"] + "_ratio"] = b.get("ratio")
        elif b["aggregate_name"] == "median":
            entry["ns"] = b[key] * TO_NS[b["time_unit"]]
        elif b["aggregate_name"] == "cv":
            entry["cv"] = b[key]  # a fraction, not a time
    return data.get("context", {}), rows


GROUP_ORDER = ["math", "info", "draw", "frame", "control"]


def row_key(row):
    """Groups in a fixed order, then by name with sizes compared as numbers."""
    group = row.split("/", 1)[0]
    parts = re.split(r"(\d+)", row)
    return (GROUP_ORDER.index(group) if group in GROUP_ORDER else len(GROUP_ORDER),
            [int(p) if p.isdigit() else p for p in parts])


def main():
    out, inputs = sys.argv[1], sys.argv[2:]
    lines = [
        "| row | project (median) | reference (median) | ratio | goal | met | instructions ratio |",
        "|---|---|---|---|---|---|---|",
    ]
    contexts = []
    missed = 0
    viewer = None
    instructions = {}
    for path in inputs:
        if path.endswith("instructions.json"):
            instructions = json.load(open(path))
    # Ratios from further processes' paired rows, by row.
    more_ratios = {}
    for path in inputs:
        if re.search(r"\.paired\d+\.json$", path):
            for row, sides in load_rows(path)[1].items():
                if "median_ratio" in sides.get("paired", {}):
                    more_ratios.setdefault(row, []).append(sides["paired"]["median_ratio"])
    for path in inputs:
        if path.endswith("viewer.json"):
            viewer = json.load(open(path))
            continue
        if path.endswith("instructions.json") or re.search(r"\.paired\d+\.json$", path):
            continue
        context, rows = load_rows(path)
        contexts.append(context)
        for row, sides in sorted(rows.items(), key=lambda item: row_key(item[0])):
            ours = sides.get("project")
            paired = sides.get("paired", {})
            others = [(k, v) for k, v in sides.items() if k not in ("project", "paired")]
            if not ours or len(others) != 1 or "ns" not in ours or "ns" not in others[0][1]:
                continue
            ref_name, ref = others[0]
            # The ratio is the paired one (the two sides timed alternately);
            # without it, the ratio of the two medians.
            runs = ([paired["median_ratio"]] if "median_ratio" in paired else []) + more_ratios.get(row, [])
            ratio = statistics.median(runs) if runs else ours["ns"] / ref["ns"]
            spread = 1.25 * (paired.get("stddev_ratio") or 0) / max(paired.get("reps", 1), 1) ** 0.5
            shown = "%.3f" % ratio
            if len(runs) > 1:
                shown += " (%.3f-%.3f)" % (min(runs), max(runs))
            goal = GOALS.get(row.split("/", 1)[0])
            if goal is None:
                met = ""
            elif ratio <= goal:
                met = "yes"
            elif ratio <= goal + max(EVEN, 2 * spread):
                met = "even"
            else:
                met = "**no**"
            missed += met == "**no**"
            label = row
            if ours["real"]:
                label += " (%.0f vs %.0f frames/s)" % (1e9 / ours["ns"], 1e9 / ref["ns"])
            noise = lambda e: " ±%.0f%%" % (100 * e["cv"]) if "cv" in e else ""
            ours_ir, ref_ir = instructions.get(row + "/project"), instructions.get(row + "/" + ref_name)
            ir = "%.2f" % (ours_ir / ref_ir) if ours_ir and ref_ir else ""
            lines.append(
                "| %s | %s%s | %s: %s%s | %s | %s | %s | %s |"
                % (label, fmt_time(ours["ns"]), noise(ours), ref_name, fmt_time(ref["ns"]), noise(ref),
                   shown, "" if goal is None else "<= %.2f" % goal, met, ir)
            )
    if viewer:
        goal = 1.05
        ratio = viewer["median_interval_ms"] / viewer["floor_ms"]
        missed += ratio > goal
        lines.append(
            "| viewer/timer interval (Xvfb, idle) | %.2f ms | floor: 20 ms + %.2f ms drawing = %.2f ms | %.3f | <= %.2f | %s | |"
            % (viewer["median_interval_ms"], viewer["median_draw_ms"], viewer["floor_ms"], ratio, goal,
               "yes" if ratio <= goal else "**no**")
        )
        lines.append("| viewer/CPU, %.0f s idle | %.1f%% of one core | %d frames | | | | |"
                     % (viewer["idle_s"], viewer["idle_cpu_percent"], viewer["idle_frames"]))
        lines.append("| viewer/CPU, %.0f s dragging | %.1f%% of one core | %d frames (%d by the timer) | | | | |"
                     % (viewer["drag_s"], viewer["drag_cpu_percent"], viewer["drag_frames"], viewer["drag_timer_frames"]))
    notes = []
    for c in contexts[:1]:
        notes.append("Machine: %s CPUs at %s MHz; load average when the benchmarks started: %s."
                     % (c.get("num_cpus"), c.get("mhz_per_cpu"),
                        ", ".join("%.2f" % x for x in c.get("load_avg", []))))
    notes.append("Times: each side alone, median over the repetitions of CPU time (real time for the Mesa "
                 "frame), ± the coefficient of variation. Ratio: project / reference with the two sides timed "
                 "alternately in slices of about 50 us, median over the pairs of slices, then over the "
                 "repetitions, then over three processes (their range in brackets). \"even\": above the goal by 0.005 or less (or by less than twice the "
                 "ratio's standard error). Instructions ratio: instructions executed per iteration, "
                 "project / reference, counted by callgrind (independent of load and code placement).")
    text = "\n".join(lines + [""] + notes) + "\n"
    sys.stdout.write(text)
    open(out, "w").write(text)
    print("%d ratio(s) above goal" % missed)
    sys.stdout.flush()


if __name__ == "__main__":
    main()
