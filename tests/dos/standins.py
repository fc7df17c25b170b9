"""Stand-ins for the game and its tools: tiny real-mode DOS .COM programs.

Each stand-in appends one line to D:\\RUN.LOG, made of its own name and the
command tail that DOS left at offset 80h of its program segment prefix, and
exits with status 0. The archiver stand-in then also does what the real
archiver does to the sound archive: it leaves SOUNDS.BAK as a copy of
SOUNDS.RFF and changes SOUNDS.RFF (it appends ARCHIVER_MARK to it), so that
the restore lines of a script have something real to put back.

The programs are written from the bytes below. Every row holds the offset it
must start at (a .COM program is loaded at 100h), the machine code and the
instruction it encodes; `assemble` checks the offsets, so a row that is added
or resized without moving the jump targets is caught at once.
"""

LOG_FILE = "RUN.LOG"  # on drive D:, the harness folder
ARCHIVER_MARK = b"<BARF>"

# Data at fixed offsets, so that the code below is the same for every stand-in.
_DATA = [
    (0x100, "EB 3E", "jmp short 0140h          ; over the data"),
    (0x102, "44 3A 5C 52 55 4E 2E 4C 4F 47 00", "db 'D:\\RUN.LOG',0"),
    (0x10D, "0D 0A", "db 13,10"),
    (0x10F, "53 4F 55 4E 44 53 2E 52 46 46 00", "db 'SOUNDS.RFF',0"),
    (0x11A, "53 4F 55 4E 44 53 2E 42 41 4B 00", "db 'SOUNDS.BAK',0"),
    (0x125, "3C 42 41 52 46 3E", "db '<BARF>'             ; appended to SOUNDS.RFF"),
    (0x12B, "00 00 00 00 00", "db 5 dup (0)            ; unused"),
    # 0130h: length byte and up to 15 bytes of the stand-in's name (_name_rows).
]

# Appends name, command tail and CR LF to D:\RUN.LOG; creates the log when
# it is missing. Ends at 0188h with a jump over the failure exit.
_LOGGER = [
    (0x140, "B8 01 3D", "mov ax,3D01h             ; open D:\\RUN.LOG for writing"),
    (0x143, "BA 02 01", "mov dx,0102h"),
    (0x146, "CD 21", "int 21h"),
    (0x148, "73 0B", "jnc 0155h"),
    (0x14A, "B4 3C", "mov ah,3Ch               ; not there yet: create it"),
    (0x14C, "31 C9", "xor cx,cx                ; plain attributes"),
    (0x14E, "BA 02 01", "mov dx,0102h"),
    (0x151, "CD 21", "int 21h"),
    (0x153, "72 35", "jc 018Ah                 ; -> fail"),
    (0x155, "89 C3", "mov bx,ax                ; bx = log handle"),
    (0x157, "B8 02 42", "mov ax,4202h             ; seek to the end"),
    (0x15A, "31 C9", "xor cx,cx"),
    (0x15C, "31 D2", "xor dx,dx"),
    (0x15E, "CD 21", "int 21h"),
    (0x160, "B4 40", "mov ah,40h               ; write the name"),
    (0x162, "31 C9", "xor cx,cx"),
    (0x164, "8A 0E 30 01", "mov cl,[0130h]"),
    (0x168, "BA 31 01", "mov dx,0131h"),
    (0x16B, "CD 21", "int 21h"),
    (0x16D, "B4 40", "mov ah,40h               ; write the command tail"),
    (0x16F, "31 C9", "xor cx,cx"),
    (0x171, "8A 0E 80 00", "mov cl,[0080h]           ; its length"),
    (0x175, "BA 81 00", "mov dx,0081h             ; its text"),
    (0x178, "CD 21", "int 21h"),
    (0x17A, "B4 40", "mov ah,40h               ; write CR LF"),
    (0x17C, "B9 02 00", "mov cx,2"),
    (0x17F, "BA 0D 01", "mov dx,010Dh"),
    (0x182, "CD 21", "int 21h"),
    (0x184, "B4 3E", "mov ah,3Eh               ; close the log"),
    (0x186, "CD 21", "int 21h"),
    (0x188, "EB 05", "jmp short 018Fh"),
    (0x18A, "B8 01 4C", "fail: mov ax,4C01h       ; exit with status 1"),
    (0x18D, "CD 21", "int 21h"),
]

_EXIT = [
    (0x18F, "B8 00 4C", "mov ax,4C00h             ; exit with status 0"),
    (0x192, "CD 21", "int 21h"),
]

# The game that never comes back: the machine hangs or is switched off while
# it runs, so nothing after the game line of a script is executed.
_HANG = [
    (0x18F, "EB FE", "jmp short 018Fh          ; loop forever"),
]

# Copies SOUNDS.RFF to SOUNDS.BAK (created or emptied) through a 512-byte
# buffer at 0400h, then appends '<BARF>' to SOUNDS.RFF.
_ARCHIVER = [
    (0x18F, "B8 00 3D", "mov ax,3D00h             ; open SOUNDS.RFF for reading"),
    (0x192, "BA 0F 01", "mov dx,010Fh"),
    (0x195, "CD 21", "int 21h"),
    (0x197, "72 F1", "jc 018Ah"),
    (0x199, "89 C6", "mov si,ax                ; si = archive handle"),
    (0x19B, "B4 3C", "mov ah,3Ch               ; create or empty SOUNDS.BAK"),
    (0x19D, "31 C9", "xor cx,cx"),
    (0x19F, "BA 1A 01", "mov dx,011Ah"),
    (0x1A2, "CD 21", "int 21h"),
    (0x1A4, "72 E4", "jc 018Ah"),
    (0x1A6, "89 C7", "mov di,ax                ; di = backup handle"),
    (0x1A8, "B4 3F", "copy: mov ah,3Fh         ; read up to 512 bytes"),
    (0x1AA, "89 F3", "mov bx,si"),
    (0x1AC, "B9 00 02", "mov cx,0200h"),
    (0x1AF, "BA 00 04", "mov dx,0400h"),
    (0x1B2, "CD 21", "int 21h"),
    (0x1B4, "72 D4", "jc 018Ah"),
    (0x1B6, "85 C0", "test ax,ax               ; end of the archive?"),
    (0x1B8, "74 0F", "jz 01C9h"),
    (0x1BA, "89 C1", "mov cx,ax                ; write what was read"),
    (0x1BC, "B4 40", "mov ah,40h"),
    (0x1BE, "89 FB", "mov bx,di"),
    (0x1C0, "BA 00 04", "mov dx,0400h"),
    (0x1C3, "CD 21", "int 21h"),
    (0x1C5, "72 C3", "jc 018Ah"),
    (0x1C7, "EB DF", "jmp short 01A8h          ; -> copy"),
    (0x1C9, "B4 3E", "mov ah,3Eh               ; close the backup"),
    (0x1CB, "89 FB", "mov bx,di"),
    (0x1CD, "CD 21", "int 21h"),
    (0x1CF, "B4 3E", "mov ah,3Eh               ; close the archive"),
    (0x1D1, "89 F3", "mov bx,si"),
    (0x1D3, "CD 21", "int 21h"),
    (0x1D5, "B8 01 3D", "mov ax,3D01h             ; open SOUNDS.RFF for writing"),
    (0x1D8, "BA 0F 01", "mov dx,010Fh"),
    (0x1DB, "CD 21", "int 21h"),
    (0x1DD, "72 AB", "jc 018Ah"),
    (0x1DF, "89 C3", "mov bx,ax"),
    (0x1E1, "B8 02 42", "mov ax,4202h             ; seek to the end"),
    (0x1E4, "31 C9", "xor cx,cx"),
    (0x1E6, "31 D2", "xor dx,dx"),
    (0x1E8, "CD 21", "int 21h"),
    (0x1EA, "B4 40", "mov ah,40h               ; append '<BARF>'"),
    (0x1EC, "B9 06 00", "mov cx,6"),
    (0x1EF, "BA 25 01", "mov dx,0125h"),
    (0x1F2, "CD 21", "int 21h"),
    (0x1F4, "B4 3E", "mov ah,3Eh               ; close the archive"),
    (0x1F6, "CD 21", "int 21h"),
] + [(0x1F8, "B8 00 4C", "mov ax,4C00h"), (0x1FB, "CD 21", "int 21h")]


def _name_rows(name):
    """The length-prefixed name at 0130h, padded with zeros up to 0140h."""
    text = name.encode("ascii")
    if len(text) > 15:
        raise ValueError("stand-in name too long: " + name)
    field = bytes([len(text)]) + text
    field += bytes(16 - len(field))
    return [(0x130, field.hex(" ").upper(), f"db {len(text)},'{name}'")]


def assemble(rows):
    """Joins the rows' bytes, checking that each row starts at its offset."""
    code = bytearray()
    for offset, hex_bytes, _ in rows:
        if 0x100 + len(code) != offset:
            raise AssertionError(
                f"row at {offset:04X}h starts at {0x100 + len(code):04X}h")
        code += bytes.fromhex(hex_bytes)
    return bytes(code)


def program(name, tail):
    """A stand-in that logs `name` and then runs `tail` (_EXIT, _HANG, ...)."""
    return assemble(_DATA + _name_rows(name) + _LOGGER + tail)


def standard_programs():
    """File name to bytes for the five stand-ins a script may start."""
    return {
        "BLOOD.COM": program("BLOOD", _EXIT),
        "BARF.COM": program("BARF", _ARCHIVER),
        "MAPEDIT.COM": program("MAPEDIT", _EXIT),
        "EDITART.COM": program("EDITART", _EXIT),
        "PKZIP.COM": program("PKZIP", _EXIT),
    }


def hanging_game():
    """A BLOOD.COM that logs its start and then never returns."""
    return program("BLOOD", _HANG)
