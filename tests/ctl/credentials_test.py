#!/usr/bin/python3
"""quelmar-ctl epo update keeps each password with its own server. For every form (server=,
url=, --url, --file), against an FTP server and two HTTP servers (127.0.0.1 and 127.0.0.2) that
record the Authorization header of each request, the command runs under strace: the password
reaches its own server only, and no output, file or program started carries it.

The served file is one record too long to upload, so each download ends at "Cannot open EPO
file." (it arrived, the login worked) without a minute of upload.

Usage: credentials_test.py CTL RECEIVER AGPS_SERVER"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CTL, RECEIVER, AGPS_SERVER = (os.path.abspath(a) for a in sys.argv[1:4])
WORK = tempfile.mkdtemp(prefix="quelmar-cred-test-")
LOGS = tempfile.mkdtemp(prefix="quelmar-cred-logs-")
ENV = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"),
           XDG_CONFIG_HOME=os.path.join(WORK, "config"), HOME=WORK, LC_ALL="C", TZ="UTC")
SETTINGS = os.path.join(ENV["XDG_CONFIG_HOME"], "quelmar", "agps.conf")
# LeakSanitizer cannot run under ptrace: a sanitized build traced by strace leaves it out.
TRACED_ENV = dict(ENV, ASAN_OPTIONS=":".join(
    filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"])))
SERVED = os.path.join(LOGS, "served")
SECRETS = ("s3cret", "pw123", "alice", "other-secret")
ALICE = "Basic " + base64.b64encode(b"alice:pw123").decode()


def server(*options):
    process = subprocess.Popen([AGPS_SERVER, "--root", SERVED, "--port", "0", *options],
                               env=dict(ENV, QUELMAR_AGPS_PASSWORD="s3cret"), stdout=subprocess.PIPE,
                               text=True)
    return process, int(process.stdout.readline().split()[1])


class Credentials(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ENV["XDG_RUNTIME_DIR"], mode=0o700)
        os.makedirs(os.path.dirname(SETTINGS))
        os.makedirs(SERVED)
        with open(os.path.join(SERVED, "MTK7d.EPO"), "wb") as f:
            f.write(bytes(range(61)))
        cls.own_log, cls.other_log = os.path.join(LOGS, "own"), os.path.join(LOGS, "other")
        cls.ftp, cls.ftp_port = server()
        cls.other, cls.other_port = server("--http", "--host", "127.0.0.2", "--record", cls.other_log)
        cls.http, cls.http_port = server(
            "--http", "--record", cls.own_log,
            "--redirect", f"/away=http://127.0.0.2:{cls.other_port}/MTK7d.EPO")
        cls.receiver = subprocess.Popen([RECEIVER, "--port", "4"], env=ENV, stdout=subprocess.PIPE,
                                        text=True)
        cls.receiver.stdout.readline()

    @classmethod
    def tearDownClass(cls):
        for process in (cls.ftp, cls.other, cls.http, cls.receiver):
            process.terminate()
            process.wait()

    def update(self, settings, *args):
        """Runs epo update under strace; its result, the ports it connected to and the programs
        it started."""
        with open(SETTINGS, "w") as f:
            f.write(settings)
        os.chmod(SETTINGS, 0o600)
        for log in (self.own_log, self.other_log):
            if os.path.exists(log):
                os.remove(log)
        trace = os.path.join(LOGS, "trace")
        result = subprocess.run(["strace", "-f", "-qq", "-s", "4096", "-o", trace,
                                 "-e", "trace=execve,connect", CTL, "--port", "Com4", "epo", "update",
                                 *args], env=TRACED_ENV, cwd=WORK, capture_output=True, text=True,
                                timeout=60)
        with open(trace) as f:
            calls = f.read()
        ports = {int(p) for p in re.findall(r"connect\(.*sin6?_port=htons\((\d+)\)", calls)}
        programs = re.findall(r"execve\(\"([^\"]+)\"", calls)
        return result, ports, programs

    def received(self, log):
        if not os.path.exists(log):
            return []
        with open(log) as f:
            return f.read().splitlines()

    def assertNothingCarriesASecret(self, result):
        for secret in SECRETS:
            self.assertNotIn(secret, result.stdout + result.stderr)
        for folder, _, files in os.walk(WORK):
            for name in files:
                path = os.path.join(folder, name)
                if path == SETTINGS or not os.path.isfile(path):
                    continue
                with open(path, "rb") as f:
                    content = f.read()
                for secret in SECRETS:
                    self.assertNotIn(secret.encode(), content, path)

    def test_each_form_sends_the_password_to_its_own_server_only(self):
        ftp = f"server=127.0.0.1:{self.ftp_port}\nuser=demo\npassword=s3cret\n"
        http = f"http://127.0.0.1:{self.http_port}"
        # legend, settings, arguments, requests the HTTP servers record (own, other), the ports
        # the command may connect to besides FTP data ports (None: none at all)
        cases = [
            ("server=", ftp, [], [], [], {self.ftp_port}),
            ("url= with its own account",
             f"url=ftp://demo:s3cret@127.0.0.1:{self.ftp_port}/MTK7d.EPO\nuser=x\npassword=other-secret\n",
             [], [], [], {self.ftp_port}),
            ("url= without one, beside an account", f"url={http}/MTK7d.EPO\n" + ftp[ftp.index("\n") + 1:],
             [], ["/MTK7d.EPO -"], [], {self.http_port}),
            ("--url, the settings' account unused", ftp, ["--url", f"{http}/MTK7d.EPO"],
             ["/MTK7d.EPO -"], [], {self.http_port}),
            ("--url with its account, redirected to another host", ftp,
             ["--url", f"http://alice:pw123@127.0.0.1:{self.http_port}/away"],
             [f"/away {ALICE}"], ["/MTK7d.EPO -"], {self.http_port, self.other_port}),
            ("--file", ftp, ["--file", os.path.join(SERVED, "MTK7d.EPO")], [], [], None),
        ]
        for legend, settings, args, own, other, ports in cases:
            with self.subTest(legend):
                result, connected, programs = self.update(settings, *args)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("Cannot open EPO file.", result.stderr)
                self.assertEqual(self.received(self.own_log), own)
                self.assertEqual(self.received(self.other_log), other)
                self.assertEqual(programs, [CTL], "no other program is started")
                if ports is None:
                    self.assertEqual(connected, set())
                else:
                    servers = {self.ftp_port, self.http_port, self.other_port}
                    self.assertEqual(connected & servers, ports)
                self.assertNothingCarriesASecret(result)

    def test_failures_show_no_account(self):
        url = f"http://alice:pw123@127.0.0.1:{self.http_port}/nothing"
        result, _, _ = self.update("server=127.0.0.1:1\n", "--url", url)
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"http://***@127.0.0.1:{self.http_port}/nothing: transfer: ", result.stderr)
        self.assertNothingCarriesASecret(result)

    def test_a_file_given_through_a_link_is_read(self):
        link = os.path.join(WORK, "link.EPO")
        os.symlink(os.path.join(SERVED, "MTK7d.EPO"), link)
        result, _, _ = self.update("server=127.0.0.1:1\n", "--file", link)
        self.assertIn("Cannot open EPO file.", result.stderr)
        self.assertIn(os.path.join(SERVED, "MTK7d.EPO"), result.stderr, "the link was followed")


if __name__ == "__main__":
    try:
        unittest.main(argv=[sys.argv[0], "-v"])
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
        shutil.rmtree(LOGS, ignore_errors=True)
