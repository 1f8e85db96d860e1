"""Made-up lists for the tests of the directory tool, written as the tool
reads them: each under the file name that the catalogue gives its role, with
headers built from the readers' column constants, and beside them a made-up
catalogue that pins each file's SHA-256, so that the tool reads them as it
reads the real lists.
"""

import hashlib
import json
import os
import subprocess
import sys

import directory
from directory.catalogue import (FIELDS, GEONAMES_CZ, GEONAMES_SK, GEONAMES_SK_EARLIER,
                                 SK_MUNICIPALITIES, SK_PARTS, SK_SEVERAL_CODES, SK_STREETS,
                                 read_catalogue)
from directory.readers import (CZ_COLUMNS, SEVERAL_CODES_COLUMNS, SK_MUNICIPALITY_COLUMNS,
                               SK_PARTS_COLUMNS, STREET_COLUMNS)

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(directory.__file__)))
TOOL = os.path.join(TOOLS, "make_directory.py")
README_TOOL = os.path.join(TOOLS, "make_readme.py")

REAL = read_catalogue()
FILE_OF = {source.role: source.file for source in REAL.lists}


def header(columns, layout, separator=","):
    """A header line in the operator's column order: an item of `layout`
    that is a field of the reader's `columns` takes the reader's column name;
    any other item is a column the reader does not read, written as is."""
    typed = [item for item in layout if item not in columns and item in columns.values()]
    if typed:
        raise ValueError("the reader's columns %s are typed; name their fields" % typed)
    return separator.join(columns.get(item, item) for item in layout) + "\n"


CZ_LAYOUT = ("part_id", "part", "code", "municipality_id", "municipality", "kodokresu", "district",
             "kodkraj", "nazevkraj", "kodmomc", "town_district", "kodpobvod", "praha_district")
SK_MUNICIPALITY_LAYOUT = ("N", "long_name", "name", "district", "code", "office_long", "office",
                          "ID_Okres", "ID_Kraj")
SEVERAL_CODES_LAYOUT = ("N", "municipality", "district", "ID_Kraj", "Kraj", "code", "office",
                        "local_names", "house_numbers")
SK_PARTS_LAYOUT = ("kraj", "district", "municipality", "part", "Typ")
STREET_LAYOUT = ("DULICA", "street", "code", "office_long", "office", "remark", "town")

CZ_HEADER = header(CZ_COLUMNS, CZ_LAYOUT, ";")
SK_MUNICIPALITY_HEADER = header(SK_MUNICIPALITY_COLUMNS, SK_MUNICIPALITY_LAYOUT)
SEVERAL_CODES_HEADER = header(SEVERAL_CODES_COLUMNS, SEVERAL_CODES_LAYOUT)
# The parts list has a title line before its header.
SK_PARTS_HEADER = ("Obce s oficiálnymi miestnymi časťami\n"
                   + header(SK_PARTS_COLUMNS, SK_PARTS_LAYOUT))
STREET_HEADER = header(STREET_COLUMNS, STREET_LAYOUT)


def cz_row(part_id, part, code, municipality_id, municipality, district, town_district=""):
    return "%s;%s;%s;%s;%s;1;%s;1;K;%s;%s;;\n" % (part_id, part, code, municipality_id, municipality,
                                                district, "1" if town_district else "", town_district)


def street(name, code, office, town, remark=""):
    return "%s,%s,%s,%s,%s,%s,%s\n" % (name, name, code, office, office, remark, town)


def geonames_sk(code, place, district):
    return "SK\t%s\t%s\tKraj\tXX\t%s\t1\t\t\t48.1\t17.1\t4\n" % (code, place, district)


# The lists besides the Czech one that a run takes unless it gives its own.
SK_LISTS = {
    SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
    "1,Abovce,Abovce,Rimavská Sobota,980 44,Lenartovce,Lenartovce,609,BC\n"
    "2,Žilina,Žilina,Žilina,,,Pozri zoz.ulíc s PSČ,511,ZI\n",
    SK_SEVERAL_CODES: SEVERAL_CODES_HEADER,
    SK_PARTS: SK_PARTS_HEADER +
    "BC,Rimavská Sobota,Abovce,Abovce,obec s miestnymi časťami\n"
    "BC,Rimavská Sobota,Abovce,#REF!,miestna časť\n",
    SK_STREETS: STREET_HEADER + street("Hlinkova", "010 01", "Žilina 1", "Žilina"),
    GEONAMES_CZ: "CZ\t352 01\tAš\tKarlovarský kraj\t41\tOkres Cheb\t4101\t\t\t50.2\t12.2\t4\n",
    GEONAMES_SK: "",
    GEONAMES_SK_EARLIER: "",
}


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def toml_text(catalogue, lists):
    """A catalogue file: the previous table of `catalogue`, then `lists`."""
    def value(text):
        return json.dumps(text, ensure_ascii=False)     # a JSON string is a TOML basic string
    lines = ["[previous_table]", "commit = %s" % value(catalogue.previous_commit),
             "path = %s" % value(catalogue.previous_path)]
    for source in lists:
        lines += ["", "[[list]]"] + ["%s = %s" % (field, value(getattr(source, field)))
                                     for field in FIELDS]
    return "\n".join(lines) + "\n"


def write_lists(folder, lists, entry_changes=None, leave_out=(), encodings=None):
    """Writes the lists (role -> text) into `folder`/sources, under the
    catalogue's file names, in UTF-8 unless `encodings` (role -> codec) says
    otherwise; the lists in `leave_out` are not written.  Then writes
    `folder`/catalogue.toml: the real catalogue's entries, each with the sum
    of its made-up file and with the fields that `entry_changes` (role -> {field:
    value}) gives, such as a new file name, a state or another sum.
    Returns the sources folder and the catalogue's path."""
    sources = os.path.join(folder, "sources")
    os.makedirs(sources)
    entry_changes, encodings = entry_changes or {}, encodings or {}
    pinned = []
    for source in REAL.lists:
        source = source._replace(**entry_changes.get(source.role, {}))
        if source.role in lists:
            data = lists[source.role].encode(encodings.get(source.role, "utf-8"))
            if source.role not in leave_out:
                with open(os.path.join(sources, source.file), "wb") as handle:
                    handle.write(data)
            given = entry_changes.get(source.role, {})
            source = source._replace(sha256=given.get("sha256", sha256(data)))
        pinned.append(source)
    path = os.path.join(folder, "catalogue.toml")
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(toml_text(REAL, pinned))
    return sources, path


def run_tool(sources, catalogue, out, previous=None):
    """Runs the tool; returns its result and, where it wrote them, the
    table's lines and the report's text."""
    command = [sys.executable, TOOL, "--sources", sources, "--catalogue", catalogue, "--out", out]
    if previous is not None:
        command += ["--previous", previous]
    result = subprocess.run(command, capture_output=True, text=True)
    table = report = None
    if result.returncode == 0:
        with open(os.path.join(out, "PostalEntries.inc"), encoding="utf-8") as handle:
            table = handle.read().splitlines()
        with open(os.path.join(out, "REPORT.md"), encoding="utf-8") as handle:
            report = handle.read()
    return result, table, report


def entries(table):
    """(code, place text without its trailing blank) of every row."""
    rows = []
    for line in table:
        code, place = line[len('POSTAL_ENTRY("'):-2].split('", "')
        rows.append((code, place.rstrip(" ")))
    return rows


def texts_of(rows, code):
    return sorted(text for c, text in rows if c == code)


def codes_of(rows, text):
    return sorted(c for c, t in rows if t == text)
