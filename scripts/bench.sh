#!/usr/bin/env bash
# Builds a Release tree in build-bench/, makes the register of a large ship once (in
# build-bench/bench-data/), runs every benchmark and prints each figure next to its goal and,
# where one applies, next to plain sqlite3 running the same selection.
#   bash scripts/bench.sh            all benchmarks
#   TIDEWELL_BENCH_RUNS=3 bash scripts/bench.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-bench"
RUNS="${TIDEWELL_BENCH_RUNS:-5}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_BUILD_TESTS=OFF \
    -DTIDEWELL_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target search_bench upgrade_bench gui_bench large_vessel tidewell-cli \
    tidewell-office
cd "$BUILD"
export QT_QPA_PLATFORM=offscreen

echo "== core queries (made on first use: the large register and its search index)"
./bench/search_bench --benchmark_repetitions=1 2>/dev/null | grep -E '^(Benchmark|-|[A-Z])'

echo
echo "== the desktop program, in-process and offscreen (median of $RUNS)"
# The offscreen platform's notes go to a file of their own.
./bench/gui_bench --runs "$RUNS" 2>gui_bench.log | tee gui_bench.txt

DATA="$BUILD/bench-data/gui"
echo
echo "== files"
python3 - "$DATA" <<'PY'
import os, sys
d = sys.argv[1]
def mib(name):
    p = os.path.join(d, name)
    return os.path.getsize(p) / 2**20 if os.path.exists(p) else 0
print(f"register Tidewell.mdb     {mib('Tidewell.mdb'):8.1f} MiB   goal: the data only (no search index)")
print(f"search index .search      {mib('Tidewell.search'):8.1f} MiB   beside it, never copied")
print(f"safety copy Tidewell._mdb {mib('Tidewell._mdb'):8.1f} MiB")
PY

echo
# The desktop benchmark's safety copies are still being written out: let that finish first.
sync
echo "== tidewell-cli against plain sqlite3 (whole processes, median of at least 11)"
python3 - "$DATA" "$ROOT/bench/raw" "$RUNS" <<'PY'
import os, shutil, statistics, subprocess, sys, time
data, raw, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
cli = ["./src/app/tidewell-cli", "--data-dir", data, "--today", "2026-12-13"]
db = data + "/Tidewell.mdb"
def seconds(cmd, **kw):
    t = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, **kw)
    return time.perf_counter() - t
# Most of a short command's time is the loading of its shared libraries.
def libraries(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if line.strip())
print(f"shared libraries: tidewell-cli {libraries(cli[0])}, "
      f"tidewell-cli-full {libraries('./src/app/tidewell-cli-full')}, "
      f"sqlite3 {libraries(shutil.which('sqlite3'))}")
for verb in ("expired", "tasklist"):
    with open(f"{raw}/{verb}.sql") as sql:
        text = sql.read().encode()
    # One round untimed, so that neither pays alone for reading the register into the cache
    # after the desktop benchmark; then turn about, so that both see the same load.
    seconds(cli + [verb])
    seconds(["sqlite3", "-readonly", "-json", db], input=text)
    ours, plain = [], []
    for _ in range(max(runs, 11)):
        ours.append(seconds(cli + [verb]))
        plain.append(seconds(["sqlite3", "-readonly", "-json", db], input=text))
    ours, plain = statistics.median(ours) * 1000, statistics.median(plain) * 1000
    print(f"tidewell-cli {verb:9s} {ours:8.1f} ms   sqlite3 {plain:8.1f} ms   "
          f"{ours / plain:4.2f}x raw   goal <= 1.50x   (load {os.getloadavg()[0]:.2f})")
PY

echo
echo "== goals"
python3 - "$BUILD/gui_bench.txt" <<'PY'
import re, sys
goals = {"start to window with tree": ("<= 1000 ms", 1000),
         "select busiest component": ("<= 30 ms", 30),
         "general search \"gasket\"": ("first rows <= 200 ms, memory bounded", 200)}
for line in open(sys.argv[1]):
    m = re.match(r"(.+?)\s{2,}(\d+\.\d) ms\s+query\s+(\d+\.\d) ms", line)
    if not m:
        continue
    name, gui, query = m.group(1).strip(), float(m.group(2)), float(m.group(3))
    if name in goals:
        text, limit = goals[name]
        print(f"{name:28s} {gui:8.1f} ms (query {query:6.1f} ms)  goal {text}  "
              f"{'met' if gui <= limit else 'NOT met'}")
PY

echo
echo "== schema upgrade"
./bench/upgrade_bench 2>/dev/null | grep -E '^(Benchmark|-|[A-Z])'

echo
echo "== backup archive against gzip (whole commands, median of $RUNS; goal: faster than gzip -1)"
python3 "$ROOT/bench/archive_bench.py" --runs "$RUNS" --cli "$BUILD/src/app/tidewell-cli"

echo
echo "== reports as PDF on the large register (whole commands)"
python3 "$ROOT/bench/report_bench.py" --build "$BUILD"

echo
echo "== the fleet office: a large ship's snapshot into PostgreSQL against psql's \\copy (median of 3)"
python3 "$ROOT/bench/office_bench.py" --runs 3 --build "$BUILD"
