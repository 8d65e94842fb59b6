#!/usr/bin/python3
"""quelmar-ctl against the virtual receiver on a pseudo-terminal, the local FTP server and
Python's HTTP server on 127.0.0.1: every command's output and exit status, the JSON forms checked
against the manual's JSON Schema, full EPO updates, the receiver's faults, Ctrl-C, line rates,
and the shared receiver read by gpsd and by many TCP clients at once.

Usage: ctl_test.py CTL RECEIVER AGPS_SERVER [TEST...]"""
import concurrent.futures
import functools
import http.server
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import jsonschema

CTL, RECEIVER, AGPS_SERVER = sys.argv[1:4]
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
with open(os.path.join(SOURCE, "doc", "quelmar-ctl.schema.json")) as schema_file:
    SCHEMA = jsonschema.Draft7Validator(json.load(schema_file))


def checked_json(text):
    """Each line of --json output parsed and held to the schema."""
    objects = []
    for line in text.splitlines():
        obj = json.loads(line)
        SCHEMA.validate(obj)
        objects.append(obj)
    return objects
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

    def assertSpeaksNmea(self, *options):
        """The receiver answers in NMEA at the link's rate: the update left it so."""
        result = self.run_ctl(*options, "--json", "info")
        self.assertEqual(result.returncode, 0, result.stderr)
        return checked_json(result.stdout)[0]


class Commands(WithReceiver):
    def test_each_command_prints_its_result_and_status(self):
        # legend, arguments, exit status, text expected on stdout (or stderr for failures)
        table = [
            ("firmware and settings", ["info"], 0, "Firmware:   AXN_2.31_3339_13101700,"),
            ("rates, unnamed kept", ["set", "rates", "GLL=1,GSV=1"], 0, "Set Successful!"),
            ("fix rate", ["set", "fix-rate", "5"], 0, "Set Successful!"),
            ("DGPS", ["set", "dgps", "waas"], 0, "Set Successful!"),
            ("hot restart", ["restart", "hot"], 0, "hot restart done"),
            ("default output", ["set", "rates", "default"], 0, "Set Successful!"),
            ("any command", ["send", "PMTK605"], 0, "$PMTK705,AXN_2.31_3339_13101700,5632,VR3339,1.0*0A"),
            ("a framed command", ["send", "$PMTK000"], 0, "$PMTK001,0,3*30"),
            ("EPO status", ["epo", "status"], 0, "NO EPO Data!"),
            ("EPO erase", ["epo", "erase"], 0, "Cleaned EPO Data"),
            ("unknown command", ["fly"], 64, "unknown command fly"),
            ("rate name", ["set", "rates", "XYZ=1"], 64, "\"XYZ=1\" is not NAME=0..5"),
            ("rate too high", ["set", "rates", "GGA=6"], 64, "is not NAME=0..5"),
            ("fix rate range", ["set", "fix-rate", "6"], 64, "set fix-rate takes 1 to 5"),
            ("dgps mode", ["set", "dgps", "on"], 64, "off, rtcm or waas"),
            ("restart kind", ["restart", "now"], 64, "hot, warm or cold"),
            ("file with status", ["epo", "status", "--file", EPO], 64, "belong to epo update"),
            ("refused by the receiver", ["send", "PMTK999"], 1, "the receiver refused PMTK999"),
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
        self.assertEqual(info["class"], "info")
        self.assertTrue(info["firmware"].startswith("AXN_2.31_3339_13101700,"))
        self.assertEqual(info["fix_interval"], 1)
        self.assertEqual(info["dgps"], "off")
        self.assertEqual(info["epo"]["sets"], 0)
        self.assertIsNone(info["epo"]["first_time"])
        self.assertEqual(info["epo"]["text"], "NO EPO Data!")

    def test_every_command_speaks_json(self):
        # arguments, the classes of the objects on stdout
        table = [
            (["set", "fix-rate", "1"], ["result"]),
            (["set", "rates", "default"], ["result"]),
            (["restart", "warm"], ["result"]),
            (["epo", "erase"], ["result"]),
            (["epo", "status"], ["epo"]),
            (["send", "PMTK605"], ["reply"]),
        ]
        for args, classes in table:
            with self.subTest(args):
                result = self.run_ctl("--json", *args)
                self.assertEqual(result.returncode, 0, result.stderr)
                objects = checked_json(result.stdout)
                self.assertEqual([o["class"] for o in objects], classes)
        self.assertEqual(checked_json(self.run_ctl("--json", "set", "fix-rate", "1").stdout)[0],
                         {"class": "result", "command": "set fix-rate", "result": "Set Successful!", "ok": True})

    def test_dgps_rtcm_reads_back(self):
        self.assertEqual(self.run_ctl("set", "dgps", "rtcm").returncode, 0)
        self.assertEqual(self.assertSpeaksNmea()["dgps"], "rtcm")

    def test_watch_prints_fixes_until_interrupted(self):
        # GSV with every fix, so that the satellites in view are known from the second fix on.
        self.assertEqual(self.run_ctl("set", "rates", "GSV=1").returncode, 0)
        for json_form in (False, True):
            with self.subTest(json=json_form):
                args = [CTL, "--port", f"Com{self.port}"] + (["--json"] if json_form else []) + ["watch"]
                watch = subprocess.Popen(args, env=ENV, stdout=subprocess.PIPE, text=True)
                # The receiver has just started: its first fixes may be none yet.
                lines = []
                while len(lines) < 20 and not re.search(r"[23]D", "".join(lines[-1:])):
                    lines.append(watch.stdout.readline())
                watch.send_signal(signal.SIGINT)
                watch.communicate(timeout=5)
                self.assertEqual(watch.returncode, 130)
                if json_form:
                    objects = checked_json("".join(lines))
                    self.assertIn("sky", [o["class"] for o in objects])
                    fix = objects[-1]
                    self.assertIn(fix["mode"], ("2D", "3D"))
                    self.assertRegex(fix["time"], r"^20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
                    self.assertAlmostEqual(fix["latitude"], 47.377, delta=0.01)
                    self.assertAlmostEqual(fix["longitude"], 8.542, delta=0.01)
                    self.assertEqual(fix["altitude"], 408.0)
                    self.assertAlmostEqual(fix["speed"], 5.0, delta=0.01)
                    self.assertAlmostEqual(fix["speed_kmh"], 18.0, delta=0.01)
                    self.assertGreater(fix["used"], 0)
                    self.assertGreaterEqual(fix["in_view"], fix["used"])
                else:
                    # No half line: every value known or "-", none left empty.
                    for line in lines:
                        self.assertNotIn("   ", line)
                        self.assertRegex(line, r"  PDOP \S+  sats \d+/\d+\n$")
                    self.assertRegex(lines[-1], r"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d  N 47\u00b022'.*"
                                     r"  E 8\u00b032'.*  408\.0 m  18\.00 km/h  [23]D  PDOP [\d.]+  sats [1-9]\d*/[1-9]\d*$")

    def test_watch_raw_and_log_keep_the_valid_sentences(self):
        path = os.path.join(WORK, "trip.nmea")
        log = subprocess.Popen([CTL, "--port", f"Com{self.port}", "log", path], env=ENV,
                               stderr=subprocess.PIPE, text=True)
        time.sleep(2.5)
        log.send_signal(signal.SIGINT)
        log.wait(timeout=5)
        self.assertEqual(log.returncode, 130)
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
        # A wrong baud rate: the receiver's bytes are noise at 9600, nothing answers, and the
        # no-answer line says why.
        receiver = Receiver(5)
        try:
            result = ctl("--port", "Com5", "--baud", "9600", "epo", "status")
            self.assertEqual(result.returncode, 2)
            self.assertIn("no answer from the receiver on", result.stderr)
            self.assertIn("; Data arrives at 9600 baud but no valid NMEA sentence: check the baud rate, "
                          "or use --baud auto.", result.stderr)
            self.assertEqual(len(result.stderr.splitlines()), 1)
        finally:
            receiver.close()


WRONG_RATE = "quelmar-ctl: Data arrives at 9600 baud but no valid NMEA sentence: check the baud rate, or use --baud auto.\n"


class Usage(unittest.TestCase):
    def test_arguments_are_checked_before_the_port_opens(self):
        # Com42 leads nowhere: a command that opened it first would fail with status 1.
        # legend, arguments, status, text on stderr
        table = [
            ("rate name", ["set", "rates", "FOO=1"], 64, "\"FOO=1\" is not NAME=0..5"),
            ("extra word", ["info", "now"], 64, "usage: quelmar-ctl [OPTIONS] info\n"),
            ("missing word", ["log"], 64, "usage: quelmar-ctl [OPTIONS] log FILE\n"),
            ("renamed", ["restart", "factory"], 64, "the default output is set rates default"),
            ("line rate", ["set", "baud", "12345"], 64, "set baud takes 4800, 9600"),
            ("a body with its checksum", ["send", "PMTK605*31"], 64, "without \"*\" and checksum"),
            ("an empty body", ["send", ""], 64, "send takes a command body"),
            ("wait without send", ["info", "--wait", "2"], 64, "--wait belongs to send"),
            ("wait not seconds", ["send", "PMTK605", "--wait", "x"], 64, "--wait takes seconds"),
            ("listen address", ["share", "--listen", "10110"], 64, "--listen takes ADDR:PORT"),
            ("pty without share", ["watch", "--pty"], 64, "belong to share"),
            ("baud word", ["--baud", "fast", "info"], 64, "--baud takes a positive whole number or auto"),
            ("survey count", ["survey", "--fixes", "0"], 64, "survey --fixes takes 1 to 100000"),
            ("ttff limit", ["ttff", "--restart", "hot", "--limit", "0"], 64, "1 to 3600 seconds"),
            ("missing EPO file", ["epo", "update", "--file", "/nonexistent.EPO"], 1,
             "quelmar-ctl: /nonexistent.EPO: no such file\n"),
        ]
        for legend, args, status, text in table:
            with self.subTest(legend):
                result = ctl("--port", "Com42", *args)
                self.assertEqual(result.returncode, status, legend + ": " + result.stderr)
                self.assertIn(text, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertNotIn("  ", result.stderr)

    def test_help_and_version(self):
        with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
            version = re.search(r"project\(Quelmar VERSION ([\d.]+)", f.read()).group(1)
        for args, text in ((["--help"], "usage: quelmar-ctl"), (["-h"], "set baud RATE"),
                           (["--version"], f"quelmar-ctl {version}\n")):
            with self.subTest(args):
                result = ctl(*args)
                self.assertEqual(result.returncode, 0)
                self.assertIn(text, result.stdout)
                self.assertEqual(result.stderr, "")


class Endings(unittest.TestCase):
    """Each command through each way it can end, each row against a receiver of its own so the
    rows that wait for an answer wait together."""
    def test_each_command_through_each_ending(self):
        refusing = ["--answer", "300=2", "--answer", "314=2", "--answer", "301=2", "--answer", "127=2"]
        # legend, receiver options, quelmar-ctl options, arguments, status
        table = [
            ("set fix-rate done", [], [], ["set", "fix-rate", "1"], 0),
            ("set fix-rate refused", refusing, [], ["set", "fix-rate", "1"], 1),
            ("set fix-rate no answer", [], ["--baud", "9600"], ["set", "fix-rate", "1"], 2),
            ("set rates refused", refusing, [], ["set", "rates", "default"], 1),
            ("set rates no answer", [], ["--baud", "9600"], ["set", "rates", "GLL=1"], 2),
            ("set dgps refused", refusing, [], ["set", "dgps", "off"], 1),
            ("epo erase refused", refusing, [], ["epo", "erase"], 1),
            ("epo status no answer", [], ["--baud", "9600"], ["epo", "status"], 2),
            ("info no answer", [], ["--baud", "9600"], ["info"], 2),
            ("restart no answer", [], ["--baud", "9600"], ["restart", "cold"], 2),
            ("send no answer", [], ["--baud", "9600"], ["send", "PMTK605"], 2),
            ("send nothing to wait for", [], ["--baud", "9600"], ["send", "PMTK605", "--wait", "0"], 0),
            ("a port that is no port", [], [], ["--port", "/dev/null", "info"], 1),
        ]

        def run(number, row):
            legend, receiver_options, options, args, status = row
            receiver = Receiver(number, *receiver_options)
            try:
                return ctl("--port", f"Com{number}", *options, *args)
            finally:
                receiver.close()

        with concurrent.futures.ThreadPoolExecutor(len(table)) as pool:
            results = list(pool.map(run, range(30, 30 + len(table)), table))
        for row, result in zip(table, results):
            with self.subTest(row[0]):
                self.assertEqual(result.returncode, row[4], row[0] + ": " + result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 0 if row[4] == 0 else 1, result.stderr)

    def test_ctrl_c_is_status_130(self):
        # Each command is interrupted while it waits: for fixes, sentences, clients or an answer.
        table = [
            ("watch", [], ["watch"]),
            ("log", [], ["log", os.path.join(WORK, "interrupted.nmea")]),
            ("share", [], ["share", "--listen", "127.0.0.1:0"]),
            ("info", ["--baud", "9600"], ["info"]),
            ("send", [], ["send", "PMTK605", "--wait", "30"]),
        ]
        receiver = Receiver(11)
        try:
            for legend, options, args in table:
                with self.subTest(legend):
                    process = subprocess.Popen([CTL, "--port", "Com11", *options, *args], env=ENV,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                    time.sleep(1)
                    process.send_signal(signal.SIGINT)
                    _, err = process.communicate(timeout=10)
                    self.assertEqual(process.returncode, 130, legend + ": " + err)
        finally:
            receiver.close()


class LineRate(unittest.TestCase):
    def test_set_baud_and_back(self):
        state = os.path.join(WORK, "line-rate-state")
        receiver = Receiver(12, "--epo-state", state)
        try:
            result = ctl("--port", "Com12", "set", "baud", "38400")
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, "the receiver talks at 38400 baud now\n", ""))
            with open(state + ".baud") as f:
                self.assertEqual(f.read(), "38400\n")
            self.assertEqual(ctl("--port", "Com12", "--baud", "38400", "info").returncode, 0)
            self.assertEqual(ctl("--port", "Com12", "--baud", "38400", "set", "baud", "115200").returncode, 0)
        finally:
            receiver.close()
        # The rate is kept in the state file: a receiver started again talks at it.
        with open(state + ".baud", "w") as f:
            f.write("9600\n")
        receiver = Receiver(12, "--epo-state", state)
        try:
            self.assertEqual(ctl("--port", "Com12", "--baud", "9600", "info").returncode, 0)
        finally:
            receiver.close()

    def test_set_baud_falls_back_when_nothing_comes_at_the_new_rate(self):
        receiver = Receiver(13, "--answer", "251=1")
        try:
            result = ctl("--port", "Com13", "--json", "set", "baud", "57600")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, "quelmar-ctl: no valid sentence at 57600 baud within 3 s; "
                             "switched back to 115200 baud\n")
            self.assertFalse(checked_json(result.stdout)[0]["ok"])
            self.assertEqual(ctl("--port", "Com13", "info").returncode, 0, "the port went back to its rate")
        finally:
            receiver.close()

    def test_baud_auto_finds_the_rate(self):
        receiver = Receiver(18, "--baud", "38400")
        try:
            result = ctl("--port", "Com18", "--baud", "auto", "--json", "info", timeout=30)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr, "quelmar-ctl: the receiver talks at 38400 baud\n")
            self.assertEqual(checked_json(result.stdout)[0]["baud"], 38400)
        finally:
            receiver.close()

    def test_watch_at_the_wrong_rate_says_so_once(self):
        receiver = Receiver(14)
        try:
            watch = subprocess.Popen([CTL, "--port", "Com14", "--baud", "9600", "watch"], env=ENV,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            self.assertEqual(watch.stderr.readline(), WRONG_RATE)
            time.sleep(1)
            watch.send_signal(signal.SIGINT)
            out, err = watch.communicate(timeout=5)
            self.assertEqual((out, err, watch.returncode), ("", "", 130))
        finally:
            receiver.close()


def valid_sentences(path):
    """The sentences of a recorded log whose checksum is right, each with its recorded line end:
    what a reader of the shared stream must get, in this order."""
    sentences = []
    with open(path, "rb") as f:
        for line in f:
            if not line.startswith(b"$") or b"*" not in line:
                continue
            body, checksum = line[1:].rstrip(b"\r\n").rsplit(b"*", 1)
            x = 0
            for byte in body:
                x ^= byte
            if checksum.upper() == b"%02X" % x:
                sentences.append(line)
    return b"".join(sentences)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Sharing:
    """quelmar-ctl share on the port given, listening on a free port of 127.0.0.1."""
    def __init__(self, port, *options):
        self.process = subprocess.Popen([CTL, "--port", f"Com{port}", "share", "--listen", "127.0.0.1:0", *options],
                                        env=ENV, stderr=subprocess.PIPE, text=True)
        self.banner = self.process.stderr.readline()
        self.port = int(re.search(r"on 127\.0\.0\.1:(\d+)", self.banner).group(1))
        self.lines = []
        self.dropped = threading.Event()
        threading.Thread(target=self.gather, daemon=True).start()

    def gather(self):
        for line in self.process.stderr:
            self.lines.append(line)
            if "dropped" in line:
                self.dropped.set()

    def connect(self, receive_buffer=None):
        client = socket.socket()
        if receive_buffer:
            client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        client.connect(("127.0.0.1", self.port))
        return client

    def stop(self):
        """Interrupts it; its status and the rest of its stderr."""
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=10)
        time.sleep(0.1)  # for the last lines to be gathered
        return self.process.returncode, "".join(self.lines)


def read_for(client, seconds, until=None):
    """What the client reads within the time, or until the event is set."""
    client.settimeout(0.2)
    data = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end and not (until and until.is_set()):
        try:
            chunk = client.recv(65536)
        except socket.timeout:
            continue
        if not chunk:
            break
        data += chunk
    return data


class Share(unittest.TestCase):
    LOG = os.path.join(SOURCE, "tests", "data", "mt3339.log")

    def test_gpsd_and_a_pseudo_terminal_read_the_shared_receiver(self):
        receiver = Receiver(15, "--replay", self.LOG, "--replay-rate", "20", "--loop")
        self.addCleanup(receiver.close)
        share = Sharing(15, "--pty")
        pty_port = re.search(r"and (Com\d+) \((/dev/pts/\d+)\)", share.banner)
        self.assertIsNotNone(pty_port, share.banner)
        gpsd_port = free_port()
        gpsd = subprocess.Popen(["gpsd", "-N", "-n", "-S", str(gpsd_port), "-F", os.path.join(WORK, "gpsd.sock"),
                                 f"tcp://127.0.0.1:{share.port}"], env=ENV,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            end = time.monotonic() + 10
            while time.monotonic() < end:
                try:
                    socket.create_connection(("127.0.0.1", gpsd_port), timeout=1).close()
                    break
                except OSError:
                    time.sleep(0.05)
            pipe = subprocess.run(["gpspipe", "-r", "-n", "30", f"127.0.0.1:{gpsd_port}"],
                                  capture_output=True, timeout=30)
            # The pseudo-terminal, opened by its ComN name, gives the same stream.
            link = os.path.join(ENV["XDG_RUNTIME_DIR"], "quelmar", "ports", pty_port.group(1).lower())
            self.assertEqual(os.path.realpath(link), pty_port.group(2))
            fd = os.open(link, os.O_RDONLY | os.O_NOCTTY)
            try:
                from_pty = b""
                while from_pty.count(b"\n") < 10:
                    from_pty += os.read(fd, 4096)
            finally:
                os.close(fd)
        finally:
            gpsd.terminate()
            gpsd.wait()
        status, err = share.stop()
        self.assertEqual(status, 130, err)
        reference = valid_sentences(self.LOG)
        nmea = [line for line in pipe.stdout.splitlines(keepends=True) if line.startswith(b"$")]
        self.assertGreater(len(nmea), 10, pipe.stdout[:500])
        for line in nmea:
            self.assertIn(line.rstrip(b"\r\n"), reference)
        whole = from_pty[from_pty.index(b"$"):from_pty.rindex(b"\n") + 1]
        self.assertIn(whole.replace(b"\r\n", b"\n"), (reference * 2).replace(b"\r\n", b"\n"))

    def test_twenty_clients_a_stalled_one_and_one_sending_garbage(self):
        receiver = Receiver(16, "--replay", self.LOG, "--replay-rate", "400", "--loop")
        self.addCleanup(receiver.close)
        share = Sharing(16)
        # The stalled client reads nothing, with a small window so the kernel holds little.
        stalled = share.connect(receive_buffer=4096)
        garbage = share.connect()
        garbage.sendall(os.urandom(5000) + b"$PMTK605*31\r\n$PMTK104*37\r\n")
        # The one sending garbage reads as well: it must get the stream like the others.
        with concurrent.futures.ThreadPoolExecutor(21) as pool:
            clients = [share.connect() for _ in range(20)] + [garbage]
            # The stalled one is dropped while the others read, within a bounded time.
            received = list(pool.map(lambda c: read_for(c, 30, share.dropped) + read_for(c, 1), clients))
        self.assertTrue(share.dropped.is_set(), "the stalled client was not dropped within 30 s")
        status, err = share.stop()
        for c in clients + [stalled]:
            c.close()
        self.assertEqual(status, 130)
        self.assertRegex(err, r"client 127\.0\.0\.1:\d+ dropped: it fell more than 256 kB behind\n")
        self.assertEqual(err.count("dropped"), 1, err)
        reference = valid_sentences(self.LOG)
        repeated = reference * (max(len(r) for r in received) // len(reference) + 2)
        for i, data in enumerate(received):
            with self.subTest(client=i):
                self.assertGreater(len(data), 20000)
                # Nothing lost, nothing added: a run of the recorded sentences, byte for byte.
                self.assertIn(data[:data.rindex(b"\n") + 1], repeated)

    def test_only_whole_commands_with_a_right_checksum_reach_the_receiver(self):
        receiver = Receiver(17)
        self.addCleanup(receiver.close)
        for options, answered in (((), False), (("--allow-commands",), True)):
            with self.subTest(options):
                share = Sharing(17, *options)
                client = share.connect()
                client.sendall(b"$PMTK605*32\r\n" + os.urandom(300) + b"\n$PMTK6$PMTK605*31\r\n"
                               b"$PMTK605*31\r\n")
                data = read_for(client, 2)
                client.close()
                self.assertEqual(share.stop()[0], 130)
                self.assertEqual(data.count(b"$PMTK705,"), 1 if answered else 0, data[-300:])
                self.assertIn(b"$GPRMC,", data)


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
        self.assertEqual(epo["sets"], 28)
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
            ("unplugged mid-way", ["--pace", "--unplug-after", "3"], " has gone)", False),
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
            # A loaded machine may leave the receiver a moment behind the command that exited.
            answered = False
            for _ in range(3):
                answered = ctl("--port", "Com9", "info").returncode == 0
                if answered:
                    break
            self.assertTrue(answered, "the receiver speaks NMEA again after the interrupt")
        finally:
            receiver.close()


if __name__ == "__main__":
    try:
        unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
