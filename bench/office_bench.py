#!/usr/bin/env python3
"""Times `tidewell-office import` of the snapshot of a large ship's register (40,000 jobs,
1,000,000 history rows, made by `large_vessel` on first use in BUILD/bench-data/register) into a
fresh office database, beside its floor: psql's \\copy of the same rows from CSV files into the
same tables of another fresh office database, in the same run on the same server. Then the
same package again (a duplicate, which must change nothing and answer at once).
Goals: import <= 2x the floor; the duplicate <= 1 s.
The server is the tests' own (tests/support/postgres_server.sh): a temporary folder, a socket.
Usage: bench/office_bench.py [--runs 3] [--build DIR]"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(ROOT, "tests", "support", "postgres_server.sh")


def run(cmd, **kw):
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if proc.returncode != 0:
        sys.exit("failed: %s: %s" % (" ".join(cmd), proc.stderr.decode()))
    return proc.stdout.decode()


def seconds(cmd):
    start = time.perf_counter()
    out = run(cmd)
    return time.perf_counter() - start, out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    args = ap.parse_args()
    subprocess.run(["cmake", "--build", args.build, "--target", "tidewell-office", "tidewell-cli",
                    "large_vessel"], check=True, stdout=subprocess.DEVNULL)
    office = os.path.join(args.build, "src", "app", "tidewell-office")
    cli = os.path.join(args.build, "src", "app", "tidewell-cli")
    data = os.path.join(args.build, "bench-data", "register")
    run([os.path.join(args.build, "bench", "large_vessel"), data])
    work = tempfile.mkdtemp(prefix="twoffice")
    os.chmod(work, 0o755)  # the server (another user when run as root) reads the CSV files
    package = json.loads(run([cli, "--data-dir", data, "backup", "--to", work]))["archive"]
    print("package: %s (%.1f MiB)" % (package, os.path.getsize(package) / 2**20))

    state = os.path.join(work, "postgres.state")
    run(["bash", SERVER, "start", state])
    try:
        server = open(state).read().splitlines()[1]
        db_counter = [0]

        def fresh():
            db_counter[0] += 1
            name = "bench%d" % db_counter[0]
            run(["psql", server, "-qc", "CREATE DATABASE %s" % name])
            conn = server.replace("dbname=postgres", "dbname=" + name)
            run([office, "--db", conn, "init"])
            return conn

        # The CSV files of the floor: the rows the import made, as the office holds them.
        first = fresh()
        line = json.loads(run([office, "--db", first, "import", package]).splitlines()[0])
        tables = [t for t, n in line["rows"].items() if n > 0]
        csv = {}
        for t in tables:
            csv[t] = os.path.join(work, t + ".csv")
            run(["psql", first, "-qc", "\\copy %s TO '%s' WITH (FORMAT csv)" % (t, csv[t])])
        print("rows: %s" % ", ".join("%s %d" % (t, line["rows"][t]) for t in tables))
        vessel = ("INSERT INTO vessels (id, imo, name, first_seen, last_seen) "
                  "VALUES (1, '9000001', 'MV Large', now(), now())")

        floors, imports, duplicates = [], [], []
        for _ in range(args.runs):
            conn = fresh()
            run(["psql", conn, "-qc", vessel])
            script = "\n".join("\\copy %s FROM '%s' WITH (FORMAT csv)" % (t, csv[t]) for t in tables)
            start = time.perf_counter()
            subprocess.run(["psql", conn, "-q", "-v", "ON_ERROR_STOP=1", "-1"],
                           input=script.encode(), check=True, stdout=subprocess.DEVNULL)
            floors.append(time.perf_counter() - start)

            conn = fresh()
            took, out = seconds([office, "--db", conn, "import", package])
            if json.loads(out.splitlines()[0])["result"] != "imported":
                sys.exit("the import did not import: " + out)
            imports.append(took)
            took, out = seconds([office, "--db", conn, "import", package])
            if json.loads(out.splitlines()[0])["result"] != "duplicate":
                sys.exit("the second import was no duplicate: " + out)
            duplicates.append(took)

        floor, imported, duplicate = (statistics.median(x) for x in (floors, imports, duplicates))
        print("psql \\copy from CSV (floor)   %7.2f s" % floor)
        print("tidewell-office import        %7.2f s   %4.2fx floor   goal <= 2.00x   %s"
              % (imported, imported / floor, "met" if imported <= 2 * floor else "NOT met"))
        print("tidewell-office import again  %7.2f s   (duplicate)     goal <= 1.00 s   %s"
              % (duplicate, "met" if duplicate <= 1.0 else "NOT met"))
    finally:
        run(["bash", SERVER, "stop", state])


if __name__ == "__main__":
    main()
