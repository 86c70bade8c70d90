#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks `kinetra-cli thermo` on every Gaussian file of a reference directory: Gaussian's printed
corrections and sums within 1e-6 hartree at the file's own conditions, and a peer's (GoodVibes
3.2) corrections within 2e-6 hartree at the file's temperature, 500 K and 1000 K; and on every
ORCA file with a thermochemistry block, with --as-program, ORCA's printed ZPE, H and G; and on
every Q-Chem, Psi4 and Molpro file of reference/other_programs_thermo.tsv, with --as-program,
what each printed of ZPE, H, S and G.

usage: check-thermo-reference.py KINETRA_CLI DATA_DIR
DATA_DIR holds gaussian/ (the files), reference/ (gaussian_thermo.tsv, goodvibes_reference.tsv)
orca/ (the files and MANIFEST.tsv), qchem/, psi4/ and molpro/.
"""
import csv
import json
import subprocess
import sys
from pathlib import Path

GAUSSIAN_TOL = 1e-6 + 1e-12

# The G4-family files print an enthalpy below their own 0 K energy (G4 Enthalpy= -115.674511
# beside G4(0 K)= -115.648433): only the 0 K energy is compared for them.
COMPOSITE_ENTHALPY_UNUSABLE = {"G4", "G4MP2"}
PEER_TOL = 2e-6

# Files the peer reads differently from Gaussian; their reasons are in the reference's README.
PEER_MISREADS = {
    "arc/arc/testing/composite/C2H5NO2__C2H5ONO.out": "takes an E2(CBS) line as the energy",
    "arkane/examples/arkane/species/H/H_cbsqb3.log": "takes another job's MP2 energy",
    "goodvibes/goodvibes/examples/pes/Int-I_Oax.log":
        "keeps the mode Gaussian leaves out (1 imaginary frequency ignored, all printed real)",
    "arc/arc/testing/freq/TS_nC3H7-iC3H7.out": "no SCF Done line: the peer has no numbers",
    "arc/arc/testing/freq/iC3H7.out": "no SCF Done line: the peer has no numbers",
    "arc/arc/testing/freq/nC3H7.out": "no SCF Done line: the peer has no numbers",
    "arkane/arkane/data/gaussian/l913.out": "error termination: the peer has no numbers",
    "arkane/arkane/data/gaussian/starred_rotational_constant.log":
        "rotational constants printed as stars: the peer refuses",
    "goodvibes/goodvibes/examples/CuCN.out": "rotational constants printed as stars: the peer refuses",
}


def thermo(cli, path, temperatures=None, extra=()):
    args = [cli, "thermo", str(path), "--json", "--standard-state", "1atm", *extra]
    if temperatures:
        args += ["--temperatures", ",".join(temperatures)]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip())
    return json.loads(done.stdout)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cli, data = sys.argv[1], Path(sys.argv[2])
    failures = []
    worst_gaussian = worst_peer = worst_composite = 0.0
    composite_files = set()
    checked_gaussian = checked_peer = 0

    with open(data / "reference/gaussian_thermo.tsv", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    for row in rows:
        path = data / "gaussian" / row["path"]
        try:
            # The file's own pressure: every reference file ran at 1 atm, which the run checks.
            point = thermo(cli, path)[0]
        except Exception as e:  # noqa: BLE001 - any failure is reported with its file
            failures.append(f"{row['path']}: {e}")
            continue
        if abs(point["pressure"] - float(row["P"])) > 1e-9:
            failures.append(f"{row['path']}: pressure {point['pressure']} != {row['P']}")
        e = point["E"]
        if "composite" in point:
            # The composite's own energies, not its low-level step's sums.
            composite_files.add(row["path"])
            c = point["composite"]
            pairs = {"composite E0": (e + point["ZPE"], c["E0"])}
            if c["method"] not in COMPOSITE_ENTHALPY_UNUSABLE:
                pairs["composite H"] = (point["H"], c["H"])
                if c["G"] is not None:
                    pairs["composite G"] = (point["G"], c["G"])
            for key, (ours, theirs) in pairs.items():
                gap = abs(ours - theirs)
                worst_composite = max(worst_composite, gap)
                if not gap <= GAUSSIAN_TOL:
                    failures.append(f"{row['path']}: {key} {ours:.7f} vs {theirs:.6f} "
                                    f"(off by {gap:.2e})")
            continue
        pairs = {
            "zpe_corr": point["ZPE"], "h_corr": point["H"] - e, "g_corr": point["G"] - e,
            "sum_zpe": e + point["ZPE"], "sum_h": point["H"], "sum_g": point["G"],
        }
        for key, ours in pairs.items():
            gap = abs(ours - float(row[key]))
            worst_gaussian = max(worst_gaussian, gap)
            if not gap <= GAUSSIAN_TOL:
                failures.append(f"{row['path']}: {key} {ours:.7f} vs Gaussian {row[key]} "
                                f"(off by {gap:.2e})")
        checked_gaussian += 1

    with open(data / "reference/goodvibes_reference.tsv", newline="") as f:
        peer_rows = list(csv.DictReader(f, delimiter="\t"))
    by_file = {}
    for row in peer_rows:
        by_file.setdefault(row["path"], []).append(row)
    skipped = 0
    for name, file_rows in by_file.items():
        if name in PEER_MISREADS or name in composite_files:
            skipped += len(file_rows)
            continue
        try:
            points = thermo(cli, data / "gaussian" / name, [r["T"] for r in file_rows])
        except Exception as e:  # noqa: BLE001
            failures.append(f"{name}: {e}")
            continue
        for row, point in zip(file_rows, points):
            e, gv_e = point["E"], float(row["gv_E"])
            pairs = {
                "ZPE": (point["ZPE"], float(row["gv_ZPE"])),
                "H-E": (point["H"] - e, float(row["gv_H"]) - gv_e),
                "TS": (point["TS"], float(row["gv_TS"])),
                "qhTS": (point["qhTS"], float(row["gv_qhTS"])),
                "G-E": (point["G"] - e, float(row["gv_G"]) - gv_e),
                "qhG-E": (point["qhG"] - e, float(row["gv_qhG"]) - gv_e),
                "qhH-E": (point["qhH"] - e, float(row["gv_qhH"]) - gv_e),
            }
            for key, (ours, theirs) in pairs.items():
                gap = abs(ours - theirs)
                worst_peer = max(worst_peer, gap)
                if not gap <= PEER_TOL:
                    failures.append(f"{name} at {row['T']} K: {key} {ours:.8f} vs peer "
                                    f"{theirs:.8f} (off by {gap:.2e})")
            checked_peer += 1

    checked_orca, worst_orca, orca_exceptions = check_orca(cli, data, failures)
    others = check_other_programs(cli, data, failures)

    print(f"Gaussian: {checked_gaussian} files, largest difference {worst_gaussian:.2e} hartree "
          f"(limit 1e-6)")
    print(f"Composite methods: {len(composite_files)} files, their printed energies within "
          f"{worst_composite:.2e} hartree (limit 1e-6)")
    print(f"Peer: {checked_peer} rows, largest difference {worst_peer:.2e} hartree (limit 2e-6); "
          f"{skipped} rows left out: {len(PEER_MISREADS)} files the peer misreads and the "
          f"composites (the peer takes their low-level step's energies and frequencies)")
    print(f"ORCA: {checked_orca} files, largest difference {worst_orca:.2e} hartree (limit 1e-6)")
    for name, reason in orca_exceptions:
        print(f"  not compared: {name}: {reason}")
    for program, (count, worst) in others.items():
        print(f"{program}: {count} files, largest difference {worst:.2e} hartree (limit 1e-6, "
              f"or the printed precision where coarser)")
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


# Files whose printed thermochemistry the engine does not reproduce within 1e-6, and why.
ORCA_DIFFERS = {}


def check_orca(cli, data, failures):
    """ORCA's printed ZPE, H and G of the job's last block, by the engine with ORCA's settings."""
    worst, checked, exceptions = 0.0, 0, []
    manifest = data / "orca/MANIFEST.tsv"
    if not manifest.exists():
        return 0, 0.0, []
    with open(manifest, newline="") as f:
        rows = [r for r in csv.DictReader(f, delimiter="\t") if r["has_thermochemistry"] == "yes"]
    for row in rows:
        path = data / "orca" / row["local_path"]
        try:
            point = thermo(cli, path, extra=["--as-program"])[0]
        except Exception as e:  # noqa: BLE001
            failures.append(f"orca/{row['local_path']}: {e}")
            continue
        printed = point.get("orca")
        if printed is None or any(printed[k] is None for k in ("ZPE", "H", "G")):
            exceptions.append((row["local_path"], "ORCA printed no complete G (a crashed or "
                               "infinite block)"))
            continue
        if row["local_path"] in ORCA_DIFFERS:
            gaps = ", ".join(f"{k} {abs(point[k] - printed[k]):.2e}" for k in ("ZPE", "H", "G"))
            exceptions.append((row["local_path"], f"{ORCA_DIFFERS[row['local_path']]} ({gaps})"))
            continue
        for key in ("ZPE", "H", "G"):
            gap = abs(point[key] - printed[key])
            worst = max(worst, gap)
            if not gap <= GAUSSIAN_TOL:
                failures.append(f"orca/{row['local_path']}: {key} {point[key]:.8f} vs ORCA "
                                f"{printed[key]:.8f} (off by {gap:.2e})")
        checked += 1
    return checked, worst, exceptions



KCAL = 627.5094740631  # kcal/mol per hartree, CODATA 2018
CAL_PER_HARTREE = KCAL * 1000.0


def check_other_programs(cli, data, failures):
    """Each printed value within 1e-6 hartree, or within its printed precision where that is
    coarser (Q-Chem: kcal/mol to 3 decimals; entropies in cal/(mol K) to 3 decimals, as T S)."""
    with open(data / "reference/other_programs_thermo.tsv", newline="") as f:
        rows = list(csv.DictReader((line for line in f if not line.startswith("#")),
                                   delimiter="\t"))
    worst = {}
    for row in rows:
        name = row["file"]
        program = {"qchem": "Q-Chem", "psi4": "Psi4", "molpro": "Molpro"}[row["program"]]
        try:
            point = thermo(cli, data / name, extra=("--as-program",))[-1]
        except (RuntimeError, ValueError) as e:
            failures.append(f"{name}: {e}")
            continue
        t = float(row["T_K"])
        pairs = {}
        kcal_tol = 0.0005 / KCAL + 1e-12
        s_tol = max(1e-6, t * 0.0005 / CAL_PER_HARTREE)
        if row["ZPE"]:
            zpe = float(row["ZPE"]) / (KCAL if row["ZPE_unit"] == "kcal/mol" else 1.0)
            tol = kcal_tol if row["ZPE_unit"] == "kcal/mol" else 1e-6
            pairs["ZPE"] = (point["ZPE"], zpe, max(tol, 1e-6))
        if row["H"] and point["H"] is not None:
            if row["H_unit"] == "kcal/mol":  # a correction: H - E
                pairs["H-E"] = (point["H"] - point["E"], float(row["H"]) / KCAL,
                                max(kcal_tol, 1e-6))
            else:
                pairs["H"] = (point["H"], float(row["H"]), 1e-6)
        if row["S_cal_mol_K"]:
            pairs["TS"] = (t * point["S"] / CAL_PER_HARTREE,
                           t * float(row["S_cal_mol_K"]) / CAL_PER_HARTREE, s_tol)
        if row["G_hartree"]:
            pairs["G"] = (point["G"], float(row["G_hartree"]), max(1e-6, s_tol))
        count, largest = worst.get(program, (0, 0.0))
        for key, (ours, theirs, tol) in pairs.items():
            gap = abs(ours - theirs)
            largest = max(largest, gap)
            if not gap <= tol:
                failures.append(f"{name}: {key} {ours:.8f} vs {program}'s {theirs:.8f} "
                                f"(off by {gap:.2e}, limit {tol:.1e})")
        worst[program] = (count + 1, largest)
    return worst

if __name__ == "__main__":
    sys.exit(main())
