"""What the build finds out besides the rows, for the report: rows of the
lists left out and why, names read otherwise than written, where lists of
different dates disagree, and the decisions that the report names case by
case.  One object a build, passed from stage to stage."""

from dataclasses import dataclass, field
from typing import NamedTuple

from .catalogue import CODE_SOURCES


class LeftOut(NamedTuple):
    list: str           # the list's role
    row: str            # the row as the report quotes it
    reason: str


class Note(NamedTuple):
    list: str
    what: str
    read_as: str        # how the tool read it


class Normalised(NamedTuple):
    list: str
    name: str
    table_form: str


class Disagreement(NamedTuple):
    place: str
    older: str          # what the older lists say
    newer: str          # what the newer list says
    settled: str


class HouseCode(NamedTuple):
    municipality: tuple  # the municipality's key
    code: str
    houses: str


class StreetsOfACode(NamedTuple):
    town: str
    code: str
    streets: int        # how many of the town's streets use the code


class StreetCodeRow(NamedTuple):
    town: str
    code: str
    street: str         # "ul. Street", the row's parentheses


class BoroughWithoutCode(NamedTuple):
    city: str
    borough: str


class OutrankedCode(NamedTuple):
    municipality: str
    part: str
    code: str


class Records(list):
    """A list of findings of one kind: every item appended becomes that
    kind's typed record."""

    def __init__(self, kind):
        super().__init__()
        self.kind = kind

    def append(self, item):
        super().append(self.kind(*item))


class RecordSet(set):
    """A set of findings of one kind, as typed records."""

    def __init__(self, kind):
        super().__init__()
        self.kind = kind

    def add(self, item):
        super().add(self.kind(*item))


def records(kind):
    return field(default_factory=lambda: Records(kind))


@dataclass
class Findings:
    left_out: list = records(LeftOut)
    notes: list = records(Note)
    normalised: list = records(Normalised)
    disagreements: list = records(Disagreement)
    house_codes: list = records(HouseCode)
    handful_codes: list = records(StreetsOfACode)   # a handful of streets' codes
    street_code_rows: list = records(StreetCodeRow)  # of those, one street's, also by the street
    office_codes: list = records(StreetsOfACode)    # a split city's, of no borough
    boroughs_without_code: list = records(BoroughWithoutCode)
    twins: tuple = ((), ())                           # places spelt two ways: (kept, dropped) pairs, pairs left
    outranked_by_newer: set = field(default_factory=lambda: RecordSet(OutrankedCode))
    # source -> {the source's own (place, code) pair -> {(place key, code)}}: what each list gave
    contributions: dict = field(default_factory=lambda: {name: {} for name in CODE_SOURCES})

    def leave_out(self, source, row, reason):
        self.left_out.append((source, row, reason))
