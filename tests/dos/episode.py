"""Test episodes: a game folder with stock files, an episode, and its scripts.

An `Episode` names its art and sound entries; `prepare` writes Blood's stock
files, the episode's definition, maps, art and sounds into a folder and runs
moldux there, so the folder ends up as an author's folder right after a run.
Every file gets its own content, so a file's hash tells where it came from.
"""

import dataclasses
import hashlib
import os
import subprocess

import standins

PROJECT = "TESTEPI"  # seven characters: the longest name, 8.3 names throughout
DEFINITION = "TESTEPI.DEF"
MAPS = ("E1M1", "E1M2")

LAUNCH = PROJECT + "#.BAT"
MAP_EDITOR = PROJECT + "$.BAT"
ART_EDITOR = PROJECT + "!.BAT"
ZIP = PROJECT + "Z.BAT"
INI = PROJECT + "!.INI"
RSF = PROJECT + "!.RSF"

# Blood's own files that the scripts rename or that the archiver changes.
STOCK_FILES = ("TILES000.ART", "TILES001.ART", "SOUNDS.RFF")


@dataclasses.dataclass(frozen=True)
class Episode:
    arts: tuple = ()  # art entry texts: three TILES digits, a blank, a name
    sounds: tuple = ()  # sound entry texts: five-digit number, a blank, a name

    def art_files(self):
        return [entry[4:].upper() + ".ART" for entry in self.arts]

    def sound_files(self):
        return [entry[6:].upper() + ".RAW" for entry in self.sounds]


def content(name):
    """The bytes a test file of this name holds before any script runs.

    The sound archive is bigger than the archiver stand-in's copy buffer.
    """
    text = f"{name} as the author left it\r\n".encode("ascii")
    return text * (60 if name == "SOUNDS.RFF" else 1)


def archived_sounds():
    """SOUNDS.RFF as the archiver stand-in leaves it."""
    return content("SOUNDS.RFF") + standins.ARCHIVER_MARK


def definition_text(episode):
    lines = ["; episode for the DOS script tests", "[epi]", "Script test", "[map]",
             'e1m1 "Castle Gate" song1', 'e1m2 "Crypt Door"']
    if episode.arts:
        lines += ["[art]", *episode.arts]
    if episode.sounds:
        lines += ["[snd]", *episode.sounds]
    lines.append("[end]")
    return "".join(line + "\r\n" for line in lines)


def prepare(folder, episode, moldux):
    """Writes the game and episode files into `folder` and runs moldux there.

    Raises when moldux fails or writes no launch script.
    """
    folder.mkdir(parents=True)
    names = [*STOCK_FILES, *(m + ".MAP" for m in MAPS), *episode.art_files(),
             *episode.sound_files()]
    for name in names:
        (folder / name).write_bytes(content(name))
    (folder / DEFINITION).write_bytes(definition_text(episode).encode("ascii"))
    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    result = subprocess.run([moldux, DEFINITION], cwd=folder, env=env,
                            input=(PROJECT + "\n").encode("ascii"),
                            capture_output=True, timeout=60, check=False)
    if result.returncode != 0 or not (folder / LAUNCH).exists():
        raise RuntimeError(f"moldux failed in {folder} (status {result.returncode}):\n"
                           + result.stdout.decode("latin-1"))


def script_lines(folder, script):
    """The lines of a generated script, without their CR LF."""
    return (folder / script).read_bytes().decode("latin-1").split("\r\n")[:-1]


def write_script(folder, script, lines):
    (folder / script).write_bytes("".join(l + "\r\n" for l in lines).encode("latin-1"))


def digest(data):
    return hashlib.sha256(data).hexdigest()


def snapshot(folder):
    """File name (relative, with / between folders) to the hash of its bytes."""
    return {path.relative_to(folder).as_posix(): digest(path.read_bytes())
            for path in sorted(folder.rglob("*")) if path.is_file()}


ARCHIVED = "<SOUNDS.RFF as the archiver changed it>"


def expected_state(before, changes):
    """The snapshot `before` with `changes` applied.

    `changes` maps a file name to the name of the file whose former content
    it must hold (a key of `before`), to ARCHIVED, or to None when the file
    must be gone.
    """
    state = dict(before)
    for name, source in changes.items():
        if source is None:
            state.pop(name, None)
        elif source == ARCHIVED:
            state[name] = digest(archived_sounds())
        else:
            state[name] = before[source]
    return state


def differences(expected, actual, before):
    """Readable differences between two snapshots; empty when they agree.

    Contents are named by the files of `before` that held them.
    """
    def origin(hash_value):
        names = [n for n, h in before.items() if h == hash_value]
        if names:
            return "the former " + " / ".join(names)
        if hash_value == digest(archived_sounds()):
            return ARCHIVED
        return "unknown content " + hash_value[:12]

    found = []
    for name in sorted(set(expected) | set(actual)):
        if name not in actual:
            found.append(f"{name} is missing (expected {origin(expected[name])})")
        elif name not in expected:
            found.append(f"{name} is stray (holds {origin(actual[name])})")
        elif expected[name] != actual[name]:
            found.append(f"{name} holds {origin(actual[name])}, "
                         f"expected {origin(expected[name])}")
    return found
