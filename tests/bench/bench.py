#!/usr/bin/env python3
"""Runs every benchmark under the checkout's Wine session and prints one table (`make bench`).

Each figure stands beside its floor measured in the same run, the ratio or difference, and its bar. Every
figure is a median; the spread is the smallest and the largest of the repetitions it is the median of.

Idle CPU is read from /proc/<pid>/stat of the Wine process (user + system time of all its threads), not
from GetProcessTimes: Wine 8 answers GetProcessTimes with the calling process's own times whatever process
it is asked about. The same counters of the session's own wineserver and Xvfb show what the window costs
them over the same seconds; both serve the whole session, so the bare window's run beside it is their floor.
"""
import argparse
import os
import pathlib
import re
import signal
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
SESSION = ROOT / "tools" / "wine-session.sh"
STATE = pathlib.Path(os.environ.get("QUENDRIX_WINE_DIR", ROOT / "build" / "wine")).resolve()

IDLE_SECONDS = 20  # the idle bar is defined over this many seconds
IDLE_SETTLE_SECONDS = 3  # after the window has appeared: start-up is over well before

# Modify and Restore stay where they are: medians measured on this machine when the bars were set.
MODIFY_SHORT_MS = 0
RESTORE_SHORT_MS = 0
MODIFY_LONG_MS = 0
RESTORE_LONG_MS = 0


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run_windows(exe, *args):
    """Runs a Windows program in the session; returns its records (tab-separated lines) and its notes."""
    done = subprocess.run([str(SESSION), "exec", str(exe), *args], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{exe.name} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    records, notes = {}, []
    for line in done.stdout.splitlines():
        if line.startswith("#"):
            notes.append(line[1:].strip())
        elif line.strip():
            *key, median, low, high = line.split("\t")
            records[tuple(key)] = (float(median), float(low), float(high))
    return records, notes


def summary(values):
    return (statistics.median(values), min(values), max(values))


def cpu_seconds(pid):
    """User + system seconds of a process, all its threads, from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2 :].split()  # from the third field on; the name may hold spaces
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def session_wineserver():
    prefix = f"WINEPREFIX={STATE / 'prefix'}".encode()
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if (entry / "comm").read_text().startswith("wineserver") and prefix in (
                entry / "environ"
            ).read_bytes().split(b"\0"):
                return int(entry.name)
        except OSError:
            continue
    sys.exit("no wineserver of this session")


def child_named(parent, name, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            children = pathlib.Path(f"/proc/{parent}/task/{parent}/children").read_text().split()
        except OSError:
            children = []
        for child in children:
            try:
                if pathlib.Path(f"/proc/{child}/comm").read_text().strip() == name[:15]:
                    return int(child)
            except OSError:
                pass
        time.sleep(0.05)
    sys.exit(f"{name} did not start")


def wait_for_window(display, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Quendrix$"],
            capture_output=True,
            env={**os.environ, "DISPLAY": display},
        )
        if found.stdout.strip():
            return
        time.sleep(0.1)
    sys.exit("no window appeared")


def idle_once(exe, display, wineserver, xvfb):
    """Per cent of a core used by the program, the wineserver and Xvfb over IDLE_SECONDS, window open."""
    launcher = subprocess.Popen(
        [str(SESSION), "exec", str(exe)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    pid = child_named(launcher.pid, exe.name)
    try:
        wait_for_window(display)
        time.sleep(IDLE_SETTLE_SECONDS)
        pids = (pid, wineserver, xvfb)
        start, before = time.monotonic(), [cpu_seconds(p) for p in pids]
        time.sleep(IDLE_SECONDS)
        end, after = time.monotonic(), [cpu_seconds(p) for p in pids]
    finally:
        os.kill(pid, signal.SIGTERM)
        launcher.wait(timeout=20)
    return [100 * (a - b) / (end - start) for a, b in zip(after, before)]


def stripped(exe):
    flags = subprocess.run(["x86_64-w64-mingw32-objdump", "-f", str(exe)], capture_output=True, text=True)
    return flags.returncode == 0 and not re.search(r"HAS_SYMS|HAS_DEBUG", flags.stdout)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, floor=None, compare=None, bar="", met=None, digits=1):
        """compare: 'diff' or 'ratio' of the medians; met: None where there is no bar."""
        def fmt(s):
            return f"{s[0]:.{digits}f} ({s[1]:.{digits}f}–{s[2]:.{digits}f})" if s else "—"

        versus = "—"
        if floor and compare == "diff":
            versus = f"{value[0] - floor[0]:+.{digits}f}"
        elif floor and compare == "ratio":
            versus = f"{value[0] / floor[0]:.3f}×"
        verdict = "—" if met is None else ("yes" if met else "NO")
        self.rows.append((figure, fmt(value), fmt(floor), versus, bar, verdict))

    def note_row(self, figure, value, bar, met):
        self.rows.append((figure, value, "—", "—", bar, "yes" if met else "NO"))

    def print(self):
        header = ("figure", "median (min–max)", "floor, same run", "vs floor", "bar", "met")
        widths = [max(len(r[i]) for r in [header, *self.rows]) for i in range(len(header))]
        for row in [header, tuple("-" * w for w in widths), *self.rows]:
            print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--startup-runs", type=int, default=11)
    parser.add_argument("--idle-rounds", type=int, default=3)
    parser.add_argument("--install-runs", type=int, default=15)
    args = parser.parse_args()

    win64, win32 = ROOT / "build" / "win64", ROOT / "build" / "win32"
    bench = win64 / "tests" / "bench"
    quendrix = win64 / "app" / "Quendrix.exe"
    floors = ["bare_window", "gdiplus_floor", "font_floor", "zoom_floor"]

    subprocess.run([str(SESSION), "start"], check=True)
    display = ":" + re.sub(r"\D", "", (STATE / "display").read_text())
    wineserver, xvfb = session_wineserver(), int((STATE / "xvfb.pid").read_text())
    load_before = os.getloadavg()
    started = time.strftime("%Y-%m-%d %H:%M")

    print(f"start-up: {args.startup_runs} runs of each program, interleaved ...", file=sys.stderr)
    startup, _ = run_windows(
        bench / "startup_bench.exe",
        str(args.startup_runs),
        windows_path(quendrix),
        *(windows_path(bench / f"{f}.exe") for f in floors),
    )

    print(f"idle: {args.idle_rounds} rounds of {IDLE_SECONDS} s, bare window and Quendrix ...", file=sys.stderr)
    idle = {"bare": [], "quendrix": []}
    for _ in range(args.idle_rounds):
        idle["bare"].append(idle_once(bench / "bare_window.exe", display, wineserver, xvfb))
        idle["quendrix"].append(idle_once(quendrix, display, wineserver, xvfb))

    def idle_figure(who, column):
        return summary([sample[column] for sample in idle[who]])

    print("zoom-fade frames ...", file=sys.stderr)
    effect, effect_notes = run_windows(bench / "effect_bench.exe")
    print("Modify and Restore ...", file=sys.stderr)
    install, _ = run_windows(bench / "install_bench.exe", str(args.install_runs))
    load_after = os.getloadavg()

    table = Table()
    app_start, zoom = startup[("startup", "Quendrix.exe")], startup[("startup", "zoom_floor.exe")]
    table.add("start-up to idle, field filled (ms)", app_start, zoom, "diff", "≤ floor + 100",
              app_start[0] <= zoom[0] + 100)
    for name, what in [("bare_window", "bare window"), ("gdiplus_floor", "… after GDI+ started"),
                       ("font_floor", "… and one GDI+ font")]:
        table.add(f"  start-up floor step: {what} (ms)", startup[("startup", f"{name}.exe")])
    cpu = idle_figure("quendrix", 0)
    table.add(f"idle CPU over {IDLE_SECONDS} s, animation running (% of a core)", cpu, idle_figure("bare", 0),
              "diff", "≤ 1.0", cpu[0] <= 1.0, digits=2)
    table.add("  wineserver meanwhile (% of a core)", idle_figure("quendrix", 1), idle_figure("bare", 1), "diff",
              digits=2)
    table.add("  Xvfb meanwhile (% of a core)", idle_figure("quendrix", 2), idle_figure("bare", 2), "diff",
              digits=2)
    frame, frame_floor = effect[("frame", "effect")], effect[("frame", "floor")]
    table.add("zoom-fade frame (µs)", frame, frame_floor, "ratio", "≤ 1.15× floor",
              frame[0] <= 1.15 * frame_floor[0])
    table.add("  frame floor with dispatch and 0 ms sleep (µs)", effect[("frame", "floor+dispatch")],
              frame_floor, "ratio")
    table.add("  whole show animation, 13 × 10 ms pauses (ms)", effect[("animation", "effect")],
              effect[("animation", "floor")], "ratio")
    for key, label, bar in [
        (("modify", "32-line"), "Modify, 32-line list (ms)", MODIFY_SHORT_MS),
        (("restore", "32-line"), "Restore, 32-line list (ms)", RESTORE_SHORT_MS),
        (("modify", "10MB"), "Modify, 10 MB list (ms)", 2 * MODIFY_LONG_MS),
        (("restore", "10MB"), "Restore, 10 MB list (ms)", RESTORE_LONG_MS),
    ]:
        table.add(label, install[key], bar=f"≤ {bar:g}", met=install[key][0] <= bar, digits=2)
    for config in (win64, win32):
        exe = config / "app" / "Quendrix.exe"
        size = f"{exe.stat().st_size / 1024:.0f}" if exe.exists() else "not built"
        table.note_row(f"release Quendrix.exe, {config.name} (KB)", size, "stripped", exe.exists() and stripped(exe))

    print(f"Quendrix benchmarks, {started}, {os.cpu_count()} cores; load average "
          f"{load_before[0]:.2f} before, {load_after[0]:.2f} after")
    table.print()
    for note in effect_notes:
        print(f"note (zoom-fade): {note}")


if __name__ == "__main__":
    main()
