"""What the build finds out besides the rows, for the report: rows of the
lists left out and why, names read otherwise than written, where lists of
different dates disagree, and the decisions that the report names case by
case.  One object a build, passed from stage to stage."""

from dataclasses import dataclass, field

from .catalogue import CODE_SOURCES


@dataclass
class Findings:
    left_out: list = field(default_factory=list)      # (list, row text, reason)
    notes: list = field(default_factory=list)         # (list, what, how it was read)
    normalised: list = field(default_factory=list)    # (list, name, table form)
    disagreements: list = field(default_factory=list)  # (place, older list says, newer says, settled)
    house_codes: list = field(default_factory=list)   # (municipality key, code, houses)
    handful_codes: list = field(default_factory=list)  # (town, code, streets): a handful of streets'
    street_code_rows: list = field(default_factory=list)  # (town, code, "ul. Street"): also by the street
    office_codes: list = field(default_factory=list)  # (city, code, streets): a split city's, of no borough
    boroughs_without_code: list = field(default_factory=list)  # (city, borough)
    twins: tuple = ((), ())                           # places spelt two ways: (kept, dropped) pairs, pairs left
    outranked_by_newer: set = field(default_factory=set)  # (municipality, part, code) the weakest list gave in vain
    # source -> {the source's own (place, code) pair -> {(place key, code)}}: what each list gave
    contributions: dict = field(default_factory=lambda: {name: {} for name in CODE_SOURCES})

    def leave_out(self, source, row, reason):
        self.left_out.append((source, row, reason))
