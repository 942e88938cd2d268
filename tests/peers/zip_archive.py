#!/usr/bin/python3
"""Writes zip archives for unzip tests with Python's zipfile.

Usage: zip_archive.py OUT MEMBER...
Each MEMBER is one of
  NAME=TEXT        a file member holding TEXT (deflated)
  NAME=@HEX        a file member holding the bytes given in hexadecimal
  NAME/            a folder member
  link:NAME=TARGET a symbolic-link member (Unix mode 0120777) pointing at TARGET
Member names are written exactly as given, so names that a safe unzip
must refuse ("../x", "/x", "a\\b", "C:x") can be made. Prints "OK" when done.
"""
import sys
import zipfile


def main():
    out = sys.argv[1]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for m in sys.argv[2:]:
            if m.startswith("link:"):
                name, target = m[5:].split("=", 1)
                info = zipfile.ZipInfo(name)
                info.create_system = 3
                info.external_attr = (0o120777 << 16)
                z.writestr(info, target)
            elif "=" in m:
                name, text = m.split("=", 1)
                data = bytes.fromhex(text[1:]) if text.startswith("@") else text.encode("latin-1")
                info = zipfile.ZipInfo(name)
                info.create_system = 3
                info.external_attr = (0o100644 << 16)
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)
            else:
                info = zipfile.ZipInfo(m)
                info.create_system = 3
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
    print("OK", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
