#!/usr/bin/python3
"""One table of the benchmark rows at -O2 and -O3 side by side, from the
folders scripts/bench.sh fills (OUT/O2, OUT/O3): each row's paired ratio
(project / reference, the median over repetitions of the counter "ratio"),
each side's median time, and the instructions per iteration of each side.
A ratio above its goal is a miss; the headline counts them.

Usage: table.py OUT        (writes OUT/table.md and prints it)
"""
import json
import os
import re
import sys

LEVELS = ("O2", "O3")
# Goals by row; rows under info/ and control/ have none.
GOALS = [
    # Each entry's (component's) sum starts from 0 as defined: one more addition
    # than GLM's per sum, and 0 + -0 is +0 where GLM gives -0. normalize tests
    # for length 0, which GLM divides by: a compare and a branch per vector.
    (r"^math/(multiply|transform|dot|normalize)$", 1.10),
    (r"^math/", 1.00),
    (r"^(draw|frame)/", 1.05),
    (r"^viewer/(timer interval|CPU per frame)", 1.05),
    (r"^offscreen/(face|lit_mesh) (time|CPU) per frame", 1.05),
    # 500 frames of the face (ten seconds of scene) as a GIF in a fifth of that.
    (r"^offscreen/GIF of the face", 0.20),
    # quorvane-live: the save of a one-file scene to its new build's first
    # frame, in seconds (the ratio column holds the seconds); frames after a
    # reload against those before it.
    (r"^live/save to first frame", 1.00),
    (r"^live/(frame time|CPU per frame) after / before a reload", 1.05),
    # A change to the recorder, timed beside the build before it (--before).
    (r"^offscreen/after / before: ", 1.05),
    # A model drawn from its vertex buffer, against the same buffer drawn by hand.
    (r"^offscreen/retained mesh", 1.10),
    (r"^load/loadModel", 1.20),
]
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def goal_of(row):
    return next((g for pattern, g in GOALS if re.search(pattern, row)), None)


def fmt_time(ns):
    return "%.3f ms" % (ns / 1e6) if ns >= 1e6 else "%.2f us" % (ns / 1e3) if ns >= 1e3 else "%.1f ns" % ns


def load_level(folder):
    """{row: {"ratio": r, "sides": {side: ns}}} and the run's context."""
    rows, context = {}, {}
    for name in ("math", "draw", "frame"):
        path = os.path.join(folder, name + ".json")
        if not os.path.exists(path):
            continue
        data = json.load(open(path))
        context = context or data.get("context", {})
        for b in data["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            name = re.sub(r"/(real_time|iterations:\d+)$", "", b["run_name"])
            row, side = name.rsplit("/", 1)
            entry = rows.setdefault(row, {"sides": {}})
            if side == "paired":
                entry["ratio"] = b["ratio"]
            else:
                key = "real_time" if b["run_name"].endswith("/real_time") else "cpu_time"
                entry["sides"][side] = b[key] * TO_NS[b["time_unit"]]
    instructions = {}
    path = os.path.join(folder, "instructions.json")
    if os.path.exists(path):
        instructions = json.load(open(path))
    for row, entry in rows.items():
        reference = [s for s in entry["sides"] if s != "project"]
        ours, theirs = instructions.get(row + "/project"), reference and instructions.get(row + "/" + reference[0])
        if ours and theirs:
            entry["instructions"] = ours / theirs
    path = os.path.join(folder, "viewer.json")
    if os.path.exists(path):
        v = json.load(open(path))
        for row, key, unit in (("viewer/timer interval", "interval_ms", "ms"),
                               ("viewer/CPU per frame", "cpu_ms_per_frame", "ms"),
                               ("info/viewer drawing per frame", "draw_ms", "ms")):
            rows[row] = {"ratio": v[key + "_ratio"],
                         "sides": {"project": v["viewer"][key] * 1e6, "hand": v["hand"][key] * 1e6}}
    path = os.path.join(folder, "offscreen.json")
    if os.path.exists(path):
        o = json.load(open(path))
        for scene in ("face", "lit_mesh"):
            x = o[scene]
            rows["offscreen/%s time per frame" % scene] = {
                "ratio": x["ratio"],
                "sides": {"project": x["recorder_s_per_frame"] * 1e9, "minimal": x["reference_s_per_frame"] * 1e9}}
            rows["offscreen/%s CPU per frame" % scene] = {
                "ratio": x["cpu_ratio"],
                "sides": {"project": x["recorder_cpu_s_per_frame"] * 1e9,
                          "minimal": x["reference_cpu_s_per_frame"] * 1e9}}
            # The whole run, process start included: the recorder's own
            # process and the program's GLUT and X libraries come on top.
            for what, key in (("time", "whole"), ("CPU", "whole_cpu")):
                rows["info/offscreen %s whole %d-frame run %s" % (scene, x["whole_run_frames"], what)] = {
                    "ratio": x[key + "_ratio"],
                    "sides": {"project": x["whole_recorder_" + ("cpu_s" if what == "CPU" else "s")] * 1e9,
                              "minimal": x["whole_reference_" + ("cpu_s" if what == "CPU" else "s")] * 1e9}}
        rows["offscreen/GIF of the face, 500 frames / scene time"] = {
            "ratio": o["gif"]["ratio"],
            "sides": {"project": o["gif"]["seconds"] * 1e9, "scene": o["gif"]["scene_seconds"] * 1e9}}
        if "gif_lit_mesh" in o:  # no frame of it repeats: every one encoded
            rows["info/offscreen GIF of lit_mesh, 500 frames / scene time"] = {
                "ratio": o["gif_lit_mesh"]["ratio"],
                "sides": {"project": o["gif_lit_mesh"]["seconds"] * 1e9,
                          "scene": o["gif_lit_mesh"]["scene_seconds"] * 1e9}}
        for name, x in o.get("before_and_after", {}).items():
            rows["offscreen/after / before: %s" % name] = {
                "ratio": x["ratio"], "sides": {"after": x["after_s"] * 1e9, "before": x["before_s"] * 1e9}}
            rows["info/offscreen after / before CPU: %s" % name] = {
                "ratio": x["cpu_ratio"], "sides": {"after": x["after_cpu_s"] * 1e9, "before": x["before_cpu_s"] * 1e9}}
    path = os.path.join(folder, "retained.json")
    if os.path.exists(path):
        r = json.load(open(path))
        for key, x in r.items():
            if not isinstance(x, dict) or "triangles" not in x or key == "load":
                continue
            for what, ratio, ours, theirs in (("time", "ratio", "project_s_per_frame", "reference_s_per_frame"),
                                              ("CPU", "cpu_ratio", "project_cpu_s_per_frame",
                                               "reference_cpu_s_per_frame")):
                rows["offscreen/retained mesh %d triangles %s per frame" % (x["triangles"], what)] = {
                    "ratio": x[ratio], "sides": {"project": x[ours] * 1e9, "hand": x[theirs] * 1e9}}
        if "load" in r:
            x = r["load"]
            rows["load/loadModel %d-triangle OBJ and its upload" % x["triangles"]] = {
                "ratio": x["ratio"], "sides": {"project": x["project_s"] * 1e9, "tinyobjloader": x["reference_s"] * 1e9}}
    path = os.path.join(folder, "live.json")
    if os.path.exists(path):
        v = json.load(open(path))
        rows["live/save to first frame, s (beside the compile alone)"] = {
            "ratio": v["save_to_first_frame_s"]["median"],
            "sides": {"project": v["save_to_first_frame_s"]["median"] * 1e9,
                      "compile": v["compile_alone_s"]["median"] * 1e9}}
        rows["live/frame time after / before a reload"] = {
            "ratio": v["frame_ratio"]["median"],
            "sides": {"after": v["frame_ms"]["after"] * 1e6, "before": v["frame_ms"]["before"] * 1e6}}
        rows["live/CPU per frame after / before a reload"] = {
            "ratio": v["cpu_ratio"]["median"],
            "sides": {"after": v["cpu_ms_per_frame"]["after"] * 1e6, "before": v["cpu_ms_per_frame"]["before"] * 1e6}}
        rows["info/live ordinary build of the scene / compile alone"] = {
            "ratio": v["ordinary_build_s"]["median"] / v["compile_alone_s"]["median"],
            "sides": {"project": v["ordinary_build_s"]["median"] * 1e9, "compile": v["compile_alone_s"]["median"] * 1e9}}
    return rows, context


def row_key(row):
    order = ["math", "draw", "frame", "viewer", "offscreen", "load", "live", "info", "control"]
    group = row.split("/", 1)[0]
    return (order.index(group) if group in order else len(order),
            [int(p) if p.isdigit() else p for p in re.split(r"(\d+)", row)])


def main():
    out = sys.argv[1]
    levels = {level: load_level(os.path.join(out, level)) for level in LEVELS}
    names = sorted({row for rows, _ in levels.values() for row in rows}, key=row_key)
    lines = ["| row | goal | -O2 ratio | -O3 ratio | -O2 project / reference | -O3 project / reference "
             "| instructions -O2 / -O3 |", "|---|---|---|---|---|---|---|"]
    misses, goals = [], 0
    for row in names:
        goal = goal_of(row)
        cells, times, instr = [], [], []
        for level in LEVELS:
            entry = levels[level][0].get(row)
            if not entry or "ratio" not in entry:
                cells.append("")
                times.append("")
                instr.append("")
                continue
            ratio = entry["ratio"]
            cell = "%.3f" % ratio
            if goal is not None:
                goals += 1
                if ratio > goal:
                    misses.append("%s at -%s: %.3f (goal %.2f)" % (row, level, ratio, goal))
                    cell = "**%s miss**" % cell
            cells.append(cell)
            sides = entry["sides"]
            reference = [s for s in sides if s != "project"]
            times.append("%s / %s: %s" % (fmt_time(sides["project"]), reference[0], fmt_time(sides[reference[0]]))
                         if "project" in sides and reference else "")
            instr.append("%.2f" % entry["instructions"] if "instructions" in entry else "")
        lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            row, "" if goal is None else "<= %.2f" % goal, cells[0], cells[1], times[0], times[1],
            " / ".join(instr) if any(instr) else ""))
    context = levels["O3"][1] or levels["O2"][1]
    head = ["**%d of %d ratios above their goal**%s" % (len(misses), goals, ":" if misses else ".")]
    head += ["- " + m for m in misses]
    head += ["", "Machine: %s CPUs at %s MHz." % (context.get("num_cpus"), context.get("mhz_per_cpu")), ""]
    text = "\n".join(head + lines) + "\n"
    open(os.path.join(out, "table.md"), "w").write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
