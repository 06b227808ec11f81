#!/usr/bin/env python3
"""Times `tidewell-cli archive create/extract` against `gzip -1` / `gzip -d` on a file of mixed
content (half text-like, half random), as whole commands: several runs, medians, ratios and peak
memory. Usage: bench/archive_bench.py [--size-mib 256] [--runs 5] [--cli PATH]"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_cli():
    build = os.path.join(ROOT, "build-bench")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DTIDEWELL_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "tidewell-cli"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "src", "app", "tidewell-cli")


def make_input(path, size):
    """Blocks of 1 MiB alternate between log-like text and random bytes."""
    rng = random.Random(20261213)
    words = ("main engine cylinder unit exhaust valve overhaul running hours filter changed gasket "
             "pump seal inspected ok signed out chief engineer").split()
    block = 1 << 20
    with open(path, "wb") as out:
        for i in range(size // block):
            if i % 2 == 0:
                lines = []
                length = 0
                while length < block:
                    line = "%05d %s\n" % (rng.randrange(100000), " ".join(rng.choice(words) for _ in range(10)))
                    lines.append(line)
                    length += len(line)
                out.write("".join(lines).encode()[:block])
            else:
                out.write(os.urandom(block))


def timed(cmd, stdout=None, stdin=None):
    """Wall time of the command, and its peak RSS as GNU time reports it (a forked child's own
    rusage would count the memory it had before exec)."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + cmd,
                              stdout=stdout or subprocess.DEVNULL, stdin=stdin, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit("failed: %s: %s" % (" ".join(cmd), proc.stderr.decode()))
        return elapsed, int(report.read().strip().splitlines()[-1]) / 1024.0


def median_run(runs, fn):
    results = [fn() for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size-mib", type=int, default=256)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cli")
    args = ap.parse_args()
    cli = args.cli or build_cli()
    work = tempfile.mkdtemp(prefix="twbench")
    try:
        data = os.path.join(work, "mixed.bin")
        make_input(data, args.size_mib << 20)
        archive = os.path.join(work, "mixed.bak")
        gz = os.path.join(work, "mixed.bin.gz")

        def tw_create():
            return timed([cli, "archive", "create", archive, data])

        def gzip_create():
            with open(gz, "wb") as out:
                return timed(["gzip", "-1", "-c", data], stdout=out)

        def tw_extract():
            target = os.path.join(work, "out")
            shutil.rmtree(target, ignore_errors=True)
            return timed([cli, "archive", "extract", archive, "--to", target])

        def gzip_extract():
            with open(gz, "rb") as src, open(os.path.join(work, "gunzipped.bin"), "wb") as out:
                return timed(["gzip", "-d", "-c"], stdout=out, stdin=src)

        results = {}
        for name, fn in (("tidewell create", tw_create), ("gzip -1", gzip_create),
                         ("tidewell extract", tw_extract), ("gzip -d", gzip_extract)):
            results[name] = median_run(args.runs, fn)
        mib = args.size_mib
        print("input: %d MiB mixed (half text-like, half random), %d runs each, cores: %d" %
              (mib, args.runs, os.cpu_count()))
        for name, (secs, rss) in results.items():
            print("  %-17s median %6.3f s  %7.1f MiB/s  peak RSS %6.1f MiB" % (name, secs, mib / secs, rss))
        print("  archive %.1f MiB, gzip -1 %.1f MiB" % (os.path.getsize(archive) / 2**20, os.path.getsize(gz) / 2**20))
        print("  create speed-up over gzip -1:  %.2fx" % (results["gzip -1"][0] / results["tidewell create"][0]))
        print("  extract speed-up over gzip -d: %.2fx" % (results["gzip -d"][0] / results["tidewell extract"][0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
