#!/usr/bin/env python3
"""Reads lines 'NAME map_ms frame_ms peak_kib' and prints the medians of scatter beside the
baseline, with their ratios."""
import statistics
import sys

rows = {}
for line in sys.stdin:
    name, mapped, frame, peak = line.split()
    rows.setdefault(name, []).append((float(mapped), float(frame), int(peak)))
medians = {name: [statistics.median(r[i] for r in runs) for i in range(3)] for name, runs in rows.items()}
s, b = medians["scatter"], medians["baseline"]
print(f"{len(rows['scatter'])} runs of each, alternately; medians")
print(f"{'':26}{'scatter':>10}{'baseline':>10}{'ratio':>9}")
print(f"{'exec to window mapped':26}{s[0]:>8.1f}ms{b[0]:>8.1f}ms{s[0] / b[0]:>9.2f}")
print(f"{'exec to controls drawn':26}{s[1]:>8.1f}ms{b[1]:>8.1f}ms{s[1] / b[1]:>9.2f}")
print(f"{'peak resident memory':26}{s[2] / 1024:>8.1f}MB{b[2] / 1024:>8.1f}MB{(s[2] - b[2]) / 1024:>+7.1f}MB")
