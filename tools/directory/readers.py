"""One reader per list: the only place that knows the operators' column
names.  Each reader reads its file as published and turns every row into a
record with the tool's own field names, values as written; a file without a
column the reader needs stops the tool with the file, the column and the
columns it has.  Every record carries the line it was read from."""

import csv
import os
import re
from collections import namedtuple
from enum import Enum

from .catalogue import (CZ_LIST, GEONAMES_CZ, GEONAMES_SK, GEONAMES_SK_EARLIER, SK_MUNICIPALITIES,
                       SK_PARTS, SK_SEVERAL_CODES, SK_STREETS)

# Czech Post: one row per part of a municipality and code.  A part that
# the list names with its other name after "t." ("též", also called) keeps
# its first name in `part`, the other in `also_called`.
CzechPart = namedtuple("CzechPart", "line part_id part code municipality_id municipality "
                                    "district town_district praha_district also_called",
                       defaults=("",))
# Slovak Post's municipalities (and some parts, "Municipality - Part").  A
# row without a code refers elsewhere (`refers`, and for another place the
# operator's words in `refers_to`); "Riečka, ulica Nevoľné" gives its code
# to the street in `street`.
SlovakMunicipality = namedtuple("SlovakMunicipality", "line long_name name district code "
                                                      "office office_long refers refers_to street")


class Referral(Enum):
    """Where a row of Slovak Post's municipality list sends the reader for
    its codes."""
    STREET_LIST = "the street list"
    SEVERAL_CODES_LIST = "the list of municipalities with several codes"
    ANOTHER_MUNICIPALITY = "the same place under another municipality"


# The operator's markers in the post office column, longest first.
SK_REFERRALS = (("Pozri zoz.ulíc", Referral.STREET_LIST),
                ("viď detail", Referral.SEVERAL_CODES_LIST),
                ("Pozri ", Referral.ANOTHER_MUNICIPALITY))
# The Czech list's town district column for a town that is not divided.
NOT_DIVIDED = re.compile(r".+ \(nečleněn[áéý] (město|část města)\)")
# A part's name with its other name: "Dolní Ples t. Vodní Ples".
ALSO_CALLED = re.compile(r"(.+) t\. (.+)")
# Slovak Post's municipalities with several codes.
# `houses`: the house numbers that alone have the code ("659", "107 - 110"),
# or None where the code serves the rest of the municipality or no numbers
# are given.
SeveralCodes = namedtuple("SeveralCodes", "line municipality district code office local_names "
                                          "house_numbers houses")
# The official parts of Slovak municipalities.
SlovakPart = namedtuple("SlovakPart", "line district municipality part")
# Slovak Post's streets of the towns whose codes go by street.
# `one_building`: the remark gives the code to one building of the street.
Street = namedtuple("Street", "line street code office office_long remark town one_building")
# A line of a GeoNames postal dump.
GeoNamesPlace = namedtuple("GeoNamesPlace", "line code place district")


class ListError(Exception):
    pass


# The operators' column names, by the tool's field for each: the one place
# that a renamed column changes (the tests' made-up lists take them too).
CZ_COLUMNS = {
    "part_id": "kodcobce", "part": "nazcobce", "code": "psc", "municipality_id": "kodobce",
    "municipality": "nazobce", "district": "nazokresu", "town_district": "nazmomc",
    "praha_district": "nazpobvod"}
SK_MUNICIPALITY_COLUMNS = {
    "long_name": "Dlhy_Nazov_Obec", "name": "Obec", "district": "Okres", "code": "PSC",
    "office": "Posta", "office_long": "Dlhy_Nazov_Posta"}
SEVERAL_CODES_COLUMNS = {
    "municipality": "Obec", "district": "Okres", "code": "PSC", "office": "Posta",
    "local_names": "Miestne_Pomenovanie", "house_numbers": "Supisne_Cisla"}
SK_PARTS_COLUMNS = {"district": "Okres", "municipality": "Názov Obce",
                    "part": "Názov Miestnej časti"}
STREET_COLUMNS = {"street": "ULICA", "code": "PSC", "office": "POSTA", "office_long": "DPOSTA",
                  "remark": "POZNAMKA", "town": "OBCE"}


def text_of(path):
    """A list's text: UTF-8 (with or without a byte order mark), or where it
    is not UTF-8, Windows-1250, in which Czech Post publishes its list."""
    with open(path, "rb") as handle:
        data = handle.read()
    try:
        return data.decode("utf-8-sig")
    except UnicodeDecodeError:
        pass
    try:
        return data.decode("cp1250")
    except UnicodeDecodeError as error:
        raise ListError("%s: neither UTF-8 nor Windows-1250 (byte 0x%02x at %d)" % (
            os.path.basename(path), data[error.start], error.start))


def csv_records(path, record, columns, optional=(), skip_lines=0):
    """The rows of a CSV list as records: `columns` maps each field of the
    record (after "line") to the list's column; a column in `optional` may
    be missing, and reads as empty.  The separator is the one the header
    uses ("," or ";")."""
    lines = text_of(path).splitlines()
    header = lines[skip_lines] if len(lines) > skip_lines else ""
    delimiter = ";" if header.count(";") > header.count(",") else ","
    rows = csv.DictReader(lines[skip_lines:], delimiter=delimiter)
    found = rows.fieldnames or []
    for field, column in columns.items():
        if column not in found and field not in optional:
            raise ListError("%s: no column \"%s\"; its columns are %s" % (
                os.path.basename(path), column, ", ".join('"%s"' % c for c in found) or "none"))
    return [record(number, **{field: row.get(column) or "" for field, column in columns.items()})
            for number, row in enumerate(rows, start=skip_lines + 2)]


def read_czech_list(path):
    """The town district is empty where the list says the town is not
    divided ("Liberec (nečleněné město)"); any other remark in parentheses
    there stops the tool.  A part's other name after "t." goes to
    `also_called`."""
    records = csv_records(path, CzechPart, CZ_COLUMNS)
    for i, record in enumerate(records):
        also = ALSO_CALLED.fullmatch(record.part.strip())
        if also:
            record = records[i] = record._replace(part=also.group(1), also_called=also.group(2))
        if NOT_DIVIDED.fullmatch(record.town_district.strip()):
            records[i] = record._replace(town_district="")
        elif "(" in record.town_district:
            raise ListError("%s: line %d: a town district \"%s\" with a remark that the tool "
                            "does not know" % (os.path.basename(path), record.line,
                                               record.town_district))
    return records


def read_sk_municipalities(path):
    """A row without a code must carry one of the operator's markers for
    where its codes are; a marker the tool does not know stops it."""
    records = []
    for row in csv_records(path, SlovakMunicipality,
                           dict(SK_MUNICIPALITY_COLUMNS, refers="", refers_to="", street=""),
                           optional=("office_long", "refers", "refers_to", "street")):
        office = " ".join(row.office.split())
        refers = next((kind for marker, kind in SK_REFERRALS if office.startswith(marker)), None)
        if refers is None and not row.code.strip():
            raise ListError("%s: line %d: no code, and the post office column \"%s\" is no "
                            "marker the tool knows" % (os.path.basename(path), row.line, row.office))
        street = re.fullmatch(r"(.+), ulica (.+)", " ".join(row.long_name.split()))
        records.append(row._replace(
            refers=refers, office="" if refers else row.office,
            refers_to=" ".join(row.office_long.split()) if refers else "",
            street=street.group(2) if street else ""))
    return records


def read_sk_several_codes(path):
    return [row._replace(houses=houses_only(row.house_numbers))
            for row in csv_records(path, SeveralCodes, dict(SEVERAL_CODES_COLUMNS, houses=""),
                                   optional=("houses",))]


# The operator's words for "the other numbers", "all the others", "except".
REST_OF_THE_HOUSES = re.compile(r"všetky|ostatn|okrem")
NUMBERS_WORD = re.compile(r"^(č\.|čísla|čisla|číslo)\s*")


def houses_only(numbers):
    """The house numbers of a cell that gives a code to those houses alone
    ("číslo 659" as "659"); None for the rest of the municipality
    ("všetky ostatné okrem čísla 659") or a cell without numbers."""
    text = " ".join(numbers.split()).strip(" ,.")
    if not re.search(r"[0-9]", text) or REST_OF_THE_HOUSES.search(text):
        return None
    return NUMBERS_WORD.sub("", text)


def read_sk_parts(path):
    """After one title line."""
    return csv_records(path, SlovakPart, SK_PARTS_COLUMNS, skip_lines=1)


# A street-list remark that gives the row's code to one building only.
ONE_BUILDING = re.compile(r"(súpisné )?(číslo|č\.) ?[0-9]+[A-Z]?")


def read_sk_streets(path):
    return [row._replace(one_building=bool(ONE_BUILDING.fullmatch(" ".join(row.remark.split()))))
            for row in csv_records(path, Street, dict(STREET_COLUMNS, one_building=""),
                                   optional=("one_building",))]


def read_geonames(path):
    """Tab-separated, no header: country, code, place, region, region code,
    district ("Okres Senica" in 2024, "Senica" before), ...; the district
    is read without "Okres "."""
    records = []
    for number, line in enumerate(text_of(path).splitlines(), start=1):
        fields = line.split("\t")
        if len(fields) >= 7:
            district = fields[5].strip()
            if district.startswith("Okres "):
                district = district[len("Okres "):]
            records.append(GeoNamesPlace(number, fields[1], fields[2], district))
    return records


# The reader of each list, by its role in the catalogue.
READERS = {
    CZ_LIST: read_czech_list,
    SK_MUNICIPALITIES: read_sk_municipalities,
    SK_SEVERAL_CODES: read_sk_several_codes,
    SK_PARTS: read_sk_parts,
    SK_STREETS: read_sk_streets,
    GEONAMES_CZ: read_geonames,
    GEONAMES_SK: read_geonames,
    GEONAMES_SK_EARLIER: read_geonames,
}
