#!/usr/bin/python3
"""Draws a run recorded with `drift --telemetry FILE.csv`: the car's path seen from above with
its drifting stretches coloured, and its speed over time with the drifting frames shaded.

    scripts/plot_telemetry.py run.csv run.png [--scene "City Same"]

Only frames with a player's car are drawn; --scene keeps the frames of one scene."""
import argparse
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402


def read_rows(path, scene):
    rows = []
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if not row["x"] or (scene and row["scene"] != scene):
                continue
            rows.append({
                "t": float(row["time"]), "x": float(row["x"]), "z": float(row["z"]),
                "speed": abs(float(row["speed_kmh"])), "drifting": row["drifting"] == "1",
                "chain": float(row["chain_time"]), "money": int(row["money"]),
            })
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("png")
    parser.add_argument("--scene", default="")
    args = parser.parse_args()
    rows = read_rows(args.csv, args.scene)
    if len(rows) < 2:
        sys.exit("plot_telemetry: the file has fewer than two frames with a car")

    fig, (top, speed) = plt.subplots(1, 2, figsize=(14, 6), gridspec_kw={"width_ratios": [1.1, 1]})
    segments = [[(a["x"], a["z"]), (b["x"], b["z"])] for a, b in zip(rows, rows[1:])]
    colours = ["#ff7a1a" if b["drifting"] else "#3b6fb6" for b in rows[1:]]
    top.add_collection(LineCollection(segments, colors=colours, linewidths=2.2))
    top.plot(rows[0]["x"], rows[0]["z"], "o", color="#2a9d3c", label="start")
    top.plot(rows[-1]["x"], rows[-1]["z"], "s", color="#b02a2a", label="end")
    top.plot([], [], color="#ff7a1a", lw=2.2, label="drifting")
    top.plot([], [], color="#3b6fb6", lw=2.2, label="gripping")
    top.set_aspect("equal", adjustable="datalim")
    top.autoscale()
    top.set_xlabel("x (m)")
    top.set_ylabel("z (m)")
    top.set_title("Path seen from above")
    top.legend(loc="best", fontsize=9)
    top.grid(alpha=0.3)

    t0 = rows[0]["t"]
    times = [r["t"] - t0 for r in rows]
    speed.plot(times, [r["speed"] for r in rows], color="#333333", lw=1.4, label="speed")
    speed.fill_between(times, 0, max(r["speed"] for r in rows) * 1.05,
                       where=[r["drifting"] for r in rows], color="#ff7a1a", alpha=0.25, step="mid",
                       label="drifting")
    speed.set_xlabel("time (s)")
    speed.set_ylabel("speed (km/h)")
    drifted = sum(b["t"] - a["t"] for a, b in zip(rows, rows[1:]) if b["drifting"])
    earned = rows[-1]["money"] - rows[0]["money"]
    speed.set_title(f"Speed: {times[-1]:.1f} s, {drifted:.1f} s drifting, money {earned:+d}")
    speed.legend(loc="lower right", fontsize=9)
    speed.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(args.png, dpi=110)


if __name__ == "__main__":
    main()
