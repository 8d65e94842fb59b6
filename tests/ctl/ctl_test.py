#!/usr/bin/python3
"""quelmar-ctl against the virtual receiver on a pseudo-terminal, the local FTP server and
Python's HTTP server on 127.0.0.1: every command's output and exit status, the JSON forms read
by a JSON parser, full EPO updates, the receiver's faults and Ctrl-C during an update.

Usage: ctl_test.py CTL RECEIVER AGPS_SERVER"""
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

CTL, RECEIVER, AGPS_SERVER = sys.argv[1:4]
WORK = tempfile.mkdtemp(prefix="quelmar-ctl-test-")
ENV = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"),
           XDG_CONFIG_HOME=os.path.join(WORK, "config"), HOME=WORK, LC_ALL="C", TZ="UTC")
os.makedirs(ENV["XDG_RUNTIME_DIR"], mode=0o700)
os.makedirs(os.path.join(ENV["XDG_CONFIG_HOME"], "quelmar"))
EPO = os.path.join(WORK, "served", "MTK7d.EPO")
os.makedirs(os.path.dirname(EPO))
subprocess.run([RECEIVER, "--make-epo", EPO], check=True, env=ENV, stdout=subprocess.DEVNULL)


class Receiver:
    """The virtual receiver registered as Com<port>, with the options given."""
    def __init__(self, port, *options):
        self.port = port
        self.process = subprocess.Popen([RECEIVER, "--port", str(port), "--print-device", *options],
                                        env=ENV, stdout=subprocess.PIPE, text=True)
        self.device = self.process.stdout.readline().strip()
        self.process.stdout.readline()

    def close(self):
        self.process.terminate()
        self.process.wait()


def ctl(*args, timeout=60, cwd=WORK):
    return subprocess.run([CTL, *args], env=ENV, cwd=cwd, capture_output=True, text=True,
                          timeout=timeout)


class WithReceiver(unittest.TestCase):
    options = ()
    port = 3

    def setUp(self):
        self.receiver = Receiver(self.port, *self.options)
        self.addCleanup(self.receiver.close)

    def run_ctl(self, *args, **kw):
        return ctl("--port", f"Com{self.port}", *args, **kw)

    def assertSpeaksNmea(self):
        """The receiver answers in NMEA at the link's rate: the update left it so."""
        result = self.run_ctl("--json", "info")
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)


class Commands(WithReceiver):
    def test_each_command_prints_its_result_and_status(self):
        # legend, arguments, exit status, text expected on stdout (or stderr for failures)
        table = [
            ("firmware and settings", ["info"], 0, "Firmware:   AXN_2.31_3339_13101700,"),
            ("rates, unnamed kept", ["set", "rates", "GLL=1,GSV=1"], 0, "Set Successful!"),
            ("fix rate", ["set", "fix-rate", "5"], 0, "Set Successful!"),
            ("DGPS", ["set", "dgps", "waas"], 0, "Set Successful!"),
            ("hot restart", ["restart", "hot"], 0, "hot restart done"),
            ("factory output", ["restart", "factory"], 0, "Set Successful!"),
            ("EPO status", ["epo", "status"], 0, "NO EPO Data!"),
            ("EPO erase", ["epo", "erase"], 0, "Cleaned EPO Data"),
            ("unknown command", ["fly"], 64, "unknown command fly"),
            ("rate name", ["set", "rates", "XYZ=1"], 64, "\"XYZ=1\" is not NAME=0..5"),
            ("rate too high", ["set", "rates", "GGA=6"], 64, "is not NAME=0..5"),
            ("fix rate range", ["set", "fix-rate", "6"], 64, "set fix-rate takes 1 to 5"),
            ("dgps mode", ["set", "dgps", "on"], 64, "off, rtcm or waas"),
            ("restart kind", ["restart", "now"], 64, "hot, warm, cold or factory"),
            ("file with status", ["epo", "status", "--file", EPO], 64, "belong to epo update"),
        ]
        for legend, args, status, text in table:
            with self.subTest(legend):
                result = self.run_ctl(*args)
                self.assertEqual(result.returncode, status, legend + ": " + result.stderr)
                self.assertIn(text, result.stdout if status == 0 else result.stderr, legend)
                if status:
                    self.assertEqual(len(result.stderr.splitlines()), 1, legend)

    def test_set_rates_keeps_the_outputs_not_named(self):
        self.assertEqual(self.run_ctl("set", "rates", "GLL=2,GSV=1").returncode, 0)
        rates = self.assertSpeaksNmea()["rates"]
        self.assertEqual(rates, {"GLL": 2, "RMC": 1, "VTG": 1, "GGA": 1, "GSA": 1, "GSV": 1,
                                 "ZDA": 0, "MCHN": 0})

    def test_a_receiver_that_sends_only_replies_answers_each_command(self):
        # With every output off the receiver sends nothing but its answers: a reply must count
        # at its line end, not only once the next sentence begins.
        off = ",".join(name + "=0" for name in ("GLL", "RMC", "VTG", "GGA", "GSA", "GSV", "ZDA",
                                                 "MCHN"))
        self.assertEqual(self.run_ctl("set", "rates", off).returncode, 0)
        for args, text in ((["info"], "Firmware:   AXN_2.31"), (["epo", "status"], "NO EPO Data!"),
                           (["set", "fix-rate", "1"], "Set Successful!")):
            with self.subTest(" ".join(args)):
                result = self.run_ctl(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(text, result.stdout)
                self.assertNotIn("(no answer)", result.stdout)

    def test_info_json(self):
        info = self.assertSpeaksNmea()
        self.assertTrue(info["firmware"].startswith("AXN_2.31_3339_13101700,"))
        self.assertEqual(info["fix_interval_ms"], 1000)
        self.assertEqual(info["dgps"], "off")
        self.assertEqual(info["epo"]["sets"], "0")
        self.assertEqual(info["epo"]["text"], "NO EPO Data!")

    def test_dgps_rtcm_reads_back(self):
        self.assertEqual(self.run_ctl("set", "dgps", "rtcm").returncode, 0)
        self.assertEqual(self.assertSpeaksNmea()["dgps"], "rtcm")

    def test_watch_prints_fixes_until_interrupted(self):
        for json_form in (False, True):
            with self.subTest(json=json_form):
                args = [CTL, "--port", f"Com{self.port}"] + (["--json"] if json_form else []) + ["watch"]
                watch = subprocess.Popen(args, env=ENV, stdout=subprocess.PIPE, text=True)
                # The receiver has just started: its first fixes may be none yet.
                lines = [watch.stdout.readline() for _ in range(8)]
                lines = [line for line in lines if "3D" in line]
                watch.send_signal(signal.SIGINT)
                rest, _ = watch.communicate(timeout=5)
                self.assertEqual(watch.returncode, 0)
                if json_form:
                    fix = json.loads(lines[0])
                    self.assertEqual(fix["mode"], "3D")
                    self.assertRegex(fix["date"], r"^\d{4}/\d\d/\d\d$")
                    self.assertTrue(fix["latitude"].startswith("N 47\u00b022'"))
                    self.assertEqual(fix["speed"], "18.00 km/h")
                    self.assertGreater(fix["used"], 0)
                else:
                    self.assertRegex(lines[0], r"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d  N 47\u00b022'.*"
                                     r"  E 8\u00b032'.*  408\.0 m  18\.00 km/h  3D  PDOP [\d.]+  sats \d+/\d+$")

    def test_watch_raw_and_log_keep_the_valid_sentences(self):
        path = os.path.join(WORK, "trip.nmea")
        log = subprocess.Popen([CTL, "--port", f"Com{self.port}", "log", path], env=ENV,
                               stderr=subprocess.PIPE, text=True)
        time.sleep(2.5)
        log.send_signal(signal.SIGINT)
        log.wait(timeout=5)
        self.assertEqual(log.returncode, 0)
        with open(path, "rb") as f:
            data = f.read()
        sentences = data.split(b"\r\n")[:-1]
        self.assertGreater(len(sentences), 5)
        for sentence in sentences:
            body, checksum = sentence[1:].split(b"*")
            x = 0
            for byte in body:
                x ^= byte
            self.assertEqual(checksum, b"%02X" % x, sentence)

    def test_log_into_a_file_it_cannot_create(self):
        result = self.run_ctl("log", os.path.join(WORK, "no", "such", "dir", "x"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("Open Error", result.stderr)


class PortFailures(unittest.TestCase):
    def test_missing_port_and_device(self):
        for args, text in ((["--port", "Com42", "info"], "Com42: Open ComPort failed. (\\\\.\\Com42: no such device"),
                           (["--port", "/dev/quelmar-none", "info"], "Open ComPort failed. (/dev/quelmar-none: "),
                           (["--port", "COM3", "info"], "Com Port Error!")):
            with self.subTest(args[1]):
                result = ctl(*args)
                self.assertEqual(result.returncode, 1)
                self.assertIn(text, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1)

    def test_busy_port(self):
        receiver = Receiver(4)
        try:
            watch = subprocess.Popen([CTL, "--port", "Com4", "watch"], env=ENV, stdout=subprocess.PIPE)
            watch.stdout.readline()
            result = ctl("--port", "Com4", "info")
            watch.send_signal(signal.SIGINT)
            watch.wait(timeout=5)
            self.assertEqual(result.returncode, 1)
            self.assertIn("Open ComPort failed.", result.stderr)
        finally:
            receiver.close()

    def test_no_answer_is_status_2(self):
        receiver = Receiver(5, "--answer", "300=0")
        try:
            result = ctl("--port", "Com5", "set", "fix-rate", "2")
            self.assertEqual(result.returncode, 1)
            self.assertIn("Set Failed! (the receiver answered PMTK300: invalid command)", result.stderr)
        finally:
            receiver.close()
        # A wrong baud rate: the receiver's bytes are noise at 9600, nothing answers.
        receiver = Receiver(5)
        try:
            result = ctl("--port", "Com5", "--baud", "9600", "epo", "status")
            self.assertEqual(result.returncode, 2)
            self.assertIn("no answer from the receiver on", result.stderr)
        finally:
            receiver.close()


class Servers:
    """The local FTP server with one account, and an HTTP server, both serving the EPO file."""
    def __enter__(self):
        self.ftp = subprocess.Popen([AGPS_SERVER, "--root", os.path.dirname(EPO), "--port", "0"],
                                    env=dict(ENV, QUELMAR_AGPS_PASSWORD="s3cret"),
                                    stdout=subprocess.PIPE, text=True)
        self.ftp_port = int(self.ftp.stdout.readline().split()[1])
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=os.path.dirname(EPO))
        handler.log_message = lambda *a: None
        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()
        settings = os.path.join(ENV["XDG_CONFIG_HOME"], "quelmar", "agps.conf")
        with open(settings, "w") as f:
            f.write(f"server=127.0.0.1:{self.ftp_port}\nuser=demo\npassword=s3cret\n")
        os.chmod(settings, 0o600)
        return self

    def __exit__(self, *exc):
        self.ftp.terminate()
        self.ftp.wait()
        self.http.shutdown()


class Update(WithReceiver):
    port = 6

    def updated(self, *args):
        result = self.run_ctl("epo", "update", *args, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Update Success (Update completed.)", result.stdout)
        self.assertIn("Updating now... 100 %", result.stdout)
        epo = self.assertSpeaksNmea()["epo"]
        self.assertEqual(epo["sets"], "28")
        self.assertFalse(os.path.exists(os.path.join(WORK, "MTK7d.EPO")))
        return result

    def test_from_ftp_from_a_url_and_from_a_file(self):
        with Servers() as servers:
            with self.subTest("ftp"):
                self.assertIn("Downloading EPO File...", self.updated().stdout)
            self.assertEqual(self.run_ctl("epo", "erase").returncode, 0)
            with self.subTest("http url"):
                self.updated("--url", f"http://127.0.0.1:{servers.http.server_address[1]}/MTK7d.EPO")
        self.assertEqual(self.run_ctl("epo", "erase").returncode, 0)
        with self.subTest("file"):
            self.updated("--file", EPO)
            self.assertTrue(os.path.exists(EPO), "a --file is never deleted")

    def test_server_failures(self):
        with Servers() as servers:
            port = servers.http.server_address[1]
            for legend, url, text in (
                    ("missing file", f"http://127.0.0.1:{port}/none.EPO", "404"),
                    ("nobody listening", "http://127.0.0.1:1/MTK7d.EPO", "cannot connect to http://127.0.0.1:1/MTK7d.EPO (")):
                with self.subTest(legend):
                    result = self.run_ctl("epo", "update", "--url", url)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("Failed to connect to AGPS server.  Please check your network connection.", result.stderr)
                    self.assertIn(text, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1)
        bad = os.path.join(WORK, "short.EPO")
        with open(bad, "wb") as f:
            f.write(b"\0" * 61)
        result = self.run_ctl("epo", "update", "--file", bad)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Cannot open EPO file.", result.stderr)


class Faults(unittest.TestCase):
    def test_each_fault_ends_with_its_line_and_nmea(self):
        # legend, receiver options, text on stderr, whether the receiver can still answer after
        # (a silent one stays silent)
        table = [
            ("refused switch", ["--refuse-binary"], "Update Failed! (ACK Failed,Please Try Again!.)", True),
            ("ignored switch", ["--ignore-binary"], "Update Failed! (ACK Failed,Please Try Again!.)", True),
            ("silent mid-way", ["--silent-after", "3"], "Update Failed! (ACK Failed,Please Try Again!.)", False),
            ("refused packet", ["--nack-at", "2"], "Update Failed! (Action Fail,Plaese try again!)", True),
            ("wrong sequence", ["--wrong-seq-at", "2"], "Update Failed! (Action Fail,Plaese try again!)", True),
        ]
        for legend, options, text, answers in table:
            with self.subTest(legend):
                receiver = Receiver(8, *options)
                try:
                    result = ctl("--port", "Com8", "epo", "update", "--file", EPO, timeout=120)
                    self.assertEqual(result.returncode, 1, legend)
                    self.assertIn(text, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    if answers:
                        info = ctl("--port", "Com8", "info")
                        self.assertEqual(info.returncode, 0, legend + ": not back in NMEA: " + info.stderr)
                finally:
                    receiver.close()

    def test_ctrl_c_during_the_update_leaves_nmea(self):
        receiver = Receiver(9)
        try:
            update = subprocess.Popen([CTL, "--port", "Com9", "epo", "update", "--file", EPO], env=ENV,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            while "Updating now" not in update.stdout.readline():
                pass
            update.send_signal(signal.SIGINT)
            _, err = update.communicate(timeout=10)
            self.assertEqual(update.returncode, 130)
            self.assertIn("interrupted; the receiver was sent back to NMEA at 115200 baud", err)
            self.assertEqual(ctl("--port", "Com9", "info").returncode, 0)
        finally:
            receiver.close()


if __name__ == "__main__":
    try:
        unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
