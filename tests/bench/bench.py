#!/usr/bin/env python3
"""Runs every benchmark under the checkout's Wine session and prints one table (`make bench`).

Each figure stands beside its floor measured in the same run, the ratio or difference, and its bar. Every
figure is a median, followed by the smallest and the largest of the repetitions it is the median of. A
figure and its floor are measured in turn, round by round; the ratio or difference is taken round by round
(each pair ran close together, so a machine that speeds up or slows down moves both) and its median is the
one the bar judges.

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

# ALSA's null device as the sound output, as the tests have it: Modify and Restore play their sounds
# through a device, as on a computer with a sound card, instead of failing to find one.
NULL_AUDIO = ROOT / "tests" / "windows" / "null_audio.conf"
ENV = {**os.environ, "ALSA_CONFIG_PATH": f"/usr/share/alsa/alsa.conf:{NULL_AUDIO}"}

IDLE_SECONDS = 20  # the idle bar is defined over this many seconds
IDLE_SETTLE_SECONDS = 3  # after the window has appeared: start-up is over well before

# Modify and Restore stay where they are. Their bars are the figures measured on 14 December 2026 (the
# largest median of the runs on a machine not busier than a load average of 3.5, rounded up), and twice
# that figure for Modify on the 10 MB list.
INSTALL_LISTS = {"32-line": "32-line list", "10MB": "10 MB list"}
INSTALL_BARS_MS = {
    ("modify", "32-line"): 9,
    ("restore", "32-line"): 9,
    ("modify", "10MB"): 2 * 110,
    ("restore", "10MB"): 12.5,
}


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run_windows(exe, *args):
    """Runs a Windows program in the session; returns its records (record.h) and its notes."""
    done = subprocess.run([str(SESSION), "exec", str(exe), *args], capture_output=True, text=True, env=ENV)
    if done.returncode != 0:
        sys.exit(f"{exe.name} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    records, notes = {}, []
    for line in done.stdout.splitlines():
        if line.startswith("#"):
            notes.append(line[1:].strip())
        elif line.strip():
            what, who, *values = line.split("\t")
            records[(what, who)] = [float(v) for v in values]
    return records, notes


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
            env={**ENV, "DISPLAY": display},
        )
        if found.stdout.strip():
            return
        time.sleep(0.1)
    sys.exit("no window appeared")


def idle_once(exe, display, wineserver, xvfb):
    """Per cent of a core used by the program, the wineserver and Xvfb over IDLE_SECONDS, window open."""
    launcher = subprocess.Popen(
        [str(SESSION), "exec", str(exe)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV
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
    """No symbol table and no debugging sections, by objdump's reading of the file's flags."""
    flags = subprocess.run(["x86_64-w64-mingw32-objdump", "-f", str(exe)], capture_output=True, text=True)
    return flags.returncode == 0 and not re.search(r"HAS_SYMS|HAS_DEBUG", flags.stdout)


def spread(values, digits, sign=""):
    def number(v):
        return f"{v:{sign}.{digits}f}"

    return f"{number(statistics.median(values))} ({number(min(values))}–{number(max(values))})"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, values, floor=None, compare=None, bar=None, digits=1):
        """compare: "diff" or "ratio", taken round by round against the floor; bar: (its text, a test given
        the median figure and the median comparison)."""
        versus, compared = "—", None
        if compare == "diff":
            pairs = [v - f for v, f in zip(values, floor)]
            versus, compared = spread(pairs, digits, "+"), statistics.median(pairs)
        elif compare == "ratio":
            pairs = [v / f for v, f in zip(values, floor)]
            versus, compared = spread(pairs, 3), statistics.median(pairs)
        verdict = "—" if bar is None else ("yes" if bar[1](statistics.median(values), compared) else "NO")
        floor_text = spread(floor, digits) if floor else "—"
        self.rows.append((figure, spread(values, digits), floor_text, versus, bar[0] if bar else "", verdict))

    def add_plain(self, figure, value, bar, met):
        self.rows.append((figure, value, "—", "—", bar, "yes" if met else "NO"))

    def print(self):
        header = ("figure", "median (min–max)", "floor, same run", "vs floor", "bar", "met")
        widths = [max(len(r[i]) for r in [header, *self.rows]) for i in range(len(header))]
        for row in [header, tuple("-" * w for w in widths), *self.rows]:
            print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())


def session_running():
    try:
        os.kill(int((STATE / "xvfb.pid").read_text()), 0)
        return True
    except (OSError, ValueError):
        return False


def measure(args, win64):
    """Runs every benchmark in the started session; returns their records by benchmark."""
    bench = win64 / "tests" / "bench"
    quendrix = win64 / "app" / "Quendrix.exe"
    floors = ["bare_window", "gdiplus_floor", "font_floor", "zoom_floor"]
    display = ":" + re.sub(r"\D", "", (STATE / "display").read_text())
    wineserver, xvfb = session_wineserver(), int((STATE / "xvfb.pid").read_text())

    print(f"start-up: {args.startup_runs} runs of each program, interleaved ...", file=sys.stderr)
    startup, _ = run_windows(
        bench / "startup_bench.exe",
        str(args.startup_runs),
        windows_path(quendrix),
        *(windows_path(bench / f"{f}.exe") for f in floors),
    )

    # One list per program and counter (the program, the wineserver, Xvfb), one value per round.
    print(f"idle: {args.idle_rounds} rounds of {IDLE_SECONDS} s each ...", file=sys.stderr)
    rounds = {"bare": [], "quendrix": []}
    for _ in range(args.idle_rounds):
        rounds["bare"].append(idle_once(bench / "bare_window.exe", display, wineserver, xvfb))
        rounds["quendrix"].append(idle_once(quendrix, display, wineserver, xvfb))
    idle = {who: [list(column) for column in zip(*samples)] for who, samples in rounds.items()}

    print("zoom-fade frames ...", file=sys.stderr)
    effect, effect_notes = run_windows(bench / "effect_bench.exe")
    print("Modify and Restore ...", file=sys.stderr)
    install, _ = run_windows(bench / "install_bench.exe", str(args.install_runs))
    return startup, idle, effect, effect_notes, install


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--startup-runs", type=int, default=11)
    parser.add_argument("--idle-rounds", type=int, default=3)
    parser.add_argument("--install-runs", type=int, default=25)
    args = parser.parse_args()
    win64, win32 = ROOT / "build" / "win64", ROOT / "build" / "win32"

    load_before = os.getloadavg()
    started = time.strftime("%Y-%m-%d %H:%M")
    session_was_running = session_running()
    subprocess.run([str(SESSION), "start"], check=True)
    try:
        startup, idle, effect, effect_notes, install = measure(args, win64)
    finally:
        if not session_was_running:
            subprocess.run([str(SESSION), "stop"])  # leave no Xvfb or wineserver behind
    load_after = os.getloadavg()

    table = Table()
    table.add(
        "start-up to idle, field filled (ms)",
        startup[("startup", "Quendrix.exe")],
        startup[("startup", "zoom_floor.exe")],
        "diff",
        ("≤ floor + 100", lambda _, difference: difference <= 100),
    )
    for name, what in [
        ("bare_window", "bare window"),
        ("gdiplus_floor", "… after GDI+ started"),
        ("font_floor", "… and one GDI+ font"),
    ]:
        table.add(f"  start-up floor step: {what} (ms)", startup[("startup", f"{name}.exe")])
    table.add(
        f"idle CPU over {IDLE_SECONDS} s, animation running (% of a core)",
        idle["quendrix"][0],
        idle["bare"][0],
        "diff",
        ("≤ 1.0", lambda cpu, _: cpu <= 1.0),
        digits=2,
    )
    for column, who in [(1, "wineserver"), (2, "Xvfb")]:
        table.add(
            f"  {who} meanwhile (% of a core)",
            idle["quendrix"][column],
            idle["bare"][column],
            "diff",
            digits=2,
        )
    frame_floor = effect[("frame", "floor")]
    table.add(
        "zoom-fade frame (µs)",
        effect[("frame", "effect")],
        frame_floor,
        "ratio",
        ("≤ 1.15× floor", lambda _, ratio: ratio <= 1.15),
    )
    table.add(
        "  frame floor with dispatch and 0 ms sleep (µs)",
        effect[("frame", "floor+dispatch")],
        frame_floor,
        "ratio",
    )
    table.add(
        "  whole show animation, 13 × 10 ms pauses (ms)",
        effect[("animation", "effect")],
        effect[("animation", "floor")],
        "ratio",
    )
    for (action, size), limit in INSTALL_BARS_MS.items():
        table.add(
            f"{action.capitalize()}, {INSTALL_LISTS[size]} (ms)",
            install[(action, size)],
            bar=(f"≤ {limit:g}", lambda ms, _, limit=limit: ms <= limit),
            digits=2,
        )
    for config in (win64, win32):
        exe = config / "app" / "Quendrix.exe"
        size = f"{exe.stat().st_size / 1024:.0f}" if exe.exists() else "not built"
        met = exe.exists() and stripped(exe)
        table.add_plain(f"release Quendrix.exe, {config.name} (KB)", size, "stripped", met)

    print(
        f"Quendrix benchmarks, {started}, {os.cpu_count()} cores; "
        f"load average {load_before[0]:.2f} before, {load_after[0]:.2f} after"
    )
    table.print()
    for note in effect_notes:
        print(f"note (zoom-fade): {note}")


if __name__ == "__main__":
    main()
