"""The shape of a place, and the collector that gathers the places of every
list with their codes and what the report says of the lists."""

from dataclasses import dataclass, field
from typing import Optional

from .catalogue import CODE_SOURCES
from .names import fold_name, normal_name


@dataclass(eq=False)
class Place:
    """One thing a person may look for: a municipality, a part of one, a
    quarter or district of a city, or a numbered post office."""
    key: tuple              # identity: ("CZ", municipality id, ...) or ("SK", district, ...)
    name: str               # the name in the table's form
    country: str            # "CZ" or "SK"
    kind: str               # "municipality", "part", "town district", "city district",
    #                         "city quarter", "numbered quarter" or "post office"
    district: str           # the district's name as the qualifiers use it
    municipality: str       # the municipality it belongs to (its own name for a municipality)
    principal: bool = False  # the district's own town, which stands plain among namesakes
    # code -> the sources (list roles) that give it
    codes: dict = field(default_factory=dict)
    # A place made of parts: each part's codes, and the codes of the part
    # that bears the place's own name.
    parts: dict = field(default_factory=dict)
    own: set = field(default_factory=set)
    own_by_same_name: set = field(default_factory=set)  # codes of a part named like the place
    house_codes: set = field(default_factory=set)  # codes that serve certain houses only
    whole: Optional[tuple] = None        # the key of the place this one is part of
    names_place: Optional[tuple] = None  # (name, municipality) as a list names it, where not its own
    centre: Optional[str] = None         # a Czech town's centre, whose codes stand on its bare row
    street_town: bool = False            # a Slovak town whose codes go by street
    several_codes: bool = False          # in the list of municipalities with several codes
    street_counts: Optional[dict] = None  # a street town's codes: how many streets use each
    main_code: Optional[str] = None      # a street town's code that most streets use
    dropped: Optional[str] = None        # why the place has no row of its own
    without_district: list = field(default_factory=list)  # codes whose rows cannot name the district


class Collector:
    """Places by identity, each with its codes and where they came from, and
    what the report says of the lists."""

    def __init__(self):
        self.places = {}
        self.left_out = []          # (list, row text, reason)
        self.notes = []             # (list, what, how it was read)
        self.normalised = []        # (list, name, table form)
        self.city_parts = []        # official parts of Bratislava and Košice
        self.boroughs_without_code = []  # (city, borough) that no source gives a code
        self.city_quarter_rows = []  # their quarters in the municipality list
        self.quarter_districts = {}  # quarter name -> district in the municipality list
        self.sk_parts_by_name = None  # filled when the parts list is read
        self.list_places = set()    # (name, municipality) of every place the lists name, folded
        self.rows = {}              # list -> its records as its reader gives them
        self.sk = None              # look-ups over the Slovak lists (slovak_index.SlovakIndex)
        self.disagreements = []     # (place, older list says, newer list says, settled)
        self.house_codes = []       # (municipality key, code, houses) of the multi-code list
        self.handful_codes = []     # (town, code, streets): codes of a handful of streets
        self.office_codes = []      # (city, code, streets): a split city's codes of no borough
        self.twins = ([], [])       # places spelt two ways: (kept, dropped) pairs, pairs left
        self.outranked = {}         # source -> (place key, code) that a stronger source gave instead
        self.contributions = {name: {} for name in CODE_SOURCES}

    def normal_name(self, source, name):
        """normal_name, and the change recorded for the report."""
        fixed = normal_name(name)
        if fixed != name and source is not None:
            self.normalised.append((source, name, fixed))
        return fixed

    def place(self, key, name, country, kind, district, municipality, principal=False):
        entry = self.places.get(key)
        if entry is None:
            entry = Place(key, self.normal_name(country, name), country, kind, district,
                          municipality, principal)
            self.places[key] = entry
        entry.principal = entry.principal or principal
        return entry

    def add_code(self, entry, code, source, source_pair):
        entry.codes.setdefault(code, set()).add(source)
        self.contributions[source].setdefault(source_pair, set()).add((entry.key, code))

    def add_part_code(self, whole, part_name, code):
        """Records that `code` serves the part `part_name` of a place made of
        parts (the whole's own name counts as its own part)."""
        part_name = None if part_name is None else normal_name(part_name)
        if part_name is not None and fold_name(part_name) == fold_name(whole.name):
            whole.own_by_same_name.add(code)
        if part_name is None or fold_name(part_name) == fold_name(whole.name) \
                or fold_name("%s-%s" % (whole.municipality, part_name)) == fold_name(whole.name):
            whole.own.add(code)
        else:
            whole.parts.setdefault(part_name, set()).add(code)

    def list_place(self, name, municipality):
        """A place as some list names it: its name and its municipality."""
        self.list_places.add((fold_name(normal_name(name)), fold_name(normal_name(municipality))))

    def leave_out(self, source, row, reason):
        self.left_out.append((source, row, reason))
