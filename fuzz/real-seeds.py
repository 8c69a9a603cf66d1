#!/usr/bin/env python3
"""Turns the cached real macOS binaries into small fuzz seeds.

Each Mach-O slice keeps its header and load commands, and its embedded signature is moved right
behind them (LC_CODE_SIGNATURE rewritten), so that a seed of a few kilobytes carries the real
code directories and entitlements of a binary of many megabytes. The real property lists and the
XML entitlements blobs become seeds of the property-list reader.

usage: real-seeds.py <fixture cache> <seed folder>
"""
import os
import shutil
import struct
import sys

CODE_SIGNATURE = 0x1D


def align(value, to=16):
    return (value + to - 1) // to * to


def thin_parts(data):
    magic = struct.unpack_from("<I", data)[0]
    order, header = {0xFEEDFACE: ("<", 28), 0xFEEDFACF: ("<", 32),
                     0xCEFAEDFE: (">", 28), 0xCFFAEDFE: (">", 32)}[magic]
    ncmds, sizeofcmds = struct.unpack_from(order + "II", data, 16)
    head = bytearray(data[:header + sizeofcmds])
    offset = header
    for _ in range(ncmds):
        cmd, size = struct.unpack_from(order + "II", data, offset)
        if cmd == CODE_SIGNATURE:
            dataoff, datasize = struct.unpack_from(order + "II", data, offset + 8)
            return order, head, offset, data[dataoff:dataoff + datasize]
        offset += size
    return order, head, None, b""


def compact_thin(data):
    order, head, command, signature = thin_parts(data)
    if command is None:
        return bytes(head)
    new_offset = align(len(head))
    struct.pack_into(order + "I", head, command + 8, new_offset)
    return bytes(head) + b"\0" * (new_offset - len(head)) + signature


def compact(data):
    magic = struct.unpack_from(">I", data)[0]
    if magic not in (0xCAFEBABE, 0xCAFEBABF):
        return compact_thin(data)
    wide = magic == 0xCAFEBABF
    count = struct.unpack_from(">I", data, 4)[0]
    entry_size = 32 if wide else 20
    entries = []
    for i in range(count):
        at = 8 + i * entry_size
        if wide:
            cpu, sub, offset, size, al, _ = struct.unpack_from(">iiQQII", data, at)
        else:
            cpu, sub, offset, size, al = struct.unpack_from(">iiIII", data, at)
        entries.append((cpu, sub, al, compact_thin(data[offset:offset + size])))
    out = bytearray(data[:8 + count * entry_size])
    for i, (cpu, sub, al, slice_bytes) in enumerate(entries):
        offset = align(len(out))
        out += b"\0" * (offset - len(out)) + slice_bytes
        at = 8 + i * entry_size
        if wide:
            struct.pack_into(">iiQQII", out, at, cpu, sub, offset, len(slice_bytes), al, 0)
        else:
            struct.pack_into(">iiIII", out, at, cpu, sub, offset, len(slice_bytes), al)
    return bytes(out)


def entitlements(signature):
    if len(signature) < 12 or struct.unpack_from(">I", signature)[0] != 0xFADE0CC0:
        return None
    count = struct.unpack_from(">I", signature, 8)[0]
    for i in range(count):
        slot, offset = struct.unpack_from(">II", signature, 12 + 8 * i)
        if slot == 5:
            length = struct.unpack_from(">I", signature, offset + 4)[0]
            return signature[offset + 8:offset + length]
    return None


def main():
    cache, seeds = sys.argv[1], sys.argv[2]
    macho_dir = os.path.join(seeds, "macho")
    plist_dir = os.path.join(seeds, "plist")
    os.makedirs(macho_dir, exist_ok=True)
    os.makedirs(plist_dir, exist_ok=True)
    app = "vendor/mac.noindex/terminal-notifier.app/Contents"
    binaries = {
        "bun": "bun/bin/bun",
        "sentry": "sentry/bin/sentry-cli",
        "notifier12": f"notifier12/{app}/MacOS/terminal-notifier",
        "notifier10": f"notifier10/{app}/MacOS/terminal-notifier",
        "fsevents": "fsevents/fsevents.node",
        "esbuild": "esbuild-x64/bin/esbuild",
    }
    for name, path in binaries.items():
        with open(os.path.join(cache, path), "rb") as f:
            data = f.read()
        seed = compact(data)
        with open(os.path.join(macho_dir, name), "wb") as f:
            f.write(seed)
        if struct.unpack_from(">I", data)[0] not in (0xCAFEBABE, 0xCAFEBABF):
            blob = entitlements(thin_parts(data)[3])
            if blob:
                with open(os.path.join(plist_dir, name + "-entitlements"), "wb") as f:
                    f.write(blob)
    plists = {
        "notifier12-info": f"notifier12/{app}/Info.plist",
        "notifier12-coderesources": f"notifier12/{app}/_CodeSignature/CodeResources",
        "notifier10-info": f"notifier10/{app}/Info.plist",
        "notifier10-mainmenu": f"notifier10/{app}/Resources/en.lproj/MainMenu.nib",
        "notifier10-infoplist-strings": f"notifier10/{app}/Resources/en.lproj/InfoPlist.strings",
    }
    for name, path in plists.items():
        shutil.copyfile(os.path.join(cache, path), os.path.join(plist_dir, name))


if __name__ == "__main__":
    main()
