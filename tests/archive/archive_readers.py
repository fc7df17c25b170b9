#!/usr/bin/env python3
"""The episode archives of `moldux --zip` and `--ports-zip`, checked with
archive readers written elsewhere: unzip -t and -l, Python's zipfile, bsdtar
and 7-Zip, and the archive for the ports also with a reader that follows the
ports' loading rules (port_rules.py); plus the reproducibility of their bytes
and the failure cases, on the real disk.

Usage: archive_readers.py --moldux PATH [unittest options]

PATH may be a script that runs the Windows build through Wine: the readers
and the failure cases work the same on the archives it writes. Every reader
must be installed (tools/run-tests installs them); a missing one fails the
run.
"""

import argparse
import datetime
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

import port_rules

MOLDUX = None
READERS = {"unzip": "unzip", "bsdtar": "libarchive-tools", "7zz": "7zip"}
ERROR = " <<< ERROR >>> "

# A definition with every kind of member: two sounds (one empty, one larger
# than the writer's blocks), two art files, a map named twice. Names on the
# disk differ in case from the definition's.
DEFINITION = (
    "[epi]\r\nreaders\r\n"
    "[map]\r\ne1m1 \"one\" song\r\ne1m2 \"two\"\r\ne1m1 \"again\"\r\n"
    "[art]\r\n000 pierart\r\n001 other\r\n"
    "[snd]\r\n12000 gulls\r\n12001 waves\r\n"
    "[end]\r\n"
)
INPUTS = {
    "ep.def": DEFINITION.encode(),
    "e1m1.map": b"BUILD map one" * 40,
    "E1M2.MAP": b"BUILD map two",
    "PierArt.art": bytes(range(256)) * 20,
    "OTHER.ART": b"art",
    "gulls.raw": random.Random(15).randbytes(600_000),
    "WAVES.RAW": b"",
    "e1m1.quo": b"[aut]\r\nsomeone\r\n[quo]\r\n01 hello\r\n[end]\r\n",
    "NOTES.TXT": b"not part of the episode",
}
MEMBERS = ["ABC!.INI", "ABC#.BAT", "GULLS.RAW", "WAVES.RAW", "PIERART.ART", "OTHER.ART",
           "E1M1.MAP", "E1M2.MAP", "ABC!.RSF"]
WRITTEN_BEFORE = ["ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC#.TXT", "ABC!.INI", "ABC!.BAT",
                  "ABCZ.BAT"]
TOO_LARGE = " would be larger than a ZIP file can be (4 GiB)."

# For the ports: maps with a song in the folder and a stock one, two art
# entries with one TILES name, sound numbers that are not plain digits, a
# sound file named twice, cutscenes that share a sound.
PORTS_DEFINITION = (
    "[epi]\r\nports\r\n"
    "[map]\r\ne1m1 \"one\" crypt\r\ne1m2 \"two\" stock\r\ne1m1 \"again\" Crypt\r\n"
    "[art]\r\n000 pierart\r\n001 other\r\n000 third\r\n"
    "[snd]\r\n12000 gulls\r\n1.3e4 waves\r\n2e4xy drip\r\n12001 gulls\r\n"
    "[way]\r\nepisode opens intro intro\r\nepisode closes outro intro\r\n"
    "[end]\r\n"
)
PORTS_INPUTS = dict(INPUTS, **{
    "ep.def": PORTS_DEFINITION.encode(),
    "third.art": b"art that the first TILES000 entry keeps out",
    "Drip.Raw": bytes(range(128, 256)) * 3,
    "Crypt.Mid": b"MThd a song of the episode",
    "intro.smk": b"SMK2 opening video" * 50,
    "Intro.Wav": b"RIFF the sound of both videos",
    "OUTRO.SMK": b"SMK2 closing video",
})
# The numbers of the sound entries as values, with their sound files.
PORTS_SOUNDS = [(12000, "GULLS"), (13000, "WAVES"), (20000, "DRIP"), (12001, "GULLS")]
PORTS_MEMBERS = {  # member: the folder's file it is read from
    "ABC!.INI": "ABC!.INI", "E1M1.MAP": "e1m1.map", "E1M2.MAP": "E1M2.MAP",
    "TILES000.ART": "PierArt.art", "TILES001.ART": "OTHER.ART", "GULLS.RAW": "gulls.raw",
    "WAVES.RAW": "WAVES.RAW", "DRIP.RAW": "Drip.Raw", "CRYPT.MID": "Crypt.Mid",
    "INTRO.SMK": "intro.smk", "INTRO.WAV": "Intro.Wav", "OUTRO.SMK": "OUTRO.SMK",
    "ABC!.RFS": None,
}
PORTS_SCRIPT = "".join(
    f'DATA "{raw}.SFX" as {number}: 150, 0x10000, 0x0, 5, -1, "{raw}";\r\n'
    for number, raw in PORTS_SOUNDS).encode()


def folder_file(folder, name):
    """The file of `folder` that `name` stands for, letter case aside."""
    for entry in sorted(os.listdir(folder)):
        if entry.upper() == name.upper():
            return folder / entry
    raise AssertionError(f"{name} is not in {folder}")


class Run:
    def __init__(self, status, console):
        self.status, self.console = status, console


def run_moldux(folder, *arguments, epoch="0", limit_file_size=None):
    environment = dict(os.environ)
    environment.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        environment["SOURCE_DATE_EPOCH"] = epoch

    def limits():
        if limit_file_size is not None:
            # Writes past the limit fail with EFBIG instead of ending the process.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, limit_file_size))

    done = subprocess.run([MOLDUX, *arguments], cwd=folder, input=b"abc\n", env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                          preexec_fn=limits)
    return Run(done.returncode, done.stdout.decode("latin-1"))


class Episode(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="moldux-zip-"))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def episode(self, name="ep", inputs=INPUTS):
        folder = self.work / name
        folder.mkdir()
        for file_name, data in inputs.items():
            (folder / file_name).write_bytes(data)
        return folder

    def zipped(self, folder, *options, archive="ABC!.ZIP", **run_options):
        run = run_moldux(folder, "--zip", *options, "ep.def", **run_options)
        self.assertEqual(run.status, 0, run.console)
        return folder_file(folder, archive)

    def reader(self, *command):
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=120)
        output = done.stdout.decode("latin-1")
        self.assertEqual(done.returncode, 0, output)
        return output

    def unzip_listing(self, archive):
        """(name, size) of each member as `unzip -l` lists them."""
        lines = self.reader("unzip", "-l", str(archive)).splitlines()
        rows = lines[lines.index(next(l for l in lines if l.startswith("---"))) + 1:]
        rows = rows[:rows.index(next(l for l in rows if l.startswith("---")))]
        return [(row.split()[-1], int(row.split()[0])) for row in rows]


class Readers(Episode):
    def setUp(self):
        super().setUp()
        self.folder = self.episode()
        self.archive = self.zipped(self.folder)

    def test_unzip_test_finds_no_errors(self):
        output = self.reader("unzip", "-t", str(self.archive))
        self.assertIn("No errors detected in compressed data", output)
        for name in MEMBERS:
            self.assertRegex(output, rf"testing: {name.replace('$', '[$]')}\s+OK")

    def test_unzip_lists_names_order_and_sizes(self):
        expected = [(name, folder_file(self.folder, name).stat().st_size) for name in MEMBERS]
        self.assertEqual(self.unzip_listing(self.archive), expected)

    def test_zipfile_checks_every_crc_and_content(self):
        with zipfile.ZipFile(self.archive) as archive:
            self.assertIsNone(archive.testzip())
            self.assertEqual(archive.namelist(), MEMBERS)
            for info in archive.infolist():
                data = folder_file(self.folder, info.filename).read_bytes()
                self.assertEqual(archive.read(info), data, info.filename)
                self.assertEqual(info.compress_type,
                                 zipfile.ZIP_DEFLATED if data else zipfile.ZIP_STORED)
                self.assertEqual(info.date_time, (1980, 1, 1, 0, 0, 0))  # clamped epoch 0

    def test_bsdtar_lists_the_members_in_order(self):
        self.assertEqual(self.reader("bsdtar", "-tf", str(self.archive)).split(), MEMBERS)

    def test_7zip_tests_the_archive(self):
        output = self.reader("7zz", "t", str(self.archive))
        self.assertIn("Everything is Ok", output)
        self.assertRegex(output, rf"Files: {len(MEMBERS)}\b")

    def test_what_stays_out(self):
        with zipfile.ZipFile(self.archive) as archive:
            names = set(archive.namelist())
        for name in ["ABC$.BAT", "ABC!.BAT", "ABC#.TXT", "ABCZ.BAT", "E1M1.QUO", "EP.DEF",
                     "NOTES.TXT"]:
            self.assertNotIn(name, names)


class Moments(Episode):
    def stamps(self, epoch):
        archive = self.zipped(self.episode(f"at{epoch}"), epoch=epoch)
        with zipfile.ZipFile(archive) as opened:
            return {info.date_time for info in opened.infolist()}, archive.read_bytes()

    def test_same_epoch_same_bytes(self):
        first = self.stamps("1324476309")
        (self.work / "at1324476309").rename(self.work / "first")
        second = self.stamps("1324476309")
        self.assertEqual(first[1], second[1])
        self.assertEqual(first[0], {(2011, 12, 21, 14, 5, 8)})

    def test_dates_are_clamped_to_what_dos_dates_hold(self):
        self.assertEqual(self.stamps("0")[0], {(1980, 1, 1, 0, 0, 0)})
        self.assertEqual(self.stamps("315532799")[0], {(1980, 1, 1, 0, 0, 0)})  # 1979-12-31
        self.assertEqual(self.stamps("4354819199")[0], {(2107, 12, 31, 23, 59, 58)})
        self.assertEqual(self.stamps("5000000000")[0], {(2107, 12, 31, 23, 59, 58)})  # 2128

    def test_without_epoch_the_moment_of_writing(self):
        before = datetime.datetime.now().replace(microsecond=0) - datetime.timedelta(seconds=2)
        archive = self.zipped(self.episode(), epoch=None)
        after = datetime.datetime.now() + datetime.timedelta(seconds=2)
        with zipfile.ZipFile(archive) as opened:
            for info in opened.infolist():
                self.assertTrue(before <= datetime.datetime(*info.date_time) <= after, info)


class Contents(Episode):
    def test_without_the_option_no_archive(self):
        folder = self.episode()
        run = run_moldux(folder, "ep.def")
        self.assertEqual(run.status, 0, run.console)
        self.assertFalse(any(name.upper().endswith(".ZIP") for name in os.listdir(folder)))
        self.assertNotIn("zipped", run.console)

    def test_summary_line_follows_the_zip_script(self):
        run = run_moldux(self.episode(), "--zip", "ep.def")
        self.assertIn("     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n"
                      "     ABC!.ZIP the episode, zipped\n", run.console.replace("\r\n", "\n"))

    def test_stale_sound_script_stays_out(self):
        inputs = dict(INPUTS)
        inputs["ep.def"] = b"[map]\r\ne1m1 \"one\"\r\n[end]\r\n"
        inputs["ABC!.RSF"] = b"from an earlier run"
        archive = self.zipped(self.episode(inputs=inputs))
        with zipfile.ZipFile(archive) as opened:
            self.assertEqual(opened.namelist(), ["ABC!.INI", "ABC#.BAT", "E1M1.MAP"])
            self.assertIsNone(opened.testzip())

    def test_an_earlier_archive_is_replaced_under_its_own_name(self):
        folder = self.episode()
        (folder / "abc!.zip").write_bytes(b"an archive of an earlier run" * 1000)
        self.zipped(folder)
        self.assertFalse((folder / "ABC!.ZIP").exists() and (folder / "abc!.zip").exists()
                         and not (folder / "ABC!.ZIP").samefile(folder / "abc!.zip"))
        with zipfile.ZipFile(folder_file(folder, "abc!.zip")) as opened:
            self.assertEqual(opened.namelist(), MEMBERS)
            self.assertIsNone(opened.testzip())


class Failures(Episode):
    """The failure cases of the archive of --zip; PortsFailures runs them for
    the archive of --ports-zip."""
    OPTION, ARCHIVE = "--zip", "ABC!.ZIP"
    EARLIER = b"PK\x05\x06" + bytes(18)  # an empty archive from an earlier run

    def failing_run(self, prepare, message, **run_options):
        folder = self.episode()
        (folder / self.ARCHIVE).write_bytes(self.EARLIER)
        prepare(folder)
        before = set(os.listdir(folder))
        run = run_moldux(folder, self.OPTION, "ep.def", **run_options)
        self.assertEqual(run.status, 1, run.console)
        self.assertIn(ERROR + message, run.console)
        # The earlier archive exactly as it was, or the folder in its place.
        archive = folder / self.ARCHIVE
        if archive.is_file():
            self.assertEqual(archive.read_bytes(), self.EARLIER)
        # Everything written before the archive stays; nothing else is left.
        for name in WRITTEN_BEFORE:
            self.assertTrue(folder_file(folder, name).is_file(), name)
        self.assertEqual(set(os.listdir(folder)) - before, set(WRITTEN_BEFORE))
        return run

    def test_archive_that_cannot_be_created(self):
        def prepare(folder):
            (folder / self.ARCHIVE).unlink()
            (folder / self.ARCHIVE).mkdir()
        self.failing_run(prepare, f" Cannot create {self.ARCHIVE}.")

    def test_member_over_4_gib(self):
        def prepare(folder):
            with open(folder / "E1M2.MAP", "r+b") as big:
                big.truncate((4 << 30) + 1)  # sparse: takes no room on the disk
        self.failing_run(prepare, f" Cannot zip E1M2.MAP: {self.ARCHIVE}" + TOO_LARGE)

    @unittest.skipIf(sys.platform != "linux", "needs /proc/self/mem")
    def test_member_that_cannot_be_read(self):
        def prepare(folder):
            # A file that opens and has a length, but every read fails.
            (folder / "gulls.raw").unlink()
            (folder / "gulls.raw").symlink_to("/proc/self/mem")
        self.failing_run(prepare, " Cannot read GULLS.RAW.")

    def test_archive_not_written_in_full(self):
        self.failing_run(lambda folder: None, f" Cannot write {self.ARCHIVE} in full.",
                         limit_file_size=200_000)


class PortsFailures(Failures):
    OPTION, ARCHIVE = "--ports-zip", "ABC@.ZIP"


class PortsArchive(Episode):
    """The archive of --ports-zip, written together with that of --zip."""

    def setUp(self):
        super().setUp()
        self.folder = self.episode(inputs=PORTS_INPUTS)
        self.run_result = run_moldux(self.folder, "--zip", "--ports-zip", "ep.def")
        self.assertEqual(self.run_result.status, 0, self.run_result.console)
        self.archive = folder_file(self.folder, "ABC@.ZIP")
        self.expected = {name: PORTS_SCRIPT if file is None
                         else folder_file(self.folder, file).read_bytes()
                         for name, file in PORTS_MEMBERS.items()}

    def test_unzip_tests_and_lists_every_member_in_order(self):
        output = self.reader("unzip", "-t", str(self.archive))
        self.assertIn("No errors detected in compressed data", output)
        self.assertEqual(self.unzip_listing(self.archive),
                         [(name, len(data)) for name, data in self.expected.items()])

    def test_zipfile_checks_every_crc_and_content(self):
        with zipfile.ZipFile(self.archive) as archive:
            self.assertIsNone(archive.testzip())
            self.assertEqual(archive.namelist(), list(PORTS_MEMBERS))
            for info in archive.infolist():
                data = self.expected[info.filename]
                self.assertEqual(archive.read(info), data, info.filename)
                self.assertEqual(info.compress_type,
                                 zipfile.ZIP_DEFLATED if data else zipfile.ZIP_STORED)
                self.assertEqual(info.date_time, (1980, 1, 1, 0, 0, 0))

    def test_bsdtar_lists_the_members_and_extracts_the_sound_script(self):
        self.assertEqual(self.reader("bsdtar", "-tf", str(self.archive)).split(),
                         list(PORTS_MEMBERS))
        done = subprocess.run(["bsdtar", "-xOf", str(self.archive), "ABC!.RFS"],
                              stdout=subprocess.PIPE, timeout=120, check=True)
        self.assertEqual(done.stdout, PORTS_SCRIPT)

    def test_7zip_tests_the_archive(self):
        output = self.reader("7zz", "t", str(self.archive))
        self.assertIn("Everything is Ok", output)
        self.assertRegex(output, rf"Files: {len(PORTS_MEMBERS)}\b")

    def test_the_ports_load_the_episode_its_art_and_its_sounds(self):
        addon = port_rules.Addon(self.archive)
        self.assertEqual(addon.maps, ["E1M1", "E1M2", "E1M1"])
        self.assertEqual(addon.cutscenes, ["INTRO.SMK", "INTRO.WAV", "OUTRO.SMK", "INTRO.WAV"])
        # Byte for byte the author's art, the first entry's for TILES000.
        self.assertEqual(addon.tiles, {0: PORTS_INPUTS["PierArt.art"],
                                       1: PORTS_INPUTS["OTHER.ART"]})
        self.assertEqual([n for n in addon.members if n.endswith(".art")],
                         ["tiles000.art", "tiles001.art"])
        # Raze's rule and BloodGDX's read the same sounds, every RAW present.
        self.assertEqual(addon.raze_sounds, PORTS_SOUNDS)
        self.assertEqual(addon.gdx_sounds, PORTS_SOUNDS)
        self.assertEqual(addon.member("ABC!.INI"),
                         folder_file(self.folder, "ABC!.INI").read_bytes())

    def test_the_reader_of_the_ports_rules_refuses_what_they_would_not_load(self):
        ini = b"[Episode1]\r\nMap1 = E1M1\r\n"
        script = b'DATA "A.SFX" as 12000: 150, 0x10000, 0x0, 5, -1, "A";\r\n'
        cases = {
            "two .ini files": {"A.INI": ini, "b.ini": ini, "E1M1.MAP": b""},
            "no [Episode1]": {"A.INI": b"[Episode2]\r\nMap1 = E1M1\r\n", "E1M1.MAP": b""},
            "a map without its member": {"A.INI": ini, "E1M1.ART": b""},
            "a sound without its RAW": {"A.INI": ini, "E1M1.MAP": b"", "A.RFS": script},
        }
        for what, members in cases.items():
            path = self.work / "refused.zip"
            with zipfile.ZipFile(path, "w") as archive:
                for name, data in members.items():
                    archive.writestr(name, data)
            with self.assertRaises(port_rules.NotLoaded, msg=what):
                port_rules.Addon(path)

    def test_the_dos_archive_brings_the_ports_no_art_or_sounds(self):
        # What the reader of the ports' rules makes of the archive of --zip and
        # of its sound resource script: the reason for the other archive.
        addon = port_rules.Addon(folder_file(self.folder, "ABC!.ZIP"))
        self.assertEqual((addon.tiles, addon.raze_sounds, addon.gdx_sounds), ({}, [], []))
        script = folder_file(self.folder, "ABC!.RSF").read_text("latin-1")
        self.assertEqual(port_rules.raze_sounds(script), [(12000, "GULLS"), (12001, "GULLS")])
        self.assertEqual(port_rules.gdx_sounds(script, {"gulls.raw", "waves.raw", "drip.raw"}), [])
        self.assertEqual(port_rules.gdx_number("1.3e4"), 134)

    def test_summary_and_folder(self):
        self.assertIn("     ABC!.ZIP the episode, zipped\n"
                      "     ABC@.ZIP the episode for the game ports\n",
                      self.run_result.console.replace("\r\n", "\n"))
        # The sound script is in the archive only.
        written = {name.upper() for name in os.listdir(self.folder)} - \
            {name.upper() for name in PORTS_INPUTS}
        self.assertEqual(written, {"ABC!.INI", "ABC#.BAT", "ABC$.BAT", "ABC!.BAT", "ABC!.RSF",
                                   "ABC#.TXT", "ABCZ.BAT", "ABC!.ZIP", "ABC@.ZIP"})

    def test_same_epoch_same_bytes(self):
        again = self.episode("again", inputs=PORTS_INPUTS)
        run = run_moldux(again, "--ports-zip", "ep.def")
        self.assertEqual(run.status, 0, run.console)
        self.assertEqual(folder_file(again, "ABC@.ZIP").read_bytes(), self.archive.read_bytes())


def main():
    global MOLDUX
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--moldux", required=True, help="the moldux program to test")
    args, unittest_args = parser.parse_known_args()
    missing = [f"{command} (package {package})" for command, package in READERS.items()
               if shutil.which(command) is None]
    if missing:
        print("missing archive readers: " + ", ".join(missing) +
              "; tools/run-tests installs them")
        return 1
    MOLDUX = str(Path(args.moldux).resolve())
    tests = unittest.main(argv=[sys.argv[0], *unittest_args], exit=False, verbosity=2)
    return 0 if tests.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.exit(main())
