"""The tool's model, written once: what kind of thing a place is, how its
identity is made, the shape of a place, and the shape of a row of the table."""

from dataclasses import dataclass, field, fields
from enum import Enum
from types import MappingProxyType
from typing import NamedTuple, Optional

from .record import with_trailing_blank


class Kind(Enum):
    """What a person may look for."""
    MUNICIPALITY = "municipality"
    PART = "part"                          # a part of a municipality
    TOWN_DISTRICT = "town district"        # of a Czech statutory city ("Brno-střed")
    CITY_DISTRICT = "city district"        # a numbered district of Praha ("Praha 4")
    CITY_QUARTER = "city quarter"          # a borough of Bratislava or Košice, "Ostrava-Poruba"
    NUMBERED_QUARTER = "numbered quarter"  # "Liberec VI-Rochlice" by its own name, "Rochlice"
    POST_OFFICE = "post office"            # a Slovak numbered post office ("Zvolen 1")


# ---- Identity ---------------------------------------------------------------
# A place's key says which list row made it: every key is made here.

def cz_municipality_key(municipality_id):
    return ("CZ", municipality_id)


def cz_part_key(municipality_id, part, form=None):
    """A Czech part; `form` is "city form" (the customary City-Quarter
    name) or "own name" (a numbered quarter by its own name)."""
    return ("CZ", municipality_id, part) if form is None else ("CZ", municipality_id, part, form)


def cz_town_district_key(municipality_id, town_district):
    return ("CZ", municipality_id, "district", town_district)


def praha_district_key(district):
    return ("CZ", "Praha", district)


def sk_municipality_key(district, name):
    return ("SK", district, name)


def sk_part_key(district, municipality, part):
    return ("SK", district, municipality, part)


def sk_city_key(city):
    """Bratislava and Košice, whose district bears the city's name."""
    return sk_municipality_key(city, city)


def sk_quarter_key(city, quarter):
    return sk_part_key(city, city, quarter)


def sk_office_key(name):
    return ("SK", "office", name)


def in_key_order(places):
    """Places in the order of their keys: the order in which every stage
    walks them, so that the same lists give the same table."""
    return sorted(places, key=lambda place: repr(place.key))


# ---- Places -----------------------------------------------------------------

class FrozenError(AttributeError):
    pass


@dataclass(eq=False)
class Place:
    """One thing a person may look for.  The places stage gives it the codes
    and parts the lists name; settling decides which codes stand on its own
    row and freezes it; no later stage changes it."""
    key: tuple              # identity, made by the key functions above
    name: str               # the name in the table's form
    country: str            # "CZ" or "SK"
    kind: Kind
    district: str           # the district's name as the qualifiers use it
    municipality: str       # the municipality it belongs to (its own name for a municipality)
    principal: bool = False  # the district's own town, which stands plain among namesakes
    # What the lists say:
    codes: dict = field(default_factory=dict)   # code -> the sources (list roles) that give it
    parts: dict = field(default_factory=dict)   # part name -> the codes that serve it
    own_part: set = field(default_factory=set)  # codes given to the place itself, or to its part of its own name
    own_by_same_name: set = field(default_factory=set)  # of those, codes of a part named like the place
    house_codes: set = field(default_factory=set)  # codes that serve certain houses only
    part_of: Optional[tuple] = None      # the key of the place this one is part of
    names_place: Optional[tuple] = None  # (name, municipality) as a list names it, where not its own
    street_town: bool = False            # a Slovak town whose codes go by street
    # What settling decides:
    own: frozenset = frozenset()         # the codes that stand on its bare row
    centre: Optional[str] = None         # a Czech town's centre, whose codes stand on its bare row
    street_counts: Optional[dict] = None  # a street town's codes: how many streets use each
    main_code: Optional[str] = None      # a street town's code that most streets use
    dropped: Optional[str] = None        # why the place has no row of its own
    frozen: bool = field(default=False, repr=False)

    def __setattr__(self, name, value):
        if getattr(self, "frozen", False):
            raise FrozenError("%s %s is settled: %s cannot change" % (self.name, self.key, name))
        object.__setattr__(self, name, value)

    def freeze(self):
        """After settling: every field and every collection in it read-only."""
        for item in fields(self):
            value = getattr(self, item.name)
            if isinstance(value, (set, frozenset)):
                object.__setattr__(self, item.name, frozenset(value))
            elif isinstance(value, dict):
                object.__setattr__(self, item.name, MappingProxyType(
                    {k: frozenset(v) if isinstance(v, set) else v for k, v in value.items()}))
        object.__setattr__(self, "frozen", True)

    def part_codes(self):
        """Every code that serves a part of the place."""
        return set().union(*self.parts.values()) if self.parts else set()


# ---- Qualifiers --------------------------------------------------------------
# What stands in a row's parentheses, as a typed record of its kind.  Each is
# a tuple whose first field names its kind, so that a reader of rows can
# tell them apart without the class.

class ByDistrict(NamedTuple):
    """A municipality among namesakes, by its district: "Lhota (Kladno)"."""
    kind: str           # "district"
    district: str


class ByMunicipality(NamedTuple):
    """A part by its municipality: "Hora (Aš)"; a borough or numbered quarter
    by its city: "Rochlice (Liberec)"."""
    kind: str           # "municipality"
    municipality: str
    district: Optional[str]   # where the municipality's name is itself ambiguous
    alone: Optional[str]      # the district, where it alone tells the part apart


class ByPostTown(NamedTuple):
    """One of two municipalities of one name in a district, by the town of its
    post office: "Mezholezy (pošta Kdyně)"."""
    kind: str           # "town"
    town: str


class ByTown(NamedTuple):
    """A part of a district's town beside a municipality of its name in that
    district: "Janův Důl (město Liberec)"."""
    kind: str           # "city"
    town: str
    country: str


class ByParts(NamedTuple):
    """A code row by the parts its code serves, and the district where the
    place's name needs it: "Košice (Borek, Tábor)"."""
    kind: str           # "parts"
    parts: tuple
    district: Optional[str]


def by_district(district):
    return ByDistrict("district", district)


def by_municipality(municipality, district=None, alone=None):
    return ByMunicipality("municipality", municipality, district, alone)


def by_post_town(town):
    return ByPostTown("town", town)


def by_town(town, country):
    return ByTown("city", town, country)


def by_parts(parts, district=None):
    return ByParts("parts", tuple(parts), district)


# ---- Rows -------------------------------------------------------------------

@dataclass(frozen=True)
class Row:
    """One row of the table, with what it was made from."""
    code: str                 # five digits
    text: str                 # the place text as a person reads it (no trailing blank)
    uncut: str                # the text before shortening
    place: Place              # the place it names
    served: Optional[tuple]   # the parts a code row names (None for a bare row)
    shown: Optional[tuple]    # of those, the parts that its parentheses show
    qualifier: Optional[tuple]  # the qualifier it was made with: ByDistrict, ByParts, ...
    district: Optional[str]   # the district the qualifier names, if any
    namesakes: bool           # the place's bare text has a qualifier: others bear its name
    district_form: Optional[str]  # the form of the district the text shows, if any
    form: Optional[str]       # the qualifier's text as shown, if any
    without_district: bool    # a code row that names no district though its name needs one: it does
                              # not fit, or a part that no namesake town has tells it apart better

    @property
    def stored(self):
        """The text as the table stores it: a blank after a final ")" or "."."""
        return with_trailing_blank(self.text)
