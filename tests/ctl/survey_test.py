#!/usr/bin/python3
"""quelmar-ctl survey and ttff against the virtual receiver on a pseudo-terminal: the statistics of
a noisy receiver against the noise's known radii, and the time to first fix against the
receiver's own start times, before and after an EPO upload.

Usage: survey_test.py CTL RECEIVER"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CTL, RECEIVER = sys.argv[1:3]
WORK = tempfile.mkdtemp(prefix="quelmar-survey-test-")
ENV = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"), HOME=WORK, LC_ALL="C",
           TZ="UTC")
os.makedirs(ENV["XDG_RUNTIME_DIR"], mode=0o700)

SIGMA = 3.0
# Four standard errors of each estimate from 600 fixes of two-dimensional normal noise (so a
# sound program fails about once in 10,000 runs): a quantile's sqrt(p(1-p)/n) / f(r_p), with f
# the Rayleigh density, gives 0.0347 sigma for CEP50 and 0.0727 sigma for CEP95; the root mean
# square's 2DRMS / sqrt(4n) gives 0.0577 sigma for 2DRMS.
EXPECTED = {"cep50_m": (1.1774 * SIGMA, 4 * 0.0347 * SIGMA),
            "cep95_m": (2.4477 * SIGMA, 4 * 0.0727 * SIGMA),
            "drms2_m": (2.8284 * SIGMA, 4 * 0.0577 * SIGMA)}


class Receiver:
    """The virtual receiver registered as Com<port>, with the options given."""
    def __init__(self, port, *options):
        self.port = port
        self.process = subprocess.Popen([RECEIVER, "--port", str(port), "--print-device", *options],
                                        env=ENV, stdout=subprocess.PIPE, text=True)
        self.process.stdout.readline()
        self.process.stdout.readline()

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


def ctl(port, *args, timeout=60):
    return subprocess.run([CTL, "--port", f"Com{port}", *args], env=ENV, capture_output=True,
                          text=True, timeout=timeout)


class Survey(unittest.TestCase):
    def test_noise_of_three_metres_gives_its_known_radii(self):
        # Standing still at 5 Hz, fifty times faster: 600 fixes in 2.4 s.
        receiver = Receiver(5, "--speed", "0", "--noise-m", str(SIGMA), "--seed", "26",
                            "--time-scale", "50")
        self.addCleanup(receiver.close)
        self.assertEqual(ctl(5, "set", "fix-rate", "5").returncode, 0)
        result = ctl(5, "--json", "survey", "--fixes", "600")
        self.assertEqual(result.returncode, 0, result.stderr)
        survey = json.loads(result.stdout)
        print("\n" + result.stdout.strip(), file=sys.stderr)
        self.assertEqual(survey["class"], "survey")
        self.assertEqual(survey["fixes"], 600)
        for key, (truth, bound) in EXPECTED.items():
            with self.subTest(key):
                print(f"{key}: {survey[key]:.3f} m, truth {truth:.3f} m +- {bound:.3f}",
                      file=sys.stderr)
                self.assertAlmostEqual(survey[key], truth, delta=bound)
        self.assertAlmostEqual(survey["latitude"], 47.3769, delta=1e-5)
        self.assertAlmostEqual(survey["longitude"], 8.5417, delta=1e-5)
        self.assertEqual(survey["altitude_m"], 408.0)
        self.assertEqual(survey["altitude_sd_m"], 0.0)

    def test_bad_usage_and_a_receiver_without_fix(self):
        receiver = Receiver(6, "--power-up", "cold", "--no-fix-cold", "1000")
        self.addCleanup(receiver.close)
        # legend, arguments, exit status, text on stderr
        table = [
            ("fixes and minutes", ["survey", "--fixes", "5", "--minutes", "1"], 64, "not both"),
            ("no whole count", ["survey", "--fixes", "2.5"], 64, "--fixes takes"),
            ("option of another command", ["info", "--fixes", "5"], 64, "belong to survey"),
            ("restart kind", ["ttff", "--restart", "factory"], 64, "hot, warm or cold"),
            ("too many runs", ["ttff", "--restart", "hot", "--runs", "21"], 64, "1 to 20"),
            ("no fix in the time", ["survey", "--minutes", "0.02"], 2, "no fix"),
        ]
        for legend, args, status, text in table:
            with self.subTest(legend):
                result = ctl(6, *args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(text, result.stderr)
                self.assertEqual(result.stdout, "")
        # A series in which no run fixed: each failed, the median unknown, no answer status.
        result = ctl(6, "--json", "ttff", "--restart", "cold", "--runs", "2", "--limit", "1")
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = [json.loads(line) for line in result.stdout.splitlines()]
        self.assertEqual([line["ttff_s"] for line in lines[:-1]], [None, None])
        self.assertEqual(lines[-1]["runs"], [None, None])
        self.assertEqual(lines[-1]["failed"], 2)
        self.assertIsNone(lines[-1]["median_s"])


class TimeToFirstFix(unittest.TestCase):
    def test_cold_series_before_and_after_an_upload(self):
        # Five times faster (the upload fails its acknowledgements at twenty): a cold start 10 s
        # + 1 s of 2D (2.2 s), with EPO data 2 + 1 s (0.6 s). Fixes come at whole simulated
        # seconds and the restart falls between them, and the epoch at the very moment may still
        # report 2D, so a run may take up to two fix intervals (0.4 s) more; the host adds its
        # latency.
        scale = 5
        receiver = Receiver(7, "--no-fix-cold", "10", "--assisted-fix", "2", "--fix-2d", "1",
                            "--time-scale", str(scale))
        self.addCleanup(receiver.close)
        epo = os.path.join(WORK, "MTK7d.EPO")
        subprocess.run([RECEIVER, "--make-epo", epo], check=True, env=ENV,
                       stdout=subprocess.DEVNULL)
        tolerance = 2.0 / scale + 0.1
        for legend, expected in (("without EPO data", 11 / scale), ("after the upload", 3 / scale)):
            with self.subTest(legend):
                if legend == "after the upload":
                    update = ctl(7, "epo", "update", "--file", epo, timeout=120)
                    self.assertEqual(update.returncode, 0, update.stderr)
                result = ctl(7, "--json", "ttff", "--restart", "cold", "--runs", "3",
                             "--limit", "20")
                self.assertEqual(result.returncode, 0, result.stderr)
                print("\n" + result.stdout.strip(), file=sys.stderr)
                lines = [json.loads(line) for line in result.stdout.splitlines()]
                self.assertEqual([line["class"] for line in lines], ["ttff_run"] * 3 + ["ttff"])
                series = lines[-1]
                self.assertEqual(series["restart"], "cold")
                self.assertEqual(len(series["runs"]), 3)
                self.assertEqual(series["failed"], 0)
                self.assertGreaterEqual(series["median_s"], expected - 0.05)
                self.assertLessEqual(series["median_s"], expected + tolerance)
                if legend == "after the upload":
                    self.assertTrue(series["epo"].startswith("Remained"), series["epo"])
                else:
                    self.assertEqual(series["epo"], "NO EPO Data!")

    def test_text_form_shows_each_run_and_the_median(self):
        receiver = Receiver(8, "--no-fix-hot", "2", "--fix-2d", "0", "--time-scale", "20")
        self.addCleanup(receiver.close)
        result = ctl(8, "ttff", "--restart", "hot", "--runs", "2")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "EPO data: NO EPO Data!")
        self.assertRegex(lines[1], r"^run 1: 0\.[0-9] s$")
        self.assertRegex(lines[2], r"^run 2: 0\.[0-9] s$")
        self.assertRegex(lines[3], r"^median: 0\.[0-9] s \(2 fixed, 0 failed\)$")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
