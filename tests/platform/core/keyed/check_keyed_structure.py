#!/usr/bin/env python3
"""Checks keyed archives with an independent reader (plistlib).

Usage: check_keyed_structure.py TOPKEY FILE...

For each file: the binary property list container (header, exact length,
minimal reference and offset widths), the archive's top dictionary
("$archiver", "$version", "$top", "$objects" starting with "$null"), every
UID in range, every "$class" a class description whose "$classes" chain starts
with its "$classname" and ends with NSObject, one description per class,
containers' member lists made of UIDs (keys and values of equal length), and
the numbering order: an object before the objects it refers to, a class
description after its first instance's children. Prints one line per problem
and exits non-zero when there is any.
"""

import plistlib
import struct
import sys

problems = []


def problem(path, text):
    problems.append(f"{path}: {text}")


def width_for(value):
    for w in (1, 2, 4):
        if value < (1 << (8 * w)):
            return w
    return 8


def check_container(path, data):
    if not data.startswith(b"bplist00"):
        problem(path, "header is not bplist00")
        return
    offset_size, ref_size, count, top, table = struct.unpack(">6xBBQQQ", data[-32:])
    if len(data) != table + count * offset_size + 32:
        problem(path, "bytes follow the trailer or the table is misplaced")
    if top != 0:
        problem(path, f"top object is {top}, not 0")
    if ref_size != width_for(count):
        problem(path, f"reference width {ref_size} is not minimal for {count} objects")
    if offset_size != width_for(table):
        problem(path, f"offset width {offset_size} is not minimal for table offset {table}")


def uids_in(value):
    """UIDs an object refers to, in coding order (one level of inline arrays)."""
    if isinstance(value, plistlib.UID):
        return [value.data]
    if isinstance(value, list):
        out = []
        for v in value:
            out.extend(uids_in(v))
        return out
    if isinstance(value, dict):
        out = []
        for k, v in value.items():
            if k != "$class":
                out.extend(uids_in(v))
        return out
    return []


def check_archive(path, top_key, data):
    check_container(path, data)
    try:
        root = plistlib.loads(data, fmt=plistlib.FMT_BINARY)
    except Exception as e:  # plistlib raises several kinds
        problem(path, f"plistlib cannot read it: {e}")
        return
    if set(root) != {"$archiver", "$version", "$top", "$objects"}:
        problem(path, f"top keys are {sorted(root)}")
        return
    if root["$archiver"] != "NSKeyedArchiver":
        problem(path, "$archiver is not NSKeyedArchiver")
    if root["$version"] != 100000 or isinstance(root["$version"], bool):
        problem(path, "$version is not 100000")
    objects = root["$objects"]
    if not objects or objects[0] != "$null":
        problem(path, '$objects does not start with "$null"')
    top = root["$top"]
    if top_key not in top or not isinstance(top[top_key], plistlib.UID):
        problem(path, f"$top has no UID for {top_key!r}")
    elif top[top_key].data not in (0, 1):
        problem(path, f"the root object is {top[top_key].data}, not 1")

    n = len(objects)
    met = {}  # the object that first refers to each UID
    for i, obj in enumerate(objects):
        for u in uids_in(obj):
            met.setdefault(u, i)
    classes = {}
    first_use = {}
    instances_of = {}
    for i, obj in enumerate(objects):
        for u in uids_in(obj):
            if u >= n:
                problem(path, f"object {i} refers to {u}, beyond {n} objects")
        if not isinstance(obj, dict) or "$classname" in obj:
            continue
        cls = obj.get("$class")
        if not isinstance(cls, plistlib.UID) or not (0 < cls.data < n):
            problem(path, f"object {i} has no valid $class")
            continue
        desc = objects[cls.data]
        if not isinstance(desc, dict) or not isinstance(desc.get("$classname"), str):
            problem(path, f"object {i}: $class {cls.data} is no class description")
            continue
        chain = desc.get("$classes")
        name = desc["$classname"]
        if not isinstance(chain, list) or not chain or chain[0] != name or chain[-1] != "NSObject":
            problem(path, f"class {name}: chain {chain} does not run from the class to NSObject")
        if name in classes and classes[name] != cls.data:
            problem(path, f"class {name} is described twice")
        classes[name] = cls.data
        first_use.setdefault(cls.data, i)
        instances_of.setdefault(cls.data, []).append(i)
        for key in ("NS.keys", "NS.objects"):
            if key in obj:
                members = obj[key]
                if not isinstance(members, list) or not all(isinstance(m, plistlib.UID) for m in members):
                    problem(path, f"object {i}: {key} is not a list of UIDs")
        if "NS.keys" in obj and len(obj["NS.keys"]) != len(obj.get("NS.objects", [])):
            problem(path, f"object {i}: keys and values differ in number")
        # Objects first met here are numbered after it.
        for u in uids_in(obj):
            if u != 0 and u < i and met.get(u) == i:
                problem(path, f"object {i} refers to {u}, numbered before it")

    # A description is appended when its first instance is complete, so some
    # instance before it has all of its own new children before it too.
    for desc_uid, i in first_use.items():
        if desc_uid < i:
            problem(path, f"class description {desc_uid} comes before its first instance {i}")
            continue
        instances = [j for j in instances_of[desc_uid] if j < desc_uid]
        if not any(all(u < desc_uid for u in uids_in(objects[j]) if u > j) for j in instances):
            problem(path, f"class description {desc_uid} comes before the children of every earlier instance")


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    top_key = argv[1]
    for path in argv[2:]:
        with open(path, "rb") as f:
            check_archive(path, top_key, f.read())
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
