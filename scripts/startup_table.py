#!/usr/bin/env python3
"""Reads lines 'PAIR NAME map_ms frame_ms peak_kib' (or 'PAIR NAME failed') and prints, for the
pairs where both runs succeeded, the medians of scatter beside the baseline, and the median,
least and greatest ratio of scatter to the baseline within a pair. The two columns are headed
by the names given (scatter and baseline unless told). With --exec, the third figure is the
time to the program's own exec in ms (damage_clock's), whose difference within a pair is shown.
  startup_table.py [--exec] [SCATTER_NAME BASELINE_NAME]"""
import statistics
import sys

args = sys.argv[1:]
exec_times = args[:1] == ["--exec"]
args = args[1:] if exec_times else args
columns = args if len(args) == 2 else ["scatter", "baseline"]
runs = {}  # (pair, name) -> (map_ms, frame_ms, peak_kib)
for number, line in enumerate(sys.stdin, 1):
    fields = line.split()
    try:
        pair, name, mapped, frame, peak = fields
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
