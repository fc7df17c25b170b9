"""A small reader of an episode add-on that follows the rules by which the
game ports load a zip file as it is (Raze and BloodGDX, after their source
code): the one .ini file with its [Episode1] section, a member for every MapN
with .map appended and for every cutscene file, the TILES art by name, and
every .rfs sound script, read statement by statement with plain-digit
numbers (Raze) and a line at a time with every character but digits, x and -
deleted from a number (BloodGDX). Names are matched without regard to letter
case, as the ports do.
"""

import re
import zipfile

# DATA "X.SFX" as NUMBER: volume, pitch, pitch range, format, loop start, "RAW"
DATA = re.compile(
    r'\s*DATA\s+"([^"]*)"\s+as\s+([^:]*?)\s*:((?:\s*[^,"]+\s*,){5})\s*"([^"]*)"\s*$',
    re.IGNORECASE)
RESOURCE = re.compile(r'\s*RESOURCE\s+"([^"]*)"\s*$', re.IGNORECASE)
TILES = re.compile(r"tiles(\d{3})\.art", re.IGNORECASE)


class NotLoaded(AssertionError):
    """The add-on breaks a rule by which the ports load it."""


def read_ini(text):
    """Sections of an INI: {section: {key: value}}, names in lower case."""
    sections, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].strip().lower(), {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current[key.strip().lower()] = value.strip()
    return sections


def statements(text):
    """The statements of a script, each without its closing ;, quotes kept whole."""
    return [s for s in re.findall(r'(?:[^;"]|"[^"]*")+', text) if s.strip()]


def raze_sounds(text):
    """(number, RAW name) of each DATA statement that Raze takes: the whole
    script statement by statement, numbers of plain digits only."""
    sounds = []
    for statement in statements(text):
        data = DATA.match(statement)
        if data and re.fullmatch(r"\d+", data.group(2)):
            sounds.append((int(data.group(2)), data.group(4)))
    return sounds


def gdx_number(text):
    """A number as BloodGDX reads it: every character that is not a digit, x
    or - deleted (1.2e4 becomes 124); None when what is left is no number."""
    kept = re.sub(r"[^0-9x-]", "", text)
    try:
        return int(kept, 16) if kept.lower().startswith("0x") else int(kept)
    except ValueError:
        return None


def gdx_sounds(text, members):
    """(number, RAW name) of each DATA statement that BloodGDX takes: a line at
    a time; after a RESOURCE statement whose file it finds among `members`
    it goes on at the next line."""
    sounds = []
    for line in text.splitlines():
        for statement in statements(line):
            resource = RESOURCE.match(statement)
            if resource and resource.group(1).lower() in members:
                break
            data = DATA.match(statement)
            if data:
                number = gdx_number(data.group(2))
                if number is not None:
                    sounds.append((number, data.group(4)))
    return sounds


class Addon:
    """An archive as the ports load it. Raises NotLoaded for a rule it breaks."""

    def __init__(self, path):
        with zipfile.ZipFile(path) as archive:
            self.members = {info.filename.lower(): archive.read(info)
                            for info in archive.infolist()}
        inis = [name for name in self.members if name.endswith(".ini")]
        if len(inis) != 1:
            raise NotLoaded(f"{len(inis)} .ini files: Raze falls back to the stock blood.ini")
        self.ini = read_ini(self.members[inis[0]].decode("latin-1"))
        if "episode1" not in self.ini:
            raise NotLoaded("the INI has no [Episode1] section")
        episode = self.ini["episode1"]
        self.maps = [episode[key] for key in sorted(
            (k for k in episode if re.fullmatch(r"map\d+", k)), key=lambda k: int(k[3:]))]
        for map_name in self.maps:
            if (map_name + ".map").lower() not in self.members:
                raise NotLoaded(f"no member {map_name}.map")
        # Each video and its sound, looked up by the file name the INI gives.
        self.cutscenes = [episode[key] for key in ("cutscenea", "cutwava", "cutsceneb", "cutwavb")
                          if key in episode]
        for name in self.cutscenes:
            if name.lower() not in self.members:
                raise NotLoaded(f"no member {name}")
        self.tiles = {int(m.group(1)): data for name, data in self.members.items()
                      if (m := TILES.fullmatch(name))}
        scripts = [self.members[name].decode("latin-1") for name in self.members
                   if name.endswith(".rfs")]
        self.raze_sounds = [s for script in scripts for s in raze_sounds(script)]
        self.gdx_sounds = [s for script in scripts for s in gdx_sounds(script, self.members)]
        for number, raw in self.raze_sounds + self.gdx_sounds:
            if (raw + ".raw").lower() not in self.members:
                raise NotLoaded(f"sound {number} plays {raw}.raw, which is not in the archive")

    def member(self, name):
        return self.members[name.lower()]
