#!/usr/bin/env python3
"""Times `tidewell-cli report ... --pdf` on the register of a large ship (10,000 components,
40,000 jobs, 1,000,000 history rows, made by `large_vessel` on first use in
BUILD/bench-data/register): the component list, a year of completed jobs, all ten years of them
and the job orders, as whole commands: median wall and CPU time of several runs, peak resident
memory and the page count.
Usage: bench/report_bench.py [--runs 3] [--build DIR]"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TODAY = "2026-12-13"
REPORTS = [
    ("component list", ["components"]),
    ("completed jobs, one year", ["completed-jobs", "--from-date", "2025-12-13", "--to-date", TODAY]),
    ("completed jobs, ten years", ["completed-jobs", "--from-date", "2016-12-13", "--to-date", TODAY]),
    ("job orders, expired now", ["joborders"]),
]


def build(folder):
    subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DTIDEWELL_BUILD_TESTS=OFF", "-DTIDEWELL_BUILD_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "--target", "tidewell-cli", "large_vessel"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(folder, "src", "app", "tidewell-cli"), os.path.join(folder, "bench", "large_vessel")


def timed(cmd):
    """Wall time, CPU time (user + system), peak RSS (MiB) as GNU time reports them, and the
    command's JSON output. CPU time tells more than wall time on a machine shared with others."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report.name] + cmd,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit("failed: %s: %s" % (" ".join(cmd), proc.stderr.decode()))
        rss, user, system = report.read().strip().splitlines()[-1].split()
        return elapsed, float(user) + float(system), int(rss) / 1024.0, json.loads(proc.stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    args = ap.parse_args()
    cli, generator = build(args.build)
    data = os.path.join(args.build, "bench-data", "register")
    print("register:", subprocess.run([generator, data], check=True, stdout=subprocess.PIPE).stdout.decode().strip())
    out = tempfile.mkdtemp(prefix="twreport")
    print("%-28s %7s %8s %8s %9s" % ("report", "pages", "wall s", "cpu s", "peak MiB"))
    for name, report in REPORTS:
        pdf = os.path.join(out, report[0] + ".pdf")
        runs = [timed([cli, "--data-dir", data, "--today", TODAY, "report"] + report + ["--pdf", pdf])
                for _ in range(args.runs)]
        print("%-28s %7d %8.2f %8.2f %9.1f" % (name, runs[0][3]["pages"], statistics.median(r[0] for r in runs),
                                               statistics.median(r[1] for r in runs), max(r[2] for r in runs)))
        os.remove(pdf)
    os.rmdir(out)


if __name__ == "__main__":
    main()
