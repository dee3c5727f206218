#!/usr/bin/env python3
"""Reads lines 'PAIR NAME map_ms frame_ms peak_kib' (or 'PAIR NAME failed') and prints, for the
pairs where both runs succeeded, the medians of scatter beside the baseline, and the median,
least and greatest ratio of scatter to the baseline within a pair. The two columns are headed
by the names given (scatter and baseline unless told). With --exec, the third figure is the
time to the program's own exec in ms (damage_clock's), whose difference within a pair is shown.
  startup_table.py [--exec] [SCATTER_NAME BASELINE_NAME]
With --check, it reads both clocks' lines of measure-startup.sh --run-sh --check, each begun
with its clock's name (damage_clock's with its execs, first exec, cores and program), and checks
what was measured: both sides pinned to CORES and running PROGRAM, the program's own exec the
last of several (taskset's first), and the two clocks' ratios of the controls drawn within
5 % of each other; its last line says what held, and it fails when anything did not.
  startup_table.py --check CORES PROGRAM"""
import statistics
import sys

args = sys.argv[1:]


def check(cores, program):
    lines = {"first_frame": {}, "damage_clock": {}}
    for line in sys.stdin:
        fields = line.split()
        if len(fields) >= 5 and fields[0] in lines and fields[3] != "failed":
            lines[fields[0]][(fields[1], fields[2])] = fields[3:]
    faults, execs_seen = [], True
    ratios = {}
    for clock, runs in lines.items():
        pairs = [p for p, name in runs if name == "scatter" and (p, "baseline") in runs]
        if not pairs:
            sys.exit(f"check failed: no pair of starts timed by {clock}")
        ratios[clock] = statistics.median(float(runs[(p, "scatter")][1]) / float(runs[(p, "baseline")][1])
                                          for p in pairs)
    for (pair, name), figures in sorted(lines["damage_clock"].items()):
        if len(figures) != 7:
            faults.append(f"pair {pair} {name}: damage_clock said {' '.join(figures)}")
            continue
        last, count, first, pinned, ran = float(figures[2]), int(figures[3]), float(figures[4]), figures[5], figures[6]
        if pinned != cores:
            faults.append(f"pair {pair} {name}: the program ran on cores {pinned}, not {cores}")
        if ran != program:
            faults.append(f"pair {pair} {name}: the program timed was {ran}, not {program}")
        if count == 0:
            execs_seen = False
        elif count < (3 if name == "scatter" else 2) or not last > first:
            faults.append(f"pair {pair} {name}: {count} execs, the last at {last} ms and the first at "
                          f"{first} ms: the program's own exec is not the last of taskset's and its own")
    agree = abs(ratios["first_frame"] - ratios["damage_clock"]) / ratios["first_frame"]
    if agree > 0.05:
        faults.append(f"the clocks' ratios {ratios['first_frame']:.2f} and {ratios['damage_clock']:.2f} "
                      f"differ by {agree:.0%}")
    for fault in faults:
        print(fault, file=sys.stderr)
    said = (f"both sides on cores {cores} running {program.rsplit('/', 1)[-1]}; "
            + ("the program's exec after taskset's" if execs_seen else "the execs not seen (no CAP_NET_ADMIN)")
            + f"; the clocks' ratios {ratios['first_frame']:.2f} and {ratios['damage_clock']:.2f}")
    if faults:
        sys.exit(f"check failed ({len(faults)} faults above): {said}")
    print(f"checked: {said}")


if args[:1] == ["--check"]:
    check(*args[1:3])
    sys.exit()
exec_times = args[:1] == ["--exec"]
args = args[1:] if exec_times else args
columns = args if len(args) == 2 else ["scatter", "baseline"]
runs = {}  # (pair, name) -> (map_ms, frame_ms, peak_kib)
for number, line in enumerate(sys.stdin, 1):
    fields = line.split()
    try:
        pair, name, mapped, frame, peak = fields[:5] if exec_times else fields
        runs[(pair, name)] = (float(mapped), float(frame), float(peak))
    except ValueError:
        print(f"left out, line {number}: {line.strip()}", file=sys.stderr)

pairs = sorted({p for p, _ in runs if (p, "scatter") in runs and (p, "baseline") in runs}, key=int)
if not pairs:
    sys.exit("no pair of runs succeeded")
s = [runs[(p, "scatter")] for p in pairs]
b = [runs[(p, "baseline")] for p in pairs]


def median(rows, i):
    return statistics.median(r[i] for r in rows)


print(f"{len(pairs)} pairs; medians, and the ratio within a pair: median (least - greatest)")
print(f"{'':24}{columns[0]:>10}{columns[1]:>10}   ratio")
for i, what in ((0, "exec to window mapped"), (1, "exec to controls drawn")):
    ratios = [x[i] / y[i] for x, y in zip(s, b)]
    print(f"{what:24}{median(s, i):>8.1f}ms{median(b, i):>8.1f}ms   "
          f"{statistics.median(ratios):.2f} ({min(ratios):.2f} - {max(ratios):.2f})")
if exec_times:
    if min(r[2] for r in s + b) < 0:
        print("exec of the program       not seen (the process connector needs CAP_NET_ADMIN)")
    else:
        more = [x[2] - y[2] for x, y in zip(s, b)]
        print(f"{'exec of the program':24}{median(s, 2):>8.1f}ms{median(b, 2):>8.1f}ms   "
              f"{statistics.median(more):+.1f} ms ({min(more):+.1f} - {max(more):+.1f})")
        # Whether the program itself, once started, takes longer one way than the other.
        own = [(x[1] - x[2]) / (y[1] - y[2]) for x, y in zip(s, b)]
        print(f"{'its exec to drawn':24}{statistics.median(r[1] - r[2] for r in s):>8.1f}ms"
              f"{statistics.median(r[1] - r[2] for r in b):>8.1f}ms   "
              f"{statistics.median(own):.2f} ({min(own):.2f} - {max(own):.2f})")
    sys.exit()
growth = [(x[2] - y[2]) / 1024 for x, y in zip(s, b)]
print(f"{'peak resident memory':24}{median(s, 2) / 1024:>8.1f}MB{median(b, 2) / 1024:>8.1f}MB   "
      f"{statistics.median(growth):+.1f} MB ({min(growth):+.1f} - {max(growth):+.1f})")
