"""The generated DOS scripts, run in DOSBox against a stand-in game folder.

Every case builds an author's folder (Blood's stock files, an episode, and
the scripts moldux writes for it), hashes every file, runs a script with
stand-ins for the game and its tools, and compares the folder and the
programs started with what the script promises. Runs are independent, so
each case starts its DOSBox runs side by side.
"""

import concurrent.futures
import dataclasses
import functools
import itertools
import os
import unittest
from pathlib import Path

import dosbox
import episode as ep
import standins
from episode import ARCHIVED, INI, LAUNCH, MAP_EDITOR, ART_EDITOR, ZIP, PROJECT, RSF


class Setup:
    """Filled in by the runner before the cases start."""
    dosbox = None
    moldux = None
    work = None


_folder_numbers = itertools.count(1)

ONE_ART = ("000 castle",)
TWO_ARTS = ("000 castle", "001 crypt")
SHARED_TILES = ("000 castle", "000 crypt")
ONE_SOUND = ("12000 boom",)
TWO_SOUNDS = ("12000 boom", "12001 creak")

BARF_LINE = f"BARF SOUNDS.RFF @{RSF}"
BLOOD_LINE = f"BLOOD -INI {INI}"
MAPEDIT_LINE = "MAPEDIT E1M1"  # the first of the two maps

# What the game or an editor finds in the folder while it runs, as changes
# to the folder before the script (see episode.expected_state).
ART_IN_PLACE = {
    (): {},
    ONE_ART: {"TILES000.ART": "CASTLE.ART", "TILES000.BAK": "TILES000.ART",
              "CASTLE.ART": None},
    TWO_ARTS: {"TILES000.ART": "CASTLE.ART", "TILES000.BAK": "TILES000.ART",
               "CASTLE.ART": None,
               "TILES001.ART": "CRYPT.ART", "TILES001.BAK": "TILES001.ART",
               "CRYPT.ART": None},
    # Two entries for one TILES file: the second pair of swap-in lines fails,
    # because DOS will not rename onto a name that exists, and DOSBox says
    # nothing about it. The game gets the first art file only; CRYPT.ART
    # stays where it is. The swap-back lines then fail the same way for the
    # second entry, which is why the folder still comes back whole.
    SHARED_TILES: {"TILES000.ART": "CASTLE.ART", "TILES000.BAK": "TILES000.ART",
                   "CASTLE.ART": None},
}
SOUNDS_IN_PLACE = {"SOUNDS.RFF": ARCHIVED, "SOUNDS.BAK": "SOUNDS.RFF"}

ART_CASES = {"no art": (), "one art entry": ONE_ART, "two art entries": TWO_ARTS,
             "two art entries, one TILES file": SHARED_TILES}
SOUND_CASES = {"no sounds": (), "one sound": ONE_SOUND}

# Texts of DOSBox's shell when a command fails. REN prints nothing at all.
SHELL_ERRORS = ("Illegal command", "Unable to delete", "File not found", "Syntax")

PAUSE_PROOF = "PAUSED.TXT"


@dataclasses.dataclass
class Outcome:
    folder: Path
    before: dict
    after: dict
    run: dosbox.RunResult


def parallel(*calls):
    """Runs the calls side by side and returns their results in order."""
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        return [f.result() for f in [pool.submit(call) for call in calls]]


def new_folders(label):
    """A fresh project folder and harness folder for one run."""
    base = Setup.work / f"{next(_folder_numbers):03d} {label}"
    return base / "project", base / "harness"


# A feed tells a run what to type: given the project folder, it returns the
# shell's input and any extra files for D:.


def call(script, key=False):
    """Feed that CALLs a script of the project folder.

    With `key`, one key follows the CALL line's CR for a PAUSE to take; the
    command after it only runs intact when the key was taken, and so leaves
    D:\\PAUSED.TXT holding "paused".
    """
    if key:
        return lambda folder: (f"CALL {script}\rKECHO paused>D:\\{PAUSE_PROOF}\r\n", {})
    return lambda folder: (f"CALL {script}\r\n", {})


def _start_line_index(lines):
    starts = [i for i, line in enumerate(lines)
              if line.split(" ")[0] in ("BLOOD", "MAPEDIT", "EDITART")]
    if len(starts) != 1:
        raise AssertionError(f"expected one start line in {lines}")
    return starts[0]


def call_part(script, part):
    """Feed that CALLs, from D:, the lines of a script up to and including
    its start line ("upto") or the lines after it ("rest").

    The first is what has run when the game or editor is running; the second
    is what an author types by hand after a crash.
    """
    def feed(folder):
        lines = ep.script_lines(folder, script)
        cut = _start_line_index(lines) + 1
        chosen = lines[:cut] if part == "upto" else lines[cut:]
        text = "".join(line + "\r\n" for line in chosen).encode("latin-1")
        return "CALL D:\\PART.BAT\r\n", {"PART.BAT": text}
    return feed


def execute(folder, harness, feed, programs=None, time_limit=30):
    """Runs a feed in an existing project folder, with snapshots around it."""
    shell_input, extra = feed(folder)
    files = dict(programs or standins.standard_programs())
    files.update(extra)
    before = ep.snapshot(folder)
    result = dosbox.run(Setup.dosbox, folder, harness, shell_input, files, time_limit)
    return Outcome(folder, before, ep.snapshot(folder), result)


def run_case(label, episode, feed, edit=None, programs=None, time_limit=30):
    """Prepares a new folder for `episode`, applies `edit` to it, runs `feed`."""
    folder, harness = new_folders(label)
    ep.prepare(folder, episode, Setup.moldux)
    if edit:
        edit(folder)
    return execute(folder, harness, feed, programs, time_limit)


def full_run_problems(outcome, expected_log):
    """What went wrong in a run that must start `expected_log` and then
    leave the folder exactly as it found it; empty when nothing did."""
    run = outcome.run
    problems = []
    if not run.completed:
        problems.append("the script did not come back"
                        + (" (DOSBox was killed at the time limit)" if run.timed_out else ""))
    if run.log != expected_log:
        problems.append(f"programs started: {run.log}, expected {expected_log}")
    problems += ep.differences(outcome.before, outcome.after, outcome.before)
    problems += [f"the shell said {e!r}" for e in SHELL_ERRORS if e in run.console]
    return problems


def describe(outcome):
    return f"\nfolder: {outcome.folder}\nconsole:\n{outcome.run.console}"


class DosTestCase(unittest.TestCase):
    maxDiff = None

    def assertNoProblems(self, problems, outcome):
        self.assertEqual(problems, [], describe(outcome))

    def assertFolder(self, outcome, changes):
        expected = ep.expected_state(outcome.before, changes)
        self.assertEqual(ep.differences(expected, outcome.after, outcome.before), [],
                         describe(outcome))


class StandInTest(DosTestCase):
    def test_each_logs_its_name_and_command_tail_in_order(self):
        folder, harness = new_folders("stand-ins log")
        folder.mkdir(parents=True)
        lines = ["BLOOD -INI ABC!.INI", "MAPEDIT E1M1", "EDITART", "PKZIP  ABC! /x  E1M1.MAP",
                 "BLOOD"]
        outcome = execute(folder, harness, lambda f: ("".join(l + "\r\n" for l in lines), {}))
        self.assertTrue(outcome.run.completed, describe(outcome))
        self.assertEqual(outcome.run.log, lines)  # the log was created by the first
        self.assertEqual(outcome.after, {})

    def test_archiver_backs_up_and_changes_the_archive(self):
        folder, harness = new_folders("stand-in archiver")
        folder.mkdir(parents=True)
        (folder / "SOUNDS.RFF").write_bytes(ep.content("SOUNDS.RFF"))
        (folder / "SOUNDS.BAK").write_bytes(b"an older backup, longer than nothing")
        outcome = execute(folder, harness, lambda f: (BARF_LINE + "\r\n", {}))
        self.assertEqual(outcome.run.log, [BARF_LINE])
        self.assertEqual((folder / "SOUNDS.BAK").read_bytes(), ep.content("SOUNDS.RFF"))
        self.assertEqual((folder / "SOUNDS.RFF").read_bytes(), ep.archived_sounds())


class LaunchAndMapEditorScriptTest(DosTestCase):
    SCRIPTS = {LAUNCH: BLOOD_LINE, MAP_EDITOR: MAPEDIT_LINE}

    def _cases(self):
        return [(script, start, art_label, arts, sound_label, sounds)
                for script, start in self.SCRIPTS.items()
                for art_label, arts in ART_CASES.items()
                for sound_label, sounds in SOUND_CASES.items()]

    def test_run_starts_the_tools_and_restores_every_file(self):
        cases = self._cases()
        outcomes = parallel(*[
            functools.partial(run_case, f"{script} {al} {sl}", ep.Episode(arts, sounds),
                              call(script))
            for script, _, al, arts, sl, sounds in cases])
        for (script, start, al, arts, sl, sounds), outcome in zip(cases, outcomes):
            with self.subTest(script=script, art=al, sounds=sl):
                expected_log = ([BARF_LINE] if sounds else []) + [start]
                self.assertNoProblems(full_run_problems(outcome, expected_log), outcome)
                self.assertIn("Original Blood files restored!", outcome.run.console)

    def test_game_or_editor_runs_with_the_custom_files_in_place(self):
        cases = self._cases()
        outcomes = parallel(*[
            functools.partial(run_case, f"{script} upto start {al} {sl}",
                              ep.Episode(arts, sounds), call_part(script, "upto"))
            for script, _, al, arts, sl, sounds in cases])
        for (script, start, al, arts, sl, sounds), outcome in zip(cases, outcomes):
            with self.subTest(script=script, art=al, sounds=sl):
                self.assertEqual(outcome.run.log, ([BARF_LINE] if sounds else []) + [start])
                self.assertFolder(outcome, {**ART_IN_PLACE[arts],
                                            **(SOUNDS_IN_PLACE if sounds else {})})


class ArtEditorScriptTest(DosTestCase):
    CASES = {k: v for k, v in ART_CASES.items() if v}

    def test_run_starts_the_editor_and_restores_every_file(self):
        outcomes = parallel(*[
            functools.partial(run_case, f"{ART_EDITOR} {label}", ep.Episode(arts, ONE_SOUND),
                              call(ART_EDITOR))
            for label, arts in self.CASES.items()])
        for (label, arts), outcome in zip(self.CASES.items(), outcomes):
            with self.subTest(art=label):
                self.assertNoProblems(full_run_problems(outcome, ["EDITART"]), outcome)
                self.assertIn("Original Blood files restored!", outcome.run.console)

    def test_editor_runs_with_the_art_in_place_and_the_sounds_untouched(self):
        outcomes = parallel(*[
            functools.partial(run_case, f"{ART_EDITOR} upto start {label}",
                              ep.Episode(arts, ONE_SOUND), call_part(ART_EDITOR, "upto"))
            for label, arts in self.CASES.items()])
        for (label, arts), outcome in zip(self.CASES.items(), outcomes):
            with self.subTest(art=label):
                self.assertEqual(outcome.run.log, ["EDITART"])
                self.assertFolder(outcome, ART_IN_PLACE[arts])


class ZipScriptTest(DosTestCase):
    CASES = {"two sounds, two art entries": ep.Episode(TWO_ARTS, TWO_SOUNDS),
             "no art, no sounds": ep.Episode()}

    @staticmethod
    def expected_log(episode):
        names = [INI, LAUNCH, *episode.sound_files(), *episode.art_files(),
                 *(m + ".MAP" for m in ep.MAPS), RSF]
        return [f"PKZIP {PROJECT}! {name}" for name in names]

    def test_archiver_adds_each_file_and_the_closing_block_runs_unattended(self):
        outcomes = parallel(*[
            functools.partial(run_case, f"{ZIP} {label}", episode, call(ZIP, key=True))
            for label, episode in self.CASES.items()])
        for (label, episode), outcome in zip(self.CASES.items(), outcomes):
            with self.subTest(episode=label):
                # No stray file, "NULL" or any other, is left in the folder.
                problems = full_run_problems(outcome, self.expected_log(episode))
                self.assertNoProblems(problems, outcome)
                proof = outcome.run.harness / PAUSE_PROOF
                self.assertTrue(proof.exists(), "PAUSE did not take the key")
                self.assertEqual(proof.read_bytes().strip(), b"paused",
                                 "PAUSE did not take exactly one key")


class InterruptedRunTest(DosTestCase):
    """The game never comes back (a crash, a hang, the power switched off)."""

    EPISODE = ep.Episode(TWO_ARTS, ONE_SOUND)
    SWAPPED = {**ART_IN_PLACE[TWO_ARTS], **SOUNDS_IN_PLACE}

    def crash(self, label):
        programs = dict(standins.standard_programs(), **{"BLOOD.COM": standins.hanging_game()})
        outcome = run_case(label, self.EPISODE, call(LAUNCH), programs=programs,
                           time_limit=5)
        self.assertTrue(outcome.run.timed_out, describe(outcome))
        self.assertEqual(outcome.run.log, [BARF_LINE, BLOOD_LINE], describe(outcome))
        return outcome

    def test_crash_leaves_the_custom_files_in_place_and_typing_the_rest_restores(self):
        crashed, crashed_again = parallel(functools.partial(self.crash, "crash then rest by hand"),
                                          functools.partial(self.crash, "crash then script again"))
        # Swapped in: each TILES file holds the custom art, the stock one is
        # in TILES*.BAK, the archive is the changed one, SOUNDS.BAK the stock.
        self.assertFolder(crashed, self.SWAPPED)
        self.assertFolder(crashed_again, self.SWAPPED)

        by_hand, again = parallel(
            functools.partial(execute, crashed.folder, crashed.run.harness.with_name("harness 2"),
                              call_part(LAUNCH, "rest")),
            functools.partial(execute, crashed_again.folder,
                              crashed_again.run.harness.with_name("harness 2"), call(LAUNCH)))

        # The lines after the game line put everything back.
        self.assertEqual(by_hand.run.log, [])
        self.assertEqual(ep.differences(crashed.before, by_hand.after, crashed.before), [],
                         describe(by_hand))

        # Running the launch script again instead restores the art (its
        # swap-in lines fail on the names already taken), but the archiver
        # backs up the changed archive over the only stock copy in
        # SOUNDS.BAK: the stock SOUNDS.RFF is lost for good.
        self.assertEqual(again.run.log, [BARF_LINE, BLOOD_LINE])
        expected = ep.expected_state(crashed_again.before, {"SOUNDS.RFF": ARCHIVED})
        self.assertEqual(ep.differences(expected, again.after, crashed_again.before), [],
                         describe(again))


class HarnessSelfTest(DosTestCase):
    """A script broken on purpose must not pass the full-run checks."""

    @staticmethod
    def broken(change):
        def edit(folder):
            ep.write_script(folder, LAUNCH, change(ep.script_lines(folder, LAUNCH)))
        return edit

    def test_checks_fail_for_broken_restore_lines(self):
        def drop_swap_back(lines):
            return [l for l in lines if l != "REN TILES000.BAK TILES000.ART"]

        def swap_sound_restore(lines):
            i = lines.index("DEL SOUNDS.RFF")
            return lines[:i] + [lines[i + 1], lines[i]] + lines[i + 2:]

        cases = {
            "one swap-back line left out": (drop_swap_back, [
                "TILES000.ART is missing (expected the former TILES000.ART)",
                "TILES000.BAK is stray (holds the former TILES000.ART)"]),
            "sound restore lines swapped": (swap_sound_restore, [
                "SOUNDS.BAK is stray (holds the former SOUNDS.RFF)",
                "SOUNDS.RFF is missing (expected the former SOUNDS.RFF)"]),
        }
        outcomes = parallel(*[
            functools.partial(run_case, f"broken {label}", ep.Episode(ONE_ART, ONE_SOUND),
                              call(LAUNCH), edit=self.broken(change))
            for label, (change, _) in cases.items()])
        for (label, (_, expected)), outcome in zip(cases.items(), outcomes):
            with self.subTest(broken=label):
                self.assertEqual(full_run_problems(outcome, [BARF_LINE, BLOOD_LINE]),
                                 expected, describe(outcome))
