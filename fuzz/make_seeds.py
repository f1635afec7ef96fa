#!/usr/bin/env python3
"""Writes the hand-made seeds of the save-file fuzzer into fuzz/corpus/nrbf/.

Each seed is a whole progress record in which one place that holds an object (the dictionary,
its pairs, a pair, a fighter, a fighter's cell or rank) holds something else instead: an array
of each element kind, a string, a number. Mutations of these reach the mapper's error paths,
which well-formed saves alone take long to find. Run it again after changing it; the seeds are
committed so that the fuzzer needs no Python.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "nrbf")

LIB = "Boltsquad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
DICT = "System.Collections.Generic.Dictionary`2[[System.Double],[BotModel]]"
CMP = "System.Collections.Generic.GenericEqualityComparer`1[[System.Double]]"
PAIR = "System.Collections.Generic.KeyValuePair`2[[System.Double],[BotModel]]"


def u8(*v): return bytes(v)
def i32(v): return struct.pack("<i", v)
def f64(v): return struct.pack("<d", v)


def s(text):
    b = text.encode()
    n, out = len(b), bytearray()
    while True:
        low = n & 0x7F
        n >>= 7
        out.append(low | (0x80 if n else 0))
        if not n:
            return bytes(out) + b


def typed_class(record_id, name, members, library):
    """A ClassWithMembersAndTypes (or the system form when library is 0); members are
    (name, binary type, extra bytes)."""
    out = u8(5 if library else 4) + i32(record_id) + s(name) + i32(len(members))
    out += b"".join(s(m[0]) for m in members) + bytes(m[1] for m in members)
    out += b"".join(m[2] for m in members)
    return out + (i32(library) if library else b"")


def prim(code): return (0, u8(code))
def sysclass(name): return (3, s(name))
def cls(name): return (4, s(name) + i32(2))


HEADER = u8(0) + i32(1) + i32(-1) + i32(1) + i32(0) + u8(12) + i32(2) + s(LIB)
ROOT = typed_class(1, "MainModel", [("FirstStart",) + prim(1), ("MoneyCount",) + prim(8),
                                    ("MoneyCountChanged",) + prim(1), ("Level",) + prim(8),
                                    ("BotModels",) + sysclass(DICT)], 2)


def save(bot_models=u8(9) + i32(3), pairs=u8(9) + i32(5), tail=None):
    out = HEADER + ROOT + u8(0) + i32(450) + u8(1) + i32(2) + bot_models
    out += typed_class(3, DICT, [("Version",) + prim(8), ("Comparer",) + sysclass(CMP),
                                 ("HashSize",) + prim(8), ("KeyValuePairs",) + sysclass(PAIR + "[]")], 0)
    out += i32(1) + u8(9) + i32(4) + i32(3) + pairs
    out += typed_class(4, CMP, [], 0)
    return out + (tail if tail is not None else PAIRS_ARRAY + BOT) + u8(11)


def bot(value_id=7, rang=None, place=None):
    out = typed_class(value_id, "BotModel", [("ID",) + prim(6), ("BotRang",) + cls("BotRang"),
                                             ("WeaponID",) + cls("WeaponID"), ("Place",) + cls("PlaceID"),
                                             ("Level",) + prim(8)], 2)
    out += f64(1.0)
    out += rang if rang is not None else typed_class(-8, "BotRang", [("value__",) + prim(8)], 2) + i32(0)
    out += typed_class(-9, "WeaponID", [("value__",) + prim(8)], 2) + i32(2)
    out += place if place is not None else (
        typed_class(-10, "PlaceID", [("i",) + prim(8), ("j",) + prim(8), ("k",) + prim(8)], 2) + i32(1) + i32(0) + i32(0))
    return out + i32(1)


def pair_record(value=u8(9) + i32(7)):
    return typed_class(-6, PAIR, [("key",) + prim(6), ("value",) + cls("BotModel")], 0) + f64(1.0) + value


PAIRS_ARRAY = u8(7) + i32(5) + u8(0) + i32(1) + i32(1) + u8(3) + s(PAIR) + pair_record()
BOT = bot()

# One value of each primitive type, by its code.
PRIMITIVES = {1: u8(1), 2: u8(7), 3: b"a", 5: s("1.5"), 6: f64(2.5), 7: u8(1, 0), 8: i32(1),
              9: bytes(8), 10: u8(1), 11: struct.pack("<f", 1.0), 12: bytes(8), 13: bytes(8),
              14: u8(1, 0), 15: i32(1), 16: bytes(8)}


def arrays(array_id):
    """An array record of each element kind, with the id `array_id`."""
    for code, value in PRIMITIVES.items():
        yield f"primitive-{code}", u8(15) + i32(array_id) + i32(2) + u8(code) + value + value
        yield f"typed-members-{code}", u8(16) + i32(array_id) + i32(2) + u8(8, code) + value + u8(8, code) + value
        yield f"binary-{code}", u8(7) + i32(array_id) + u8(0) + i32(1) + i32(1) + u8(0, code) + value
    yield "strings", u8(17) + i32(array_id) + i32(2) + u8(6) + i32(array_id + 50) + s("key") + u8(10)
    yield "null-runs", u8(16) + i32(array_id) + i32(300) + u8(13, 255) + u8(14) + i32(45)
    yield "rectangular", u8(7) + i32(array_id) + u8(2) + i32(2) + i32(1) + i32(2) + u8(1) + u8(6) + i32(array_id + 50) + s("x") + u8(10)
    yield "jagged", u8(16) + i32(array_id) + i32(1) + u8(15) + i32(array_id + 50) + i32(1) + u8(8) + i32(3)


def seeds():
    yield "well-formed", save()
    for name, array in arrays(5):
        yield f"pairs-{name}", save(tail=array + BOT)
    for name, array in arrays(3):
        yield f"dictionary-{name}", HEADER + ROOT + u8(0) + i32(450) + u8(1) + i32(2) + u8(9) + i32(3) + array + u8(11)
    for name, array in arrays(7):
        yield f"fighter-{name}", save(tail=PAIRS_ARRAY + array)
    for name, array in arrays(-10):
        yield f"cell-{name}", save(tail=PAIRS_ARRAY + bot(place=array))
    for name, array in arrays(-8):
        yield f"rank-{name}", save(tail=PAIRS_ARRAY + bot(rang=array))
    yield "cell-string", save(tail=PAIRS_ARRAY + bot(place=u8(6) + i32(-10) + s("cell")))
    yield "pair-value-number", save(tail=u8(7) + i32(5) + u8(0) + i32(1) + i32(1) + u8(3) + s(PAIR) +
                                    pair_record(u8(8, 8) + i32(7)))
    yield "trailing-bytes", save() + b"after the end"
    # Large enough that the reader's id table grows past its first size: many small objects, and
    # a squad far larger than the grid.
    strings = b"".join(u8(6) + i32(n + 2) + s("x") for n in range(30000))
    yield "many-strings", HEADER[:1] + i32(1) + i32(-1) + i32(1) + i32(0) + u8(16) + i32(1) + i32(30000) + strings + u8(11)
    yield "many-fighters", large_squad(3000)


def large_squad(count):
    """A well-formed record of `count` fighters, the ids of each after the pairs, as the game writes it."""
    pairs = u8(7) + i32(5) + u8(0) + i32(1) + i32(count) + u8(3) + s(PAIR)
    bots = b""
    pair_class = typed_class(-6, PAIR, [("key",) + prim(6), ("value",) + cls("BotModel")], 0)
    for n in range(count):
        head = pair_class if n == 0 else u8(1) + i32(-(100000 + n)) + i32(-6)
        pairs += head + f64(float(n + 1)) + u8(9) + i32(1000000 + n)
    first = True
    for n in range(count):
        value_id = 1000000 + n
        if first:
            bots += bot(value_id)[:-4] + i32(0)
            first = False
        else:
            bots += u8(1) + i32(value_id) + i32(1000000) + f64(float(n + 1))
            bots += u8(1) + i32(-(2000000 + 3 * n)) + i32(-8) + i32(1)
            bots += u8(1) + i32(-(2000001 + 3 * n)) + i32(-9) + i32(2)
            bots += u8(1) + i32(-(2000002 + 3 * n)) + i32(-10) + i32(n % 5) + i32(0) + i32(n % 3)
            bots += i32(0)
    out = HEADER + ROOT + u8(0) + i32(450) + u8(1) + i32(2) + u8(9) + i32(3)
    out += typed_class(3, DICT, [("Version",) + prim(8), ("Comparer",) + sysclass(CMP),
                                 ("HashSize",) + prim(8), ("KeyValuePairs",) + sysclass(PAIR + "[]")], 0)
    out += i32(count) + u8(9) + i32(4) + i32(count + 7) + u8(9) + i32(5)
    out += typed_class(4, CMP, [], 0)
    return out + pairs + bots + u8(11)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, f"seed-{name}.save"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
