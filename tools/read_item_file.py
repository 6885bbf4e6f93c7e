#!/usr/bin/python3
"""Prints an item-layout file (the object export) one record a line:
  header <magic> <version> <reserved bytes all zero: 1/0>
  layer <name> <visible> <flag>
  shape <type> <closed> <flag> <colours...> <width> <style> <pattern> <outlines> <points>
  point <kind> <selected> <selectable> <locked> <12 floats>
  end
and "error <offset>" when the bytes do not follow the layout."""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from(">" + fmt, data, at)
        at += struct.calcsize(">" + fmt)
        return values

    try:
        magic, version = take("IH")
        reserved = data[at:at + 222]
        at += 222
        print("header", magic, version, int(len(reserved) == 222 and not any(reserved)))
        while True:
            (tag,) = take("H")
            if tag == 100:
                name = take("256s")[0].split(b"\0")[0].decode("latin-1")
                visible, flag = take("BB")
                print("layer", name, visible, flag)
            elif tag == 200:
                header = take("HBB9HfHHHI")
                print("shape", *[("%g" % v) for v in header])
                (count,) = take("I")
                for _ in range(count):
                    point = take("HBBB12f")
                    print("point", *[("%g" % v) for v in point])
            elif tag == 400:
                print("end")
                break
            else:
                print("error", at - 2)
                return
        if at != len(data):
            print("error", at)
    except struct.error:
        print("error", at)


if __name__ == "__main__":
    main(sys.argv[1])
